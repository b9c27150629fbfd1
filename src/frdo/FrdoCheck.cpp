#include "frdo/FrdoCheck.h"

#include "journal/FrdoStore.h"

#include <QRegularExpression>

namespace FrdoCheck {

namespace {

using C = FrdoColumn;
using Rule = PrintFinding::Rule;
using Severity = PrintFinding::Severity;

const QList<C> requiredColumns = {
    C::DocName, C::DocKind, C::Level, C::Series, C::Number, C::IssueDate, C::RegNumber, C::SpecCode, C::SpecName,
    C::Qualification, C::AdmissionYear, C::GraduationYear, C::Surname, C::FirstName, C::BirthDate, C::Sex,
    C::StudyForm, C::Finance, C::Citizenship,
};
const QList<C> originalColumns = {C::OrigSeries, C::OrigNumber, C::OrigRegNumber, C::OrigIssueDate};
const QList<C> dateColumns = {C::IssueDate, C::BirthDate, C::OrigIssueDate};

class Collector {
public:
    Collector(const FrdoGraduate &g, const FrdoTemplate &t) : g_(g), t_(t) {}

    void add(C column, Severity severity, Rule rule, const QString &text)
    {
        const FrdoColumnInfo &info = FrdoColumns::info(column);
        PrintFinding f;
        f.row = g_.row;
        f.graduate = g_.fullName;
        f.fieldKey = QString::fromLatin1(info.cardKey);
        f.field = info.header;
        f.severity = severity;
        f.rule = rule;
        f.text = text;
        findings << f;
    }
    bool has(C column) const { return t_.has(column); }
    QString value(C column) const { return g_.value(column); }

    PrintFindings findings;

private:
    const FrdoGraduate &g_;
    const FrdoTemplate &t_;
};

QDate parsed(const QString &text)
{
    return QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
}

} // namespace

bool isValidSnils(const QString &text)
{
    return FrdoStore::isValidSnils(text);
}

PrintFindings check(const FrdoGraduate &g, const FrdoTemplate &templ, const QDate &today)
{
    Collector c(g, templ);

    for (C column : requiredColumns)
        if (c.has(column) && c.value(column).trimmed().isEmpty())
            c.add(column, Severity::Error, Rule::EmptyField, QStringLiteral("Не заполнено."));

    if (c.has(C::Snils)) {
        const QString snils = c.value(C::Snils);
        if (snils.isEmpty())
            c.add(C::Snils, Severity::Warning, Rule::EmptyField,
                  QStringLiteral("СНИЛС не указан: ФИС ФРДО примет запись, но найти по ней выпускника будет труднее."));
        else if (!isValidSnils(snils))
            c.add(C::Snils, Severity::Error, Rule::Snils,
                  QStringLiteral("СНИЛС «%1» неверен: нужно 11 цифр с верным контрольным числом.").arg(snils));
    }

    QDate issue, birth;
    for (C column : dateColumns) {
        const QString text = c.value(column);
        if (!c.has(column) || text.isEmpty())
            continue;
        const QDate d = parsed(text);
        if (!d.isValid()) {
            c.add(column, Severity::Error, Rule::BadDate, QStringLiteral("«%1» не является датой.").arg(text));
            continue;
        }
        if (d > today)
            c.add(column, Severity::Error, Rule::FutureDate,
                  QStringLiteral("Дата %1 ещё не наступила.").arg(text));
        if (column == C::IssueDate)
            issue = d;
        else if (column == C::BirthDate)
            birth = d;
    }
    if (issue.isValid() && birth.isValid() && issue < birth.addYears(14))
        c.add(C::IssueDate, Severity::Error, Rule::Age,
              QStringLiteral("Дата выдачи %1 раньше четырнадцатилетия выпускника (родился %2).")
                  .arg(c.value(C::IssueDate), c.value(C::BirthDate)));

    static const QRegularExpression series(QStringLiteral("^\\d{6}$")), number(QStringLiteral("^\\d{7}$")),
        country(QStringLiteral("^\\d{3}$")), year(QStringLiteral("^\\d{4}$"));
    auto form = [&](C column, const QRegularExpression &re, const QString &what) {
        const QString v = c.value(column);
        if (c.has(column) && !v.isEmpty() && !re.match(v).hasMatch())
            c.add(column, Severity::Error, Rule::NumberForm, QStringLiteral("«%1»: %2.").arg(v, what));
    };
    form(C::Series, series, QStringLiteral("серия бланка - шесть цифр"));
    form(C::Number, number, QStringLiteral("номер бланка - семь цифр"));
    form(C::Citizenship, country, QStringLiteral("код страны по ОКСМ - три цифры (Россия - 643)"));
    form(C::AdmissionYear, year, QStringLiteral("год - четыре цифры"));
    form(C::GraduationYear, year, QStringLiteral("год - четыре цифры"));

    if (g.duplicate) {
        QStringList missing;
        C first = C::OrigSeries;
        for (C column : originalColumns) {
            if (c.has(column) && c.value(column).isEmpty()) {
                if (missing.isEmpty())
                    first = column;
                missing << FrdoColumns::info(column).header;
            }
        }
        // The original may be an older blank whose series had letters: its form is not checked.
        if (!missing.isEmpty())
            c.add(first, Severity::Error, Rule::DuplicateOriginal,
                  QStringLiteral("Дубликат без сведений об оригинале: %1.").arg(missing.join(QStringLiteral(", "))));
    }
    return c.findings;
}

} // namespace FrdoCheck
