/*
 * Declines full names through the Padeg library and, for the dative, lets the office dictionary
 * have the last word. DeclineFullName() obtains the rules' result from DeclineByRules() first and
 * passes it on to the dictionary together with the original name.
 */
#include "cards/DeclensionAdapter.h"

#include "cards/DativeDictionary.h"
#include "core/Prompter.h"
#include "declension/Padeg.h"

DeclensionAdapter::DeclensionAdapter(Prompter &prompter)
    : m_prompter(prompter)
{
}

QString DeclensionAdapter::DeclineFullName(const QString &fullName, int caseNumber, int sex) const
{
    const QString declined = DeclineByRules(fullName, caseNumber, sex);
    const DativeDictionary &office = DativeDictionary::office();
    if (caseNumber != 3 || office.isEmpty())
        return declined;
    // The dictionary gets a sex resolved from the name when the caller left it open with -1;
    // GetSex() may still answer -1.
    return office.apply(fullName, declined, static_cast<Sex>(sex == -1 ? GetSex(fullName) : sex));
}

QString DeclensionAdapter::DeclineByRules(const QString &fullName, int caseNumber, int sex) const
{
    QString buffer;
    int length = fullName.size() + 10;
    auto call = [&] {
        // `buffer` and `length` are captured by reference, so a second call runs with the length
        // the first one wrote. A name of 20 characters starts with 30.
        return sex == -1 ? Padeg::GetFIOPadegFSAS(fullName, caseNumber, buffer, length)
                         : Padeg::GetFIOPadegFS(fullName, sex == 1, caseNumber, buffer, length);
    };
    int status = call();
    // Name length plus ten is enough for any ordinary name; a longer result is never cut
    // short, the call is repeated with the length the library asked for.
    if (status == Padeg::BufferTooSmall)
        status = call();
    if (status == Padeg::InvalidCase) {
        m_prompter.message(QStringLiteral("Недопустимое значение падежа - %1").arg(caseNumber));
        return {};
    }
    return buffer.left(length);
}

int DeclensionAdapter::GetSex(const QString &fullName) const
{
    return Padeg::GetSex(fullName);
}

int DeclensionAdapter::sexFromLetter(const QString &letter)
{
    // The match is exact: a lower-case letter gives -1.
    if (letter == QStringLiteral("Ж"))
        return 0;
    if (letter == QStringLiteral("М"))
        return 1;
    return -1;
}

QString DeclensionAdapter::letterFromSex(int sex)
{
    return sex == 0 ? QStringLiteral("Ж") : sex == 1 ? QStringLiteral("М") : QStringLiteral("-");
}
