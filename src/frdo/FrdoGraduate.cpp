/*
 * Builds a graduate's register values from the journal row and the register settings. read() takes
 * the `students` row, then uses the same query again for the settings, and fills `values` column
 * by column with the help of the splitting and formatting functions, which work on text alone. The
 * order inside read() matters, since later columns are derived from earlier ones: the programme
 * from the speciality, the study length from the years, the original's name from the graduate's
 * own. Text that fits no expected pattern is mostly passed on as typed, so the check can still see
 * it.
 */
#include "frdo/FrdoGraduate.h"
#include "core/JournalDate.h"

#include "journal/FrdoStore.h"
#include "journal/JournalError.h"
#include "journal/TGradixZQuery.h"

#include <QDate>
#include <QRegularExpression>

namespace {

QString key(const char *k)
{
    return QString::fromLatin1(k);
}

// Whole-number columns of `students` default to 0 or 1900 where the card has nothing.
QString yearOrEmpty(const QString &stored)
{
    const QString t = stored.trimmed();
    return t == u"0" || t == u"1900" ? QString() : t;
}

// Just these two spellings count as nothing; a value such as "012" keeps its leading zero, because
// the numbers are handled as text.
QString noZero(const QString &stored)
{
    const QString t = stored.trimmed();
    return t == u"0" || t == u"0000000" ? QString() : t;
}

} // namespace

// The words are shared out from both ends: the first is the surname, the last one or two the
// patronymic, and what lies between is the first name. For "Иванова Анна Мария Петровна" there are
// 4 words and 1 for the patronymic, so 4 - 1 - 1 = 2 words, "Анна Мария", make the first name. An
// empty name gives three empty parts.
void FrdoGraduate::splitName(const QString &fullName, QString &surname, QString &firstName, QString &patronymic)
{
    const QStringList words = fullName.simplified().split(u' ', Qt::SkipEmptyParts);
    surname = words.value(0);
    // "оглы", "кызы" and their kin belong to the patronymic before them.
    static const QStringList particles = {QStringLiteral("оглы"), QStringLiteral("кызы"), QStringLiteral("улы"),
                                          QStringLiteral("уулу"), QStringLiteral("гызы")};
    qsizetype patronymicWords = words.size() >= 3 ? 1 : 0;
    // A particle takes the word before it only from four words up; with three, a two-word
    // patronymic would leave no word for the first name.
    if (words.size() >= 4 && particles.contains(words.last().toLower()))
        patronymicWords = 2;
    firstName = words.mid(1, std::max<qsizetype>(0, words.size() - 1 - patronymicWords)).join(u' ');
    patronymic = words.mid(words.size() - patronymicWords).join(u' ');
    if (patronymicWords == 0)
        patronymic.clear();
}

// An explicit code wins over one at the start of the name, but the name loses its leading code
// either way. An empty code with the name "38.02.01 - Экономика" gives "38.02.01" and "Экономика".
void FrdoGraduate::splitSpeciality(const QString &code, const QString &name, QString &outCode, QString &outName)
{
    static const QRegularExpression leadingCode(QStringLiteral("^\\s*(\\d{2}\\.\\d{2}\\.\\d{2})\\s*[-–—:.]?\\s*"));
    outCode = code.simplified();
    // A zero must be emptied before the name is looked at, or it would keep the code found there
    // from being used.
    if (outCode == u"0")
        outCode.clear();
    outName = name.simplified();
    const auto m = leadingCode.match(outName);
    if (m.hasMatch()) {
        if (outCode.isEmpty())
            outCode = m.captured(1);
        outName = outName.mid(m.capturedLength()).simplified();
    }
    // A code field that holds "38.02.01 Экономика ..." too.
    const auto inCode = leadingCode.match(outCode);
    // A bare code matches the pattern too, so the length tells whether text follows it: in
    // "38.02.01 Экономика" the match covers 9 of 18 characters. That text becomes the name only
    // when no name was found before.
    if (inCode.hasMatch() && inCode.capturedLength() < outCode.size()) {
        if (outName.isEmpty())
            outName = outCode.mid(inCode.capturedLength()).simplified();
        outCode = inCode.captured(1);
    }
}

// The last word is the number and everything before it the series, so "12 АБ 0012345" gives "12
// АБ" and "0012345".
void FrdoGraduate::splitSeriesNumber(const QString &text, QString &series, QString &number)
{
    QString t = text;
    // Turning the sign into a space also separates a series and number written around it without
    // spaces.
    t.replace(u'№', u' ');
    const QStringList words = t.simplified().split(u' ', Qt::SkipEmptyParts);
    series.clear();
    number.clear();
    if (words.isEmpty())
        return;
    if (words.size() == 1) {
        // Only exactly 13 digits are cut into 6 and 7. Any other single word is taken as the
        // number, and the series stays empty.
        static const QRegularExpression joined(QStringLiteral("^(\\d{6})(\\d{7})$"));
        const auto m = joined.match(words.first());
        if (m.hasMatch()) {
            series = m.captured(1);
            number = m.captured(2);
        } else {
            number = words.first();
        }
        return;
    }
    number = words.last();
    series = words.mid(0, words.size() - 1).join(u' ');
}

QString FrdoGraduate::registerDate(const QString &stored)
{
    const QString t = stored.trimmed();
    const QDate d = JournalDate::read(t);
    if (!d.isValid())
        return t;
    return JournalDate::isNoDate(d) ? QString() : JournalDate::toCard(d);
}

// Spaces and hyphens are ignored, so "12345678901" and "123-456-789 01" both give "123-456-789
// 01". Any other character, or a count of digits other than eleven, returns the trimmed input. The
// last two digits are not verified here.
QString FrdoGraduate::formattedSnils(const QString &typed)
{
    QString digits;
    for (QChar c : typed)
        if (c.isDigit())
            digits += c;
        else if (!c.isSpace() && c != u'-')
            return typed.trimmed();
    if (digits.size() != 11)
        return typed.trimmed();
    return QStringLiteral("%1-%2-%3 %4").arg(digits.mid(0, 3), digits.mid(3, 3), digits.mid(6, 3), digits.mid(9, 2));
}

FrdoGraduate FrdoGraduate::read(TGradixZQuery &q, const QString &cardId, int row, const TSettings &defaults)
{
    using C = FrdoColumn;
    FrdoGraduate g;
    g.row = row;
    g.cardId = cardId;
    // The fields are read below by their position in this list, so a column inserted in the middle
    // shifts the numbers of all that follow.
    q.open(QStringLiteral("select FIO, birth_date, sex, diplom_sn, diplom_regnum, diplom_dublikat, diplom_otl, "
                          "vid_date, spec_kod, specialnost, kvalify, postupil_god, zakonchil_god "
                          "from students where id=?"),
           {cardId.toLongLong()});
    if (q.eof()) {
        q.close();
        throw JournalError(QStringLiteral("В журнале нет карточки выпускника с номером %1").arg(cardId));
    }
    g.fullName = q.text(0).simplified();
    // Everything needed is copied out before the query is closed, because effectiveValues() is
    // given the same query next.
    const QString birth = q.text(1), sex = q.text(2).trimmed().toUpper(), sn = q.text(3), regnum = q.text(4);
    g.duplicate = q.text(5).trimmed().toInt() != 0;
    const bool honours = q.text(6).trimmed().toInt() != 0;
    const QString issued = q.text(7), specCode = q.text(8), specName = q.text(9), qualification = q.text(10),
                  admitted = q.text(11), graduated = q.text(12);
    q.close();
    const TSettings own = FrdoStore::effectiveValues(q, cardId, defaults);
    // Trimming here means a setting of blanks alone counts as empty in the tests below.
    auto frdo = [&](const char *k) { return own.GetValue(key(k)).trimmed(); };

    QHash<C, QString> &v = g.values;
    v[C::DocName] = frdo(FrdoStore::defDocNameKey);
    const QString kind = frdo(FrdoStore::defDocKindKey);
    const QString honoursSuffix = QStringLiteral(" с отличием");
    // The suffix is added once: a kind that already ends with it is left alone, and an empty kind
    // stays empty instead of becoming the suffix by itself.
    v[C::DocKind] = honours && !kind.isEmpty() && !kind.endsWith(honoursSuffix) ? kind + honoursSuffix : kind;
    v[C::Status] = g.duplicate ? QStringLiteral("Дубликат") : QStringLiteral("Оригинал");
    const QString reason = frdo(FrdoStore::duplicateReasonKey);
    // The reason must equal the word exactly. A duplicate with the reason "утрата" gets "Да" for
    // loss and "Нет" for the other two; an original gets "Нет" three times.
    auto confirmed = [&](const char *word) {
        return g.duplicate && reason == QString::fromUtf8(word) ? QStringLiteral("Да") : QStringLiteral("Нет");
    };
    v[C::LossConfirmed] = confirmed("утрата");
    v[C::ExchangeConfirmed] = confirmed("обмен");
    v[C::DestructionConfirmed] = confirmed("уничтожение");
    v[C::Level] = frdo(FrdoStore::levelKey);
    splitSeriesNumber(sn, v[C::Series], v[C::Number]);
    v[C::IssueDate] = registerDate(issued);
    v[C::RegNumber] = noZero(regnum);
    splitSpeciality(noZero(specCode), specName, v[C::SpecCode], v[C::SpecName]);
    v[C::Qualification] = qualification.simplified();
    // The speciality's name stands in for a missing programme, so this must follow
    // splitSpeciality().
    v[C::Programme] = frdo(FrdoStore::programmeKey).isEmpty() ? v[C::SpecName] : frdo(FrdoStore::programmeKey);
    v[C::AdmissionYear] = yearOrEmpty(admitted);
    v[C::GraduationYear] = yearOrEmpty(graduated);
    // The register's length is the difference of the years, whatever the card says.
    bool admittedOk = false, graduatedOk = false;
    // An empty or non-numeric year clears its flag and leaves the length empty, as does a
    // graduation before the admission. 2019 and 2023 give "4", equal years give "0".
    const int from = v[C::AdmissionYear].toInt(&admittedOk), to = v[C::GraduationYear].toInt(&graduatedOk);
    v[C::StudyLength] = admittedOk && graduatedOk && to >= from ? QString::number(to - from) : QString();
    splitName(g.fullName, v[C::Surname], v[C::FirstName], v[C::Patronymic]);
    // The word is put in only where a first name exists, so a card with no proper name still shows
    // the gap. The original's patronymic, copied further down, takes it over too.
    if (v[C::Patronymic].isEmpty() && !v[C::FirstName].isEmpty())
        v[C::Patronymic] = QStringLiteral("Нет");
    v[C::BirthDate] = registerDate(birth);
    v[C::Sex] = sex == u"М" ? QStringLiteral("Муж") : sex == u"Ж" ? QStringLiteral("Жен") : QString();
    v[C::Snils] = formattedSnils(frdo(FrdoStore::snilsKey));
    v[C::Citizenship] = frdo(FrdoStore::oksmKey);
    v[C::StudyForm] = frdo(FrdoStore::studyFormKey);
    v[C::EducationForm] = frdo(FrdoStore::educationFormKey);
    v[C::Finance] = frdo(FrdoStore::financeKey);
    v[C::TargetContract] = frdo(FrdoStore::contractKey);
    // The contract's data goes only with a contract: the register refuses it otherwise.
    if (v[C::TargetContract] == u"Да") {
        v[C::ContractNumber] = frdo(FrdoStore::contractNumberKey);
        v[C::ContractDate] = registerDate(frdo(FrdoStore::contractDateKey));
        v[C::ContractOrg] = frdo(FrdoStore::contractOrgKey);
        v[C::ContractOgrn] = frdo(FrdoStore::contractOgrnKey);
        v[C::ContractKpp] = frdo(FrdoStore::contractKppKey);
        v[C::Employer] = frdo(FrdoStore::employerKey);
        v[C::EmployerOgrn] = frdo(FrdoStore::employerOgrnKey);
        v[C::EmployerKpp] = frdo(FrdoStore::employerKppKey);
        v[C::EmployerRegion] = frdo(FrdoStore::employerRegionKey);
    }
    // For an original none of these columns enters `values`, and value() returns an empty string
    // for them; the contract columns above behave the same way.
    if (g.duplicate) {
        v[C::OrigName] = frdo(FrdoStore::origNameKey).isEmpty() ? v[C::DocName] : frdo(FrdoStore::origNameKey);
        v[C::OrigSeries] = frdo(FrdoStore::origSeriesKey);
        v[C::OrigNumber] = frdo(FrdoStore::origNumberKey);
        v[C::OrigRegNumber] = frdo(FrdoStore::origRegNumKey);
        v[C::OrigIssueDate] = registerDate(frdo(FrdoStore::origDateKey));
        // The original was issued to the same person unless the card says another name.
        const bool otherName = !frdo(FrdoStore::origSurnameKey).isEmpty();
        // The original's surname decides for all three parts. Once it is filled, the first name
        // and patronymic come from the register data even when empty there, so two names are not
        // mixed.
        v[C::OrigSurname] = otherName ? frdo(FrdoStore::origSurnameKey) : v[C::Surname];
        v[C::OrigFirstName] = otherName ? frdo(FrdoStore::origFirstNameKey) : v[C::FirstName];
        v[C::OrigPatronymic] = otherName ? frdo(FrdoStore::origPatronymicKey) : v[C::Patronymic];
        if (otherName && v[C::OrigPatronymic].isEmpty())
            v[C::OrigPatronymic] = QStringLiteral("Нет");
    }
    return g;
}
