#pragma once

#include "core/TSettings.h"

#include <QObject>
#include <QString>
#include <memory>

class Prompter;
class TGradixZQuery;
class JournalLock;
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
class JournalFile : public QObject {
    Q_OBJECT
public:
    static constexpr char templateFileName[] = "template.db3";

    explicit JournalFile(Prompter &prompter, QObject *parent = nullptr);
    // Throws away an open journal without asking (the journal file stays as it was).
    ~JournalFile() override;

    // ---- State ----
    bool isOpen() const { return bool(db_); }
    // Full path of the journal file; empty when none is open or the journal is new and
    // has not been saved yet.
    const QString &fileName() const { return fileName_; }
    // Full path of the working copy while a journal is open.
    const QString &workingCopyPath() const { return workingCopy_; }
    // Window caption: "Градикс", "Градикс - [<file name>]" or
    // "Градикс - [Новый журнал группы]".
    QString caption() const;
    // True when the working copy holds changes that were not saved (a new journal always
    // does). Closing asks about saving only then.
    bool isModified() const;

    // Journal kind (`listtype`): 1 until a journal is opened; keeps its value after close.
    int kind() const { return kind_; }
    void setKind(int kind) { kind_ = kind; }

    // The journal properties list (keys in JournalProperties.h). Emptied and refilled at
    // every opening; write it back with saveProperties().
    TSettings &properties() { return properties_; }
    const TSettings &properties() const { return properties_; }
    // Writes the properties list into the journal and emits propertiesSaved().
    // Raises JournalError (bad number, database error).
    void saveProperties();
    // Reads the properties again into the (not emptied) list; errors are ignored.
    void reloadProperties();

    // The connection to the working copy and the query shared by the card operations.
    // Only while a journal is open.
    SQLite::Database &database();
    TGradixZQuery &workQuery();

    // ---- Operations ----
    // Opens `fileName`: working copy, schema upgrade, properties, kind check. Returns
    // false when the kind is not supported (the message "Файл не поддерживается данной
    // версией программы" is shown, nothing stays open, the file is untouched). Raises
    // JournalError with the text to show for a file that cannot be opened (not a journal,
    // unreadable, open in another running copy); nothing is open afterwards.
    bool OpenDatabase(const QString &fileName);
    // Closes the journal. With `ask` and unsaved changes, first asks "Сохранить файл
    // <file>?" ("Сохранить новый журнал группы?" for a journal never saved): "Отмена" (or
    // a save that did not happen) returns false and keeps the journal open. Returns true
    // when no journal is open afterwards.
    bool CloseJournal(bool ask);

    // Command "Новый...": closes the open journal (asking), then opens a working copy of
    // "template.db3" from the installation folder with kind 2 written into its
    // properties. Returns true when the new journal is open and the wizard should follow.
    bool newJournal();
    // Command "Открыть журнал": closes the open journal (asking), shows the open dialog
    // and opens the chosen file. Returns true when a journal was opened.
    bool openJournal();
    // OpenDatabase with its error shown through the Prompter (start-up, open command).
    bool openFile(const QString &fileName);
    // Command "Сохранить журнал": save-as for a new journal; otherwise the working copy
    // replaces the journal file. True when saved; a failure is shown and the journal
    // stays open and unsaved, the file on disk unchanged.
    bool save();
    // Command "Сохранить журнал как...": asks for a file name (".db3" put in place of any
    // extension) and saves there. True when saved.
    bool saveAs();
    // Command "Закрыть журнал": CloseJournal with the question.
    bool close() { return CloseJournal(true); }

Q_SIGNALS:
    void opened();
    void closed();
    void captionChanged(const QString &caption);
    // The properties were written: the journal mark lists are to be read again.
    void propertiesSaved();

private:
    // Working copy, connection, upgrade, properties and kind check of `source`.
    bool openWorkingCopy(const QString &source, bool lockSource);
    bool writeWorkingCopyTo(const QString &target);
    void discard();
    int totalChanges() const;

    Prompter &prompter_;
    std::unique_ptr<SQLite::Database> db_;
    std::unique_ptr<TGradixZQuery> workQuery_;
    std::unique_ptr<JournalLock> lock_;
    QString fileName_;
    QString workingCopy_;
    QString lastSaveName_;
    TSettings properties_;
    int kind_;
    int savedChanges_ = 0;
};
