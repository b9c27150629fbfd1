#pragma once

#include <QList>
#include <QString>

// The printable documents. A document number (-1 to 23) picks the document's base
// name, which names its layout file "<base name>.fr3" in the layouts folder of the
// user data folder, and its factory copy in "Defaults" under it.
namespace DocumentKinds {

inline constexpr int FirstNumber = -1;
inline constexpr int LastNumber = 23;
inline constexpr int Corrector = -1;
inline constexpr int Diploma = 5;
inline constexpr int SupplementFront = 9;
inline constexpr int SupplementBack = 13;
inline constexpr int SupplementBackFgos = 14;
inline constexpr int CheckDraft = 19;
inline constexpr int RegisterBook = 20;
inline constexpr int GraduateList = 21;
// The diploma of secondary vocational education of the 2023 sample: its title and its
// supplement (both sides, one page of the layout each).
inline constexpr int SpoDiploma2023 = 22;
inline constexpr int SpoSupplement2023 = 23;

bool isValid(int number);
// The base name of a document number; empty for a number outside -1 to 23.
QString DocumentName(int number);

struct OfferedKind {
    int number;
    QString listName;   // the name under which the layout lists show it
};
// The kinds offered once a journal is open, in their order.
const QList<OfferedKind> &offeredKinds();
bool isOffered(int number);
// Documents printed once per graduate (1-16, 19, 22, 23), as against the corrector,
// the journal-wide register book and list of graduates, and the two kinds no command prints.
bool isPerGraduate(int number);

// Layouts whose factory copy the program ships: the offered set and the two
// whole-journal kinds.
QList<int> factoryKinds();

// The layout of a document, worked out afresh from the user data folder each time.
QString LayoutPath(int number);
QString FactoryLayoutPath(int number);
// The same for a given user data folder (a prefix ending with its separator).
QString LayoutPath(const QString &userDataFolder, int number);
QString FactoryLayoutPath(const QString &userDataFolder, int number);

} // namespace DocumentKinds
