#pragma once

#include "core/TSettings.h"

class TGradixZQuery;

// Writes one new graduate card as a whole: the `students` row and its child rows in one
// transaction, so an import that stops never leaves half a card behind.
class WholeCardWriter {
public:
    explicit WholeCardWriter(TGradixZQuery &workQuery) : q_(workQuery) {}

    // `columns`: column list (type letter and column = value); `card`: card list whose
    // lists become the child rows. Returns the new card id. A failure rolls back and
    // raises JournalError.
    QString insertCard(const TSettings &columns, const TSettings &card);

private:
    TGradixZQuery &q_;
};
