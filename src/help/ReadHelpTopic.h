#pragma once

#include <QString>

// The text of a plain-text topic at the root of the compiled help file: its lines,
// each followed by CR LF. Empty when the help file or the topic cannot be had.
QString ReadHelpTopic(const QString &helpFile, const QString &topicName);
