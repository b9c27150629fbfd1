#pragma once

#include <QString>

// The call contract the cards subsystem relies on, kept from the declension library the
// program used to import. Texts are QString here; the old library's zero-terminated
// Windows-1251 buffers were a detail of its binary interface.
//
// Case numbers: 1 nominative (the name comes back unchanged), 2 genitive, 3 dative,
// 4 accusative, 5 instrumental, 6 prepositional. `length` is the buffer's capacity in
// characters on entry and the length of the result on return.
namespace Padeg {

enum Status {
    Ok = 0,
    InvalidCase = -1,      // the case number is not 1 to 6; `buffer` is empty, `length` 0
    BufferTooSmall = -2,   // the result is longer than `length`; `buffer` is empty and
                           // `length` holds the length needed
};

// Declines with the sex given: male when `male`, female otherwise.
int GetFIOPadegFS(const QString &fullName, bool male, int caseNumber, QString &buffer, int &length);
// Declines with the sex the library guesses; where it cannot, only rules for both sexes apply.
int GetFIOPadegFSAS(const QString &fullName, int caseNumber, QString &buffer, int &length);
// 0 female, 1 male, -1 not determined.
int GetSex(const QString &fullName);

} // namespace Padeg
