#include "declension/Padeg.h"

#include "declension/FullName.h"
#include "declension/NameDecliner.h"
#include "declension/SexGuesser.h"

#include <optional>

namespace {

// `sex` is given, or guessed from the name once it is parsed.
int decline(const QString &fullName, std::optional<Sex> sex, int caseNumber, QString &buffer, int &length)
{
    buffer.clear();
    if (!NameDecliner::isValidCase(caseNumber)) {
        length = 0;
        return Padeg::InvalidCase;
    }
    static const NameDecliner decliner;
    const FullName name = FullName::parse(fullName);
    const QString result = decliner.declineFullName(name, caseNumber, sex ? *sex : SexGuesser::guess(name));
    if (result.size() > length) {
        length = result.size();
        return Padeg::BufferTooSmall;
    }
    buffer = result;
    length = result.size();
    return Padeg::Ok;
}

} // namespace

namespace Padeg {

int GetFIOPadegFS(const QString &fullName, bool male, int caseNumber, QString &buffer, int &length)
{
    return decline(fullName, male ? Sex::Male : Sex::Female, caseNumber, buffer, length);
}

int GetFIOPadegFSAS(const QString &fullName, int caseNumber, QString &buffer, int &length)
{
    return decline(fullName, std::nullopt, caseNumber, buffer, length);
}

int GetSex(const QString &fullName)
{
    return static_cast<int>(SexGuesser::guess(fullName));
}

} // namespace Padeg
