#pragma once

#include <QString>
#include <QUrl>

class QHelpEngineCore;

// The compiled help file (".qch") is installation data and stays untouched; Qt Help
// reads it through a collection file of its own in the user's cache folder, one per
// help file, registered again whenever the help file is replaced.
namespace HelpCollection {

// The collection file used for the given help file.
QString collectionFileFor(const QString &helpFile);

// Prepares an engine made on collectionFileFor(helpFile). False when the help file
// is missing or is no compiled help file; the engine then holds no documentation.
bool attach(QHelpEngineCore &engine, const QString &helpFile);

// Address of a file at the root of the help file, e.g. "mainform.htm".
QUrl topicUrl(const QString &helpFile, const QString &topicName);

} // namespace HelpCollection
