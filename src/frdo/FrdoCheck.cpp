/*
 * Turns one graduate's values into a list of findings, and compares the graduates of one upload
 * with each other. For each column the template has, check() first settles whether the column must
 * be filled or must be empty, and only then passes a filled value to checkValue(), which tests
 * length, then characters, then the meaning of its form. A Collector gathers the findings of one
 * graduate, and the helpers report through it instead of returning results. Tests that need two
 * dates run after the column loop. The rules for each column come from FrdoColumns, so this code
 * mostly branches on a column's need and form.
 */
#include "frdo/FrdoCheck.h"
#include "core/JournalDate.h"

#include "journal/FrdoStore.h"

#include <QRegularExpression>

#include <functional>

namespace FrdoCheck {

namespace {

using C = FrdoColumn;
using F = FrdoForm;
using N = FrdoNeed;
using Rule = PrintFinding::Rule;
using Severity = PrintFinding::Severity;

// The patterns hold Cyrillic letters, so the bytes must be read as UTF-8; reading them as Latin-1
// would break the character ranges.
QRegularExpression re(const char *pattern)
{
    return QRegularExpression(QString::fromUtf8(pattern));
}

// The characters each form takes, and how the message says it.
struct CharRule {
    F form;
    QRegularExpression pattern;
    const char *what;
};

// A form has at most one entry here. Forms without one, such as Date, Year, List and Free, pass
// this stage untested and are left to the switch in checkValue().
const QList<CharRule> &charRules()
{
    // Ё and ё are named apart because they lie outside the ranges А-Я and а-я. The hyphen stands
    // last in each class so that it means itself and not a range. The anchors make the pattern
    // cover the whole value, not a part of it.
    static const QList<CharRule> rules = {
        {F::DocName, re("^[А-Яа-яЁё -]+$"), "только русские буквы, пробел и дефис"},
        {F::Series, re("^[А-Яа-яЁёA-Za-z0-9./ -]+$"), "только буквы, цифры, точка, дефис, косая черта и пробел"},
        {F::Digits, re("^[0-9]+$"), "только цифры"},
        {F::RegNumber, re("^[А-Яа-яЁёA-Za-z0-9()./ -]+$"), "только буквы, цифры, скобки, точка, косая черта, дефис и пробел"},
        {F::Title, re("^[А-Яа-яЁёA-Za-z0-9(). :;,/-]+$"), "только буквы, цифры, скобки и знаки . : ; , / - и пробел"},
        {F::PersonName, re("^[А-Яа-яЁё.'() -]+$"), "только русские буквы, дефис, точка, апостроф, скобки и пробел"},
        {F::ContractNumber, re("^[А-Яа-яЁё0-9./ -]+$"), "только русские буквы, цифры, точка, косая черта, пробел и дефис"},
        {F::Ogrn, re("^(\\d{13}|\\d{15})$"), "ОГРН - 13 или 15 цифр"},
        {F::Kpp, re("^\\d{9}$"), "КПП - 9 цифр (000000000 для индивидуального предпринимателя)"},
    };
    return rules;
}

// Lists the office's template may hold in full while the built-in one holds the usual
// values only: a value outside the built-in list is worth a word, not a refusal.
bool isPartialBuiltIn(const FrdoTemplate &t, const QString &list)
{
    static const QStringList partial = {QStringLiteral("списокКодов"), QStringLiteral("Рег"), QStringLiteral("ИН")};
    // Both conditions count: once the template no longer marks the list as built in, a value
    // outside it is an error like in any other list.
    return partial.contains(list) && t.builtInLists.contains(list);
}

// Holds references to the graduate and the template, so both must outlive it. Findings stay in the
// order they were added.
class Collector {
public:
    Collector(const FrdoGraduate &g, const FrdoTemplate &t) : g_(g), t_(t) {}

    void add(C column, Severity severity, Rule rule, const QString &text)
    {
        // Row, name and journal come from the graduate; card key, letter and header come from the
        // column. A caller supplies only what differs between findings.
        const FrdoColumnInfo &info = FrdoColumns::info(column);
        PrintFinding f;
        f.row = g_.row;
        f.graduate = g_.journal.isEmpty() ? g_.fullName
                                          : QStringLiteral("%1 (журнал «%2»)").arg(g_.fullName, g_.journal);
        f.fieldKey = QString::fromLatin1(info.cardKey);
        f.field = columnName(column);
        f.severity = severity;
        f.rule = rule;
        f.text = text;
        findings << f;
    }
    void error(C column, Rule rule, const QString &text) { add(column, Severity::Error, rule, text); }
    bool has(C column) const { return t_.has(column); }
    QString value(C column) const { return g_.value(column); }

    PrintFindings findings;

private:
    const FrdoGraduate &g_;
    const FrdoTemplate &t_;
};

// Insists on two-digit day and month and a four-digit year before reading, so "1.2.2020" gives an
// invalid date while "01.02.2020" goes on to JournalDate::read.
QDate parsed(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{2}\\.\\d{2}\\.\\d{4}$"));
    return form.match(text).hasMatch() ? JournalDate::read(text) : QDate();
}

// The year of issue decides what the register asks from 2021 on; a date it cannot read
// asks for everything.
int issueYear(const FrdoGraduate &g)
{
    const QDate d = parsed(g.value(C::IssueDate));
    return d.isValid() ? d.year() : 9999;
}

// Either sign is enough: a document kind that begins with «Справка», or the level «Нет». Series
// and number then become optional, but are still checked when filled.
bool isCertificate(const FrdoGraduate &g)
{
    return g.value(C::DocKind).startsWith(QStringLiteral("Справка")) || g.value(C::Level) == u"Нет";
}

// Whether the column must be filled (true), must be empty (false), or either (none).
std::optional<bool> needed(const FrdoColumnInfo &info, const FrdoGraduate &g)
{
    switch (info.need) {
    case N::Always:
        return true;
    case N::UnlessCertificate:
        return isCertificate(g) ? std::nullopt : std::optional<bool>(true);
    case N::From2021:
        return issueYear(g) >= 2021 ? std::optional<bool>(true) : std::nullopt;
    // The citizenship is compared as text with "643", so an empty or differently written code
    // leaves the СНИЛС optional.
    case N::Snils:
        return issueYear(g) >= 2021 && g.value(C::Citizenship) == u"643" ? std::optional<bool>(true) : std::nullopt;
    case N::Contract:
        // Unlike the cases above, this yields a plain true or false: with any answer other than
        // «Да», even an empty one, the contract columns must stay empty. The duplicate columns
        // follow the status in the same way.
        return g.value(C::TargetContract) == u"Да";
    case N::Duplicate:
        return g.value(C::Status) == u"Дубликат";
    }
    return std::nullopt;
}

// The text is glued straight onto a word in two messages of check(), so each piece brings its own
// leading space or comma. The empty result suits columns that are required without a condition to
// name.
QString whenNeeded(const FrdoColumnInfo &info)
{
    switch (info.need) {
    case N::From2021:
        return QStringLiteral(" для документов, выданных с 2021 года");
    case N::Snils:
        return QStringLiteral(" для гражданина России (643) в документе, выданном с 2021 года");
    case N::Contract:
        return QStringLiteral(", когда есть договор о целевом обучении");
    case N::Duplicate:
        return QStringLiteral(" для дубликата");
    default:
        return {};
    }
}

// Expects a value that is not empty, since front() and back() need a character; check() has
// already skipped blank ones. At most one finding results. «Анна-Мария» passes, while «Анна -
// Мария» is caught by the blank beside the hyphen.
void checkPersonName(Collector &c, C column, const QString &v)
{
    if (v.front() == u' ' || v.front() == u'-' || v.back() == u' ' || v.back() == u'-')
        c.error(column, Rule::Blanks, QStringLiteral("«%1»: пробел или дефис в начале или в конце.").arg(v));
    else if (v.contains(QStringLiteral("  ")) || v.contains(QStringLiteral("--")) || v.contains(QStringLiteral(" -"))
             || v.contains(QStringLiteral("- ")))
        c.error(column, Rule::Blanks, QStringLiteral("«%1»: два пробела или дефиса подряд.").arg(v));
}

void checkDate(Collector &c, C column, const QString &v, const QDate &today)
{
    const QDate d = parsed(v);
    if (!d.isValid()) {
        c.error(column, Rule::BadDate, QStringLiteral("«%1» не является датой дд.мм.гггг.").arg(v));
        return;
    }
    // Birth dates may go back to 1900, all other dates only to 1950. Both limits are inclusive.
    const int first = column == C::BirthDate ? 1900 : 1950;
    // The range is tested first, so a date in 2150 gives one finding and not a second one for
    // lying in the future. Today itself is accepted, and a contract date may lie ahead.
    if (d.year() < first || d.year() > 2100)
        c.error(column, Rule::BadDate, QStringLiteral("Год даты %1 вне %2-2100.").arg(v).arg(first));
    else if (d > today && column != C::ContractDate)
        c.error(column, Rule::FutureDate, QStringLiteral("Дата %1 ещё не наступила.").arg(v));
}

void checkYear(Collector &c, const FrdoGraduate &g, C column, const QString &v, const QDate &today)
{
    static const QRegularExpression year(QStringLiteral("^\\d{4}$"));
    // The form is tested before toInt(), which would also take "98" or "+2020".
    if (!year.match(v).hasMatch()) {
        c.error(column, Rule::NumberForm, QStringLiteral("«%1»: год - четыре цифры.").arg(v));
        return;
    }
    const int y = v.toInt();
    if (y > today.year()) {
        c.error(column, Rule::EntryYear, QStringLiteral("Год %1 ещё не наступил.").arg(v));
        return;
    }
    if (column == C::AdmissionYear) {
        const bool duplicate = g.value(C::Status) == u"Дубликат";
        // The lower limit depends on the status: an admission in 1970 is accepted for a duplicate
        // but refused for an original.
        const int first = duplicate ? 1955 : 1978;
        if (y < first)
            c.error(column, Rule::EntryYear,
                    QStringLiteral("Год поступления %1 раньше %2 (для %3).")
                        .arg(v).arg(first).arg(duplicate ? QStringLiteral("дубликата") : QStringLiteral("оригинала")));
    } else if (column == C::GraduationYear) {
        bool ok = false;
        // If the admission year is not a number, ok stays false and the comparison is dropped.
        // Equal years pass.
        const int from = g.value(C::AdmissionYear).toInt(&ok);
        // An admission in the future is the admission's fault only.
        if (ok && from <= today.year() && y < from)
            c.error(column, Rule::EntryYear,
                    QStringLiteral("Год окончания %1 раньше года поступления %2.").arg(v, g.value(C::AdmissionYear)));
    }
}

void checkList(Collector &c, const FrdoTemplate &t, const FrdoColumnInfo &info, const QString &v)
{
    // Tested before the list, so a code such as "RU" gets the message about three digits even
    // where the template has no country list.
    if (info.id == C::Citizenship && !re("^\\d{3}$").match(v).hasMatch()) {
        c.error(info.id, Rule::NumberForm, QStringLiteral("«%1»: код страны по ОКСМ - три цифры (Россия - 643).").arg(v));
        return;
    }
    // An empty list means there is nothing to compare with, so every value is accepted. Otherwise
    // the match is exact, including letter case.
    const QStringList allowed = t.list(info.list);
    if (allowed.isEmpty() || allowed.contains(v))
        return;
    if (isPartialBuiltIn(t, info.list)) {
        c.add(info.id, Severity::Warning, Rule::NotInList,
              QStringLiteral("«%1» нет в списке встроенного шаблона: проверьте по шаблону, полученному в ФИС ФРДО.").arg(v));
        return;
    }
    // Shows at most six values to keep the message short: a list of six appears whole, one of
    // seven ends with an ellipsis.
    QStringList shown = allowed.mid(0, 6);
    if (allowed.size() > 6)
        shown << QStringLiteral("…");
    c.error(info.id, Rule::NotInList,
            QStringLiteral("«%1» нет в списке реестра (%2): %3.").arg(v, info.list, shown.join(QStringLiteral("; "))));
}

// Runs the tests from coarse to fine and stops at a failed length or character test, so the later
// helpers can rely on the characters of the value. It must be called with a filled value.
void checkValue(Collector &c, const FrdoGraduate &g, const FrdoTemplate &t, const FrdoColumnInfo &info,
                const QString &v, const QDate &today)
{
    // A maximum of 0 means no limit. A value of exactly the maximum length passes.
    if (info.maxLength > 0 && v.size() > info.maxLength) {
        // The value is put in last because chained arg() calls search the text again: a "%2" typed
        // into a free text field would otherwise be taken for a placeholder.
        c.error(info.id, Rule::TooLong,
                QStringLiteral("%1 знаков, реестр принимает не больше %2: «%3».").arg(v.size()).arg(info.maxLength).arg(v));
        return;
    }
    for (const CharRule &r : charRules())
        if (r.form == info.form && !r.pattern.match(v).hasMatch()) {
            // ОГРН and КПП patterns fix the number of digits, so a mismatch is reported as a wrong
            // number form and not as wrong characters.
            const bool digits = r.form == F::Ogrn || r.form == F::Kpp;
            c.error(info.id, digits ? Rule::NumberForm : Rule::Characters,
                    QStringLiteral("«%1»: %2.").arg(v, QString::fromUtf8(r.what)));
            return;
        }
    switch (info.form) {
    case F::PersonName:
        checkPersonName(c, info.id, v);
        break;
    case F::Date:
        checkDate(c, info.id, v, today);
        break;
    case F::Year:
        checkYear(c, g, info.id, v, today);
        break;
    case F::Length: {
        bool ok = false, fromOk = false, toOk = false;
        const int n = v.toInt(&ok), from = g.value(C::AdmissionYear).toInt(&fromOk),
                  to = g.value(C::GraduationYear).toInt(&toOk);
        static const QRegularExpression year(QStringLiteral("^\\d{4}$"));
        // Years of the wrong form or order are the years' findings.
        const bool years = fromOk && toOk && year.match(g.value(C::AdmissionYear)).hasMatch()
                           && year.match(g.value(C::GraduationYear)).hasMatch();
        // With graduation before admission the difference is negative and no length could match,
        // so nothing is said about the length here.
        if (years && to < from)
            break;
        // The length must be a whole number even when the years are unusable. With 2018 and 2022
        // only 4 passes, and 3 is reported with the expected 4; "4 года" fails as not a number.
        if (!ok || n < 0)
            c.error(info.id, Rule::NotANumber, QStringLiteral("«%1»: срок обучения - целое число лет.").arg(v));
        else if (years && n != to - from)
            c.error(info.id, Rule::NotANumber,
                    QStringLiteral("Срок %1 не равен году окончания минус год поступления (%2).").arg(v).arg(to - from));
        break;
    }
    case F::Snils:
        // The control number and the layout are separate conditions: eleven bare digits fail here
        // even if isValidSnils() takes them. Either failure gives the same single finding.
        if (!isValidSnils(v) || !re("^\\d{3}-\\d{3}-\\d{3} \\d{2}$").match(v).hasMatch())
            c.error(info.id, Rule::Snils,
                    QStringLiteral("СНИЛС «%1» неверен: нужно 000-000-000 00 с верным контрольным числом.").arg(v));
        break;
    case F::List:
        checkList(c, t, info, v);
        break;
    default:
        break;
    }
}

} // namespace

bool isValidSnils(const QString &text)
{
    return FrdoStore::isValidSnils(text);
}

QString columnName(FrdoColumn column)
{
    const FrdoColumnInfo &info = FrdoColumns::info(column);
    // simplified() folds runs of blanks and line breaks, such as the double space in the header of
    // the contract number, so messages stay on one line.
    return QStringLiteral("%1 «%2»").arg(info.letter, info.header.simplified());
}

PrintFindings check(const FrdoGraduate &g, const FrdoTemplate &templ, const QDate &today)
{
    Collector c(g, templ);
    for (const FrdoColumnInfo &info : FrdoColumns::all()) {
        if (!c.has(info.id))
            continue;
        // The value is kept as typed. Only the test for emptiness trims it, so a leading blank in
        // a document number still reaches the character rule and is refused.
        const QString v = c.value(info.id);
        const std::optional<bool> need = needed(info, g);
        // A value of blanks alone counts as empty, so it also satisfies a column that must stay
        // empty.
        if (v.trimmed().isEmpty()) {
            // need has three states, and comparing with true leaves "either" out. Writing !need
            // further down instead of need == false would confuse "either" with "must be empty".
            if (need == true)
                c.error(info.id, info.need == N::Duplicate ? Rule::DuplicateOriginal : Rule::EmptyField,
                        QStringLiteral("Не заполнено: столбец обязателен%1.").arg(whenNeeded(info)));
            continue;
        }
        if (need == false) {
            c.error(info.id, Rule::NotAllowed,
                    QStringLiteral("«%1»: столбец заполняется только%2, иначе остаётся пустым.").arg(v, whenNeeded(info)));
            continue;
        }
        checkValue(c, g, templ, info, v, today);
    }

    const QDate issue = parsed(g.value(C::IssueDate)), birth = parsed(g.value(C::BirthDate));
    // The fourteenth birthday itself passes: for a birth on 10.05.2005, an issue on 09.05.2019 is
    // reported and one on 10.05.2019 is not. An unreadable date was already reported by its own
    // column, if the template has it.
    if (issue.isValid() && birth.isValid() && issue < birth.addYears(14))
        c.error(C::IssueDate, Rule::Age,
                QStringLiteral("Дата выдачи %1 раньше четырнадцатилетия выпускника (родился %2).")
                    .arg(g.value(C::IssueDate), g.value(C::BirthDate)));
    const QDate original = parsed(g.value(C::OrigIssueDate));
    // An original issued on the same day as the duplicate is accepted.
    if (c.has(C::OrigIssueDate) && original.isValid() && issue.isValid() && original > issue)
        c.error(C::OrigIssueDate, Rule::DateOrder,
                QStringLiteral("Оригинал выдан %1, позже дубликата (%2).").arg(g.value(C::OrigIssueDate), g.value(C::IssueDate)));
    return c.findings;
}

QList<std::pair<int, PrintFinding>> duplicates(const QList<FrdoGraduate> &graduates, const FrdoTemplate &templ)
{
    // One way of telling that two rows repeat each other. `of` builds the text to compare and
    // returns an empty one to leave the graduate out; `column` is where the finding is placed.
    struct Key {
        C column;
        QString what;
        std::function<QString(const FrdoGraduate &)> of;
    };
    const QList<Key> keys = {
        {C::Number, QStringLiteral("серия и номер документа"),
         [](const FrdoGraduate &g) {
             // The bar keeps series and number apart, so "1" with "23" does not equal "12" with
             // "3". A missing series is allowed, a missing number is not.
             return g.value(C::Number).isEmpty() ? QString() : g.value(C::Series) + u'|' + g.value(C::Number);
         }},
        {C::Snils, QStringLiteral("СНИЛС"), [](const FrdoGraduate &g) { return g.value(C::Snils); }},
        {C::Surname, QStringLiteral("ФИО и дата рождения"),
         [](const FrdoGraduate &g) {
             // Names are compared without regard to case. Without a birth date the graduate is
             // left out, since namesakes would otherwise be reported.
             return g.value(C::BirthDate).isEmpty() ? QString() : g.fullName.toLower() + u'|' + g.value(C::BirthDate);
         }},
    };
    QList<std::pair<int, PrintFinding>> found;
    for (const Key &k : keys) {
        if (!templ.has(k.column))
            continue;
        // Holds the index of the first graduate with each value and starts afresh for each key.
        // Later ones are not stored, so with three equal rows 0, 1 and 2 both findings name row 0.
        QHash<QString, int> first;
        for (int i = 0; i < graduates.size(); ++i) {
            const QString value = k.of(graduates.at(i));
            if (value.isEmpty())
                continue;
            const auto it = first.constFind(value);
            if (it == first.constEnd()) {
                first.insert(value, i);
                continue;
            }
            const FrdoGraduate &earlier = graduates.at(*it);
            Collector c(graduates.at(i), templ);
            c.error(k.column, Rule::DuplicateInUpload,
                    QStringLiteral("Совпадает %1 с выпускником %2%3: запись повторяется в выгрузке.")
                        .arg(k.what, earlier.fullName,
                             earlier.journal.isEmpty() ? QString() : QStringLiteral(" (журнал «%1»)").arg(earlier.journal)));
            // The number is the index in `graduates`, not the row in the journal. Findings come
            // grouped by key, so one graduate can appear several times and the indexes are not in
            // rising order overall.
            found << std::pair{i, c.findings.first()};
        }
    }
    return found;
}

} // namespace FrdoCheck
