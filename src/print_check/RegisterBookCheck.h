#pragma once

#include "print_check/PrintFinding.h"

#include <QList>
#include <QString>

// Whether the register book's line numbers can agree with the registration numbers:
// the book lists the graduates in the order of their numbers (RegisterBookOrder) from
// the journal's first line number, so every number must be there, once, and follow
// on from the one before. Only where the run breaks is a finding made, not on every
// line after it.
namespace RegisterBookCheck {

struct Graduate {
    int row = -1;                   // main-list row, from 0
    QString fullName;
    QString registrationNumber;
};

PrintFindings find(const QList<Graduate> &graduates, int firstLine);

} // namespace RegisterBookCheck
