#pragma once

#include "frdo/FrdoGraduate.h"
#include "frdo/FrdoTemplate.h"
#include "print_check/PrintFinding.h"

#include <QDate>

// The register's checks of one graduate before the file is written, on the columns the
// template has: empty required values, the СНИЛС checksum, dates that are no dates or
// lie in the future, a date of issue before the fourteenth birthday, a series, number or
// country code of the wrong form, a duplicate without the original's data. Errors are
// what the register refuses; warnings what it takes but the office should look at.
namespace FrdoCheck {

PrintFindings check(const FrdoGraduate &graduate, const FrdoTemplate &templ, const QDate &today);

// Eleven digits whose last two are the control number of the first nine (the Pension
// Fund's rule); spaces and hyphens are allowed between them.
bool isValidSnils(const QString &text);

} // namespace FrdoCheck
