#pragma once

#include <QList>
#include <QString>

// Help keywords of the windows' pages. A keyword names both the page's F1 topic and,
// with ".htm" or "_1.htm" appended, its hint topics.
namespace HelpKeywords {

struct Page {
    QString caption;
    QString keyword;   // empty: the page has none
};

inline const QString MainFormTopic = QStringLiteral("mainform.htm");
inline const QString KorrectorTopic = QStringLiteral("korrector.htm");

// The keyword F1 uses for the main window and the corrector, which have no pages.
inline const QString MainFormKeyword = QStringLiteral("mainform");
inline const QString KorrectorKeyword = QStringLiteral("korrector");
// The keywords of the windows with one help page each.
inline const QString StartChoiceKeyword = QStringLiteral("startchoice");
inline const QString WizardKeyword = QStringLiteral("wizard");
inline const QString JournalPropertiesKeyword = QStringLiteral("fileprop");
inline const QString CsvPreviewKeyword = QStringLiteral("csvpreview");
inline const QString PreviewKeyword = QStringLiteral("preview");
inline const QString DesignerKeyword = QStringLiteral("designer");

// The card editor's help context, used by F1 where no page keyword applies.
constexpr int CardEditorContext = 1;

// The card editor's pages in their order, and the parameters dialog's.
QList<Page> cardEditorPages();
QList<Page> settingsPages();

// "<keyword>.htm", unless the keyword already ends in ".htm" or ".html".
QString topicName(const QString &keyword);
// "<keyword>_1.htm": the card editor's template-mode hint.
QString templateTopicName(const QString &keyword);
// The keyword standing for a help context number; empty for an unknown one.
QString contextKeyword(int context);
// A page's keyword, or the window's context where the page has none.
QString keywordOrContext(const QString &keyword, int context);

// Every hint topic the windows read.
QStringList hintTopics();
// Every keyword F1 can ask for.
QStringList f1Keywords();

} // namespace HelpKeywords
