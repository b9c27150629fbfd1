#pragma once

#include "core/TSettings.h"
#include "journal/JournalDiskStamp.h"
#include "journal/JournalSchema.h"
#include "journal/JournalStore.h"

#include <QObject>
#include <QString>
#include <memory>

class Prompter;
class TGradixZQuery;
class JournalLock;
class WorkingCopy;
namespace SQLite {
class Database;
}

// The open journal: the journal file, its private working copy in the temporary folder,
// the connection to that copy, the journal properties and the journal kind. Every
// statement changes the working copy at once; only save and save-as copy it back.
//
// The main window drives it through the command methods (newJournal, openJournal, save,
// saveAs, close), which ask their questions and show their messages through the
// Prompter, and follows it through the signals. Without a window (tools, tests) the
// same object is driven the same way with another Prompter.
//
//     JournalFile journal(prompter);
//     if (journal.openFile(path)) {            // errors already shown
//         TGradixZQuery &q = journal.workQuery();
//         ...
//         journal.save();
//     }
//     journal.CloseJournal(true);              // asks "Сохранить файл ...?"
class JournalFile : public JournalStore {
    Q_OBJECT
public:
    static constexpr char templateFileName[] = "template.db3";

    explicit JournalFile(Prompter &prompter, QObject *parent = nullptr);
    // Throws away an open journal without asking (the journal file stays as it was).
    ~JournalFile() override;

    // ---- State ----
    bool isOpen() const override { return bool(db_); }
    // Full path of the journal file; empty when none is open or the journal is new and
    // has not been saved yet.
    const QString &fileName() const { return fileName_; }
    QString name() const override { return fileName_; }
    // Every change goes to the working copy until save.
    bool hasWorkingCopy() const override { return true; }
    // Full path of the working copy while a journal is open.
    QString workingCopyPath() const;
    // Window caption: "Градикс", "Градикс - [<file name>]" or
    // "Градикс - [Новый журнал группы]"; " (только для чтения)" follows for a journal
    // opened read-only.
    QString caption() const override;
    // True when the working copy holds changes that were not saved (a new journal and
    // recovered changes always do). Closing asks about saving only then.
    bool isModified() const override;
    // A journal opened read-only (another program holds it, or its folder cannot be
    // written): the working copy refuses every change and save refuses to write; only
    // save-as, to another file, writes it, and the journal is then that file, writable.
    bool isReadOnly() const override { return readOnly_; }
    // The cards the schema upgrade of the last opening gave default values to.
    const QList<RepairedCard> &repairedCards() const { return repaired_; }
    // Values the upgrade of the last opening put into another spelling, one line each.
    const QStringList &mappedValues() const { return mapped_; }

    // Journal kind (`listtype`): 1 until a journal is opened; keeps its value after close.
    int kind() const override { return kind_; }
    void setKind(int kind) override { kind_ = kind; }
    // Makes the open journal one of another kind the program opens (2 or 3), written
    // into the working copy at once; the print commands follow the kind. Raises
    // JournalError for a kind the program does not open or a database error.
    void changeKind(int kind) override;

    // The journal properties list (keys in JournalProperties.h). Emptied and refilled at
    // every opening; write it back with saveProperties().
    TSettings &properties() override { return properties_; }
    const TSettings &properties() const override { return properties_; }
    // Writes the properties list into the journal and emits propertiesSaved().
    // Raises JournalError (bad number, database error).
    void saveProperties() override;
    // Reads the properties again into the (not emptied) list; errors are ignored.
    void reloadProperties() override;

    // The connection to the working copy and the query shared by the card operations.
    // Only while a journal is open.
    SQLite::Database &database();
    TGradixZQuery &workQuery() override;
    std::unique_ptr<TGradixZQuery> readingQuery() override;

    // ---- Operations ----
    // Opens a working copy a program left behind without closing it (see
    // JournalRecovery) as the journal of its note, with its changes unsaved. When that
    // journal is held by another program, the copy opens as a new journal instead,
    // saying so. Raises JournalError when the copy is no journal (it is removed).
    bool recover(std::unique_ptr<WorkingCopy> copy);
    // Closes the journal. With `ask` and unsaved changes, first asks "Сохранить файл
    // <file>?" ("Сохранить новый журнал группы?" for a journal never saved): "Отмена" (or
    // a save that did not happen) returns false and keeps the journal open. Returns true
    // when no journal is open afterwards.
    bool CloseJournal(bool ask) override;

    // Command "Новый...": closes the open journal (asking), then opens a working copy of
    // "template.db3" from the installation folder with kind 2 written into its
    // properties. Returns true when the new journal is open and the wizard should follow.
    bool newJournal();
    // Command "Открыть журнал": closes the open journal (asking), shows the open dialog
    // and opens the chosen file. Returns true when a journal was opened.
    bool openJournal();
    // Opens `fileName` (start-up, open command): lock beside the journal, working copy,
    // schema upgrade, properties, kind check. Returns false, having said why through the
    // Prompter, when the file cannot be opened (not a journal, unreadable), when the kind
    // is not supported ("Файл не поддерживается данной версией программы") or when the
    // journal is held by another program and the user did not want it read-only; nothing
    // stays open then and the file is untouched. A journal whose folder cannot hold the
    // lock opens read-only, saying so.
    bool openFile(const QString &fileName) override;
    // Opens `fileName` for a job that only reads it (show, check, print, the exports):
    // read-only, without taking the journal, so that it neither waits for a program
    // holding the journal nor keeps one from it. A journal another program holds is read
    // as it was last saved, saying so. Errors are shown through the Prompter.
    bool openForReading(const QString &fileName) override;
    // Command "Сохранить журнал": save-as for a new journal; otherwise the working copy
    // replaces the journal file. True when saved; a failure is shown and the journal
    // stays open and unsaved, the file on disk unchanged. A journal file that changed on
    // disk since it was opened or saved here (another program saved it) is not
    // overwritten: the user is told and may save under another name.
    bool save() override;
    // Command "Сохранить журнал как...": asks for a file name (".db3" put in place of any
    // extension; `proposed` or the name chosen last offered) and saves there. True when
    // saved.
    bool saveAs(const QString &proposed = {}) override;
    // Command "Закрыть журнал": CloseJournal with the question.
    using JournalStore::close;

private:
    bool open(const QString &fileName, bool onlyReading);
    // Connection, upgrade, properties and kind check of a working copy of `journal`
    // (empty for a new journal); `shownName` names it in errors.
    bool attach(std::unique_ptr<WorkingCopy> copy, const QString &journal, const QString &shownName,
                std::unique_ptr<JournalLock> lock, const JournalDiskStamp &disk, bool readOnly);
    bool writeWorkingCopyTo(const QString &target);
    bool changedOnDisk(const QString &path) const;
    bool offerSaveElsewhere();
    void writeRecoveryNote() const;
    void reportRepairs();
    void reportOrphans();
    void discard();
    int totalChanges() const;

    Prompter &prompter_;
    std::unique_ptr<SQLite::Database> db_;
    std::unique_ptr<TGradixZQuery> workQuery_;
    std::unique_ptr<JournalLock> lock_;
    std::unique_ptr<WorkingCopy> copy_;
    QString fileName_;
    // The journal file as this program last read or wrote it.
    JournalDiskStamp disk_;
    QByteArray cleanHash_;
    QString lastSaveName_;
    TSettings properties_;
    QList<RepairedCard> repaired_;
    QStringList mapped_;
    QList<OrphanRows> orphans_;
    int kind_;
    int savedChanges_ = 0;
    bool readOnly_ = false;
    bool recovered_ = false;
};
