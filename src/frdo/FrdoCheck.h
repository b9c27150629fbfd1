#pragma once

#include "frdo/FrdoGraduate.h"
#include "frdo/FrdoTemplate.h"
#include "print_check/PrintFinding.h"

#include <QDate>
#include <QList>

// The register's checks before the file is written, column by column on the columns the
// template has (FrdoColumns gives each column's rule): required and conditionally
// required values, values where the register wants none, characters, lengths, list
// membership, dates and years in range, the length of study, the СНИЛС check sum; and
// across one upload, the same document or person twice. Errors are what the register
// refuses; warnings what it may take but the office should look at. Each finding names
// the graduate (and the journal), the column letter and its header.
namespace FrdoCheck {

PrintFindings check(const FrdoGraduate &graduate, const FrdoTemplate &templ, const QDate &today);
// Duplicates inside `graduates`: series and number, СНИЛС, full name with birth date.
// One finding on each later graduate, naming the first.
QList<std::pair<int, PrintFinding>> duplicates(const QList<FrdoGraduate> &graduates, const FrdoTemplate &templ);

// Eleven digits whose last two are the control number of the first nine (the Pension
// Fund's rule); spaces and hyphens are allowed between them.
bool isValidSnils(const QString &text);

// "L «Код профессии, специальности»": how findings name a column.
QString columnName(FrdoColumn column);

} // namespace FrdoCheck
