#pragma once

#include <QString>

#include <functional>

class KeywordHelp;
class QObject;
class QShortcut;
class QWidget;

// The program's help file and F1, shared by all windows: start-up names the help file
// and the main window lends its keyword help; other windows only ask.
namespace ApplicationHelp {

void setHelpFile(const QString &helpFile);
QString helpFile();

// Runs `read` now and again whenever the help file is named, while `owner` lives: a
// window made before start-up names the help file still gets its hints.
void whenHelpFileKnown(QObject *owner, std::function<void()> read);

// The keyword help F1 goes to; null leaves F1 without effect (windows under test).
void setKeywordHelp(KeywordHelp *help);

bool showKeyword(const QString &keyword);

// F1 anywhere in `window` opens the help at the keyword `keyword` gives at that moment.
QShortcut *installF1(QWidget *window, std::function<QString()> keyword);

} // namespace ApplicationHelp
