#include "declension/Padeg.h"

#include "declension/NameDecliner.h"
#include "declension/SexGuesser.h"

namespace {

int decline(const QString &fullName, Sex sex, int caseNumber, QString &buffer, int &length)
{
    buffer.clear();
    if (!NameDecliner::isValidCase(caseNumber)) {
        length = 0;
        return Padeg::InvalidCase;
    }
    static const NameDecliner decliner;
    const QString result = decliner.declineFullName(fullName, caseNumber, sex);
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
    return decline(fullName, SexGuesser::guess(fullName), caseNumber, buffer, length);
}

int GetSex(const QString &fullName)
{
    return static_cast<int>(SexGuesser::guess(fullName));
}

} // namespace Padeg
