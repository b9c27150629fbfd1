#pragma once

#include <QList>
#include <QString>

#include <functional>

class DialogRunner;
class JournalStore;
class Prompter;
class QWidget;
class TSettings;

// The check before printing as the main window runs it: before a document goes onto
// blanks, and from the command "Проверить перед печатью".
class PrintCheckFlow
{
public:
    // Asked to open a graduate's card at a field (main-list row from 0).
    using CardOpener = std::function<void(int row, const QString &fieldKey, int listRow)>;

    PrintCheckFlow(JournalStore &journal, const TSettings &mainSettings, DialogRunner &dialogs, Prompter &prompter,
                   QWidget *parent);

    void setCardOpener(CardOpener opener) { m_openCard = std::move(opener); }

    // Before document `number` is printed for `rows`: true when printing may go on
    // (nothing found, or "Печатать всё равно"). The check draft is not checked: it is
    // plain paper and is how the office reads a card through.
    bool beforePrinting(int number, const QList<int> &rows, const QString &selectSql);

    // The command: the findings for `rows` with a choice of document, starting at
    // `number`; answers the document last chosen.
    int onDemand(int number, const QList<int> &rows, const QString &selectSql);

    // The documents the check offers: the per-graduate kinds shown once a journal is open.
    static QList<std::pair<int, QString>> documents();

private:
    JournalStore &m_journal;
    const TSettings &m_settings;
    DialogRunner &m_dialogs;
    Prompter &m_prompter;
    QWidget *m_parent;
    CardOpener m_openCard;
};
