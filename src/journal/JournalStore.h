#pragma once

#include "core/TSettings.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class TGradixZQuery;

// An open journal as the rest of the program sees it, whatever keeps it: a journal file
// with its private working copy (JournalFile), or a journal on a server. Windows and
// gradix-cli talk to this interface only; JournalStores::create picks the store for a
// journal's name.
//
// A file store changes its working copy at once and writes the file only on save; a
// store without a working copy (hasWorkingCopy() false) writes every card at once and
// has nothing to save: the save commands are then off.
class JournalStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~JournalStore() override = default;

    // ---- State ----
    virtual bool isOpen() const = 0;
    // The journal's name as the user gave it: a file path, or a server address; empty
    // while none is open or for a new journal not saved yet.
    virtual QString name() const = 0;
    // The window caption: "Градикс", "Градикс - [<journal>]", with " (только для
    // чтения)" for a journal opened read-only.
    virtual QString caption() const = 0;
    virtual bool isReadOnly() const = 0;
    // Changes not saved yet (always false for a store without a working copy).
    virtual bool isModified() const = 0;
    // True when changes live in a working copy until save(); false when each change is
    // written at once.
    virtual bool hasWorkingCopy() const = 0;

    // Journal kind (`listtype`).
    virtual int kind() const = 0;
    virtual void setKind(int kind) = 0;
    // Makes the open journal one of another kind (2 or 3). Raises JournalError.
    virtual void changeKind(int kind) = 0;

    // The journal properties list (keys in JournalProperties.h).
    virtual TSettings &properties() = 0;
    virtual const TSettings &properties() const = 0;
    // Writes the properties back and emits propertiesSaved(). Raises JournalError.
    virtual void saveProperties() = 0;
    // Reads the properties again into the list; errors are ignored.
    virtual void reloadProperties() = 0;

    // The query shared by the card operations; only while a journal is open.
    virtual TGradixZQuery &workQuery() = 0;
    // A query of its own for a reader that may run while the work query is busy (the
    // main list paints between a command's statements); only while a journal is open.
    virtual std::unique_ptr<TGradixZQuery> readingQuery() = 0;

    // ---- One card's change ----
    // The card's version now: a store shared by several users counts every change of a
    // card; 0 when the store keeps no versions or there is no such card.
    virtual qint64 cardVersion(const QString &cardId) { Q_UNUSED(cardId); return 0; }
    // Runs `write`, the statements of one card's change (an empty `cardId`: a new card).
    // A shared store runs it as one transaction, committed at once, and refuses it
    // (JournalError naming the card, nothing written) when the card's version is no
    // longer `seenVersion`, what cardVersion gave before the card was read.
    virtual void writeCard(const QString &cardId, qint64 seenVersion, const std::function<void()> &write)
    {
        Q_UNUSED(cardId);
        Q_UNUSED(seenVersion);
        write();
    }

    // ---- Operations (questions and errors go through the store's Prompter) ----
    // Opens the journal `name` for work; false when it did not open (already told).
    virtual bool openFile(const QString &name) = 0;
    // Opens `name` for a job that only reads it (show, check, print, exports).
    virtual bool openForReading(const QString &name) = 0;
    // "Сохранить журнал" and "Сохранить журнал как..."; true when saved.
    virtual bool save() = 0;
    virtual bool saveAs(const QString &proposed = {}) = 0;
    // Closes the journal; with `ask` and unsaved changes asks about saving first, and
    // "Отмена" keeps it open. True when no journal is open afterwards.
    virtual bool CloseJournal(bool ask) = 0;
    bool close() { return CloseJournal(true); }

    // ---- Cards open in an editor ----
    // Holds card `id` while this program's editor has it open, so that no other user's
    // editor changes it meanwhile: empty when held, else why not, naming who has it
    // («Карточку «<cardName>» редактирует …»). A store no one else writes at the same time
    // (a journal file, kept apart by its lock) holds nothing and answers empty.
    virtual QString holdCard(qint64 id, const QString &cardName)
    {
        Q_UNUSED(id)
        Q_UNUSED(cardName)
        return {};
    }
    virtual void releaseCard(qint64 id) { Q_UNUSED(id) }

protected:
    // The caption every store shows: "Градикс" without a journal (`shown` empty),
    // "Градикс - [<shown>]" with one, " (только для чтения)" after it when read-only.
    static QString captionFor(const QString &shown, bool readOnly)
    {
        const QString program = QStringLiteral("Градикс");
        if (shown.isEmpty())
            return program;
        return program + QStringLiteral(" - [") + shown + u']'
               + (readOnly ? QStringLiteral(" (только для чтения)") : QString());
    }

Q_SIGNALS:
    void opened();
    void closed();
    void captionChanged(const QString &caption);
    // The properties were written: the journal mark lists are to be read again.
    void propertiesSaved();
    // The journal became writable or read-only.
    void readOnlyChanged(bool readOnly);
    // Cards were added, changed or deleted by someone else (another user of a shared
    // journal); `ids` names them, empty when not known.
    void cardsChangedElsewhere(const QList<qint64> &ids);
};
