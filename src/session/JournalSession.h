#pragma once

#include "cards/JournalMarkLists.h"
#include "core/TSettings.h"
#include "session/JournalStores.h"

#include <QList>
#include <QObject>

#include <memory>

class DialogRunner;
class JournalFile;
class JournalStore;
class Prompter;

// One user's work on one journal at a time, as the window and gradix-cli share it: the
// open journal's store, the main settings, the journal's mark lists and speciality
// template, the list order and the field-type map, and the Prompter and DialogRunner
// through which commands ask and show. Commands take the session (and the rows they
// work on) rather than the window; the window follows the session's signals.
//
// The store behind it is picked from the journal's name (JournalStores); while no
// journal is open it is a journal file store, ready for "Новый..." and "Открыть".
class JournalSession : public QObject {
    Q_OBJECT
public:
    explicit JournalSession(Prompter &prompter, QObject *parent = nullptr);
    ~JournalSession() override;

    JournalStore &journal() const { return *store_; }
    // The file store behind the session, or null while a server journal is open.
    JournalFile *journalFile() const;
    bool isOpen() const;

    Prompter &prompter() const { return prompter_; }
    // Modal dialogs of the commands; null without a window (gradix-cli).
    DialogRunner *dialogRunner() const { return dialogs_; }
    void setDialogRunner(DialogRunner *runner) { dialogs_ = runner; }

    TSettings &mainSettings() { return mainSettings_; }
    const TSettings &mainSettings() const { return mainSettings_; }
    // The open journal's mark lists (defaults while no journal is open).
    JournalMarkLists &markLists() { return markLists_; }
    // The journal's speciality template, read now; a template that cannot be read is
    // reported through the prompter and leaves an empty list.
    TSettings journalTemplate();
    // Reads the journal's template into the mark lists again and emits templateChanged().
    void reloadTemplate();

    // The statement that reads the graduates in the journal's list order.
    QString listStatement() const;
    // Which list column a click on header `column` orders by, written into the journal
    // (for a read-only journal: for this session only). False, with the error shown and
    // the order as before, when it could not be written.
    bool orderListBy(int column);
    // The field-type map of the card columns, read once per journal.
    const TSettings &fieldTypeMap();

    // Opens the journal `name` (a file path or a server address) in place of the open
    // one, which is closed first, asking about its changes. Errors are shown; false
    // when no journal was opened.
    bool open(const QString &name, JournalStores::Access access = JournalStores::Access::Work);
    // "Открыть журнал": closes the open journal (asking), asks for a journal file and
    // opens it.
    bool openJournal();
    // "Новый...": a new journal from the installation's template (JournalFile::newJournal).
    bool newJournal();

    // Commands that wrote cards tell the session; `ids` empty when not known.
    void cardsWritten(const QList<qint64> &ids = {});

Q_SIGNALS:
    void journalOpened();
    void journalClosed();
    void captionChanged(const QString &caption);
    // Read-only, kind or list order changed: commands and lists follow.
    void stateChanged();
    // The journal's list order changed: the list is to be read again.
    void listOrderChanged();
    // The journal's template and mark lists were read again.
    void templateChanged();
    // This program's commands added, changed or deleted cards; `ids` may be empty.
    void cardsSaved(const QList<qint64> &ids);
    // Another user added, changed or deleted cards of a shared journal; `ids` may be empty.
    void cardsChanged(const QList<qint64> &ids);

private:
    void useStore(std::unique_ptr<JournalStore> store);
    void storeOpened();
    // Makes the store a journal file store again (closing a server journal, asking).
    bool useFileStore();

    Prompter &prompter_;
    DialogRunner *dialogs_ = nullptr;
    std::unique_ptr<JournalStore> store_;
    TSettings mainSettings_;
    JournalMarkLists markLists_;
    TSettings fieldTypeMap_;
    bool fieldTypeMapRead_ = false;
};
