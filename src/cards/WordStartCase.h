#pragma once

#include <QString>

// The dative of a typed full name keeps the typist's capitals: for every word start (the
// first character and each character after a space or "_"), the declined name's k-th
// word start is put into upper case when the typed name's k-th word start is upper case
// or no letter, and into lower case otherwise. Word starts beyond the typed name's (at
// most 1024 are noted) stay as the declension gave them.
QString ApplyWordStartCase(const QString &typed, const QString &declined);
