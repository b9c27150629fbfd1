#pragma once

#include "core/TSettings.h"
#include "journal/KeptStatements.h"

#include <functional>

class TGradixZQuery;
struct ImportResult;

// Writes new graduate cards for an import, each as a whole: a card's `students` row and
// its child rows stand or fall together, so an import that stops never leaves half a
// card behind. Each card is a savepoint inside one import transaction that commit() ends:
// the cards written before a failure stay, and the working copy is synced once per
// import rather than once per card.
class WholeCardWriter {
public:
    explicit WholeCardWriter(TGradixZQuery &workQuery);
    // Undoes the cards written when commit() was not reached (an error passed through).
    ~WholeCardWriter();
    WholeCardWriter(const WholeCardWriter &) = delete;
    WholeCardWriter &operator=(const WholeCardWriter &) = delete;

    // `columns`: column list (type letter and column = value); `card`: card list whose
    // lists become the child rows. Returns the new card id. A failure undoes this card
    // and raises JournalError.
    QString insertCard(const TSettings &columns, const TSettings &card);
    // Runs `write` as one card: all of it or none of it (JournalError passes through).
    void inCard(const std::function<void()> &write);

    // Commits the cards written. The commit is where the working copy grows on disk, so
    // it can fail (no room in the temporary folder): then every card of this import is
    // undone, `result` counts none and says why.
    void commit(ImportResult &result);

    // The Russian text for a commit that failed with SQLite's `errorCode` and `why`.
    static QString commitFailure(int errorCode, const QString &why, const QString &workFolder);

private:
    void rollback();

    TGradixZQuery &q_;
    // Every card runs the same few statements: prepared once for the whole import.
    KeptStatements kept_{q_};
    bool outer_ = false;
    bool done_ = false;
};
