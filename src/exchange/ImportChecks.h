#pragma once

#include "core/TSettings.h"

#include <QString>

// Checks of imported values made before anything is written. Each answers why a value
// cannot go into a journal, or an empty text when it can.
namespace ImportChecks {

// A graduate's full name. Refused: a name without a Russian or Latin letter, one with a
// control character, and one with signs no name holds ("€", "®", "‰"...) or with words
// in inverted case ("йЧБОПЧ"): what a file in another code page (CP866, KOI8-R) or a
// binary file gives when read as Windows-1251.
QString nameProblem(const QString &name);

// Characters a journal (Windows-1251) cannot hold.
QString characterProblem(const QString &value);

// The first date of the template's card list (keys of the field-type map with the type
// letter D) that is no real date: "поле «VidDateEdit» шаблона: «31.02.2020» не является датой".
QString templateDateProblem(const TSettings &templateCard, const TSettings &fieldTypeMap);

// True for a line of only blanks and ";": no graduate, skipped.
bool isBlankLine(const QString &line);

} // namespace ImportChecks
