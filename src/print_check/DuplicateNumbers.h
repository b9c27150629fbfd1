#pragma once

#include "core/TSettings.h"
#include "print_check/PrintFinding.h"

#include <QList>

// The same registration number, or the same series and number of the document, on
// two cards of the journal. Numbers are compared without regard to letter case and
// to blanks, as a reader of the register book would.
namespace DuplicateNumbers {

// `cards` holds every card of the journal in main-list order (index = row); findings
// are given for the cards of `rows` only, each naming the other cards.
PrintFindings find(const QList<TSettings> &cards, const QList<int> &rows);

} // namespace DuplicateNumbers
