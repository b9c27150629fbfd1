#pragma once

#include <QByteArray>

// The rule files compiled into the library (UTF-8 JSON).
namespace EmbeddedRules {
QByteArray base();       // the petrovich data set
QByteArray overrides();  // our own mends, consulted ahead of the base
// The first names by sex of sex-by-russian-name: a JavaScript module with one list of
// quoted lower-case names for each sex.
QByteArray firstNameSexes();
}
