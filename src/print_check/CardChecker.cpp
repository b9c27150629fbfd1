/*
 * Judges a single graduate card before printing and returns what is wrong with it as a list of
 * findings. check() reads the four dates and the year of graduation once, then runs the member
 * functions in the rules table one after another; each gets the card, those dates and a collector
 * that it adds findings to. The rules share no other state than the constant context: the printed
 * fields, the mark list, the graduation year and the practice unit. Where printing itself would
 * refuse a mark or a year, the rule calls printing's own function, catches its PrintValueError and
 * turns it into a finding, so the check and the printout judge alike. emptyDates() stands apart
 * from the table and needs no context.
 */
#include "print_check/CardChecker.h"

#include "cards/CardKeys.h"
#include "cards/FieldCaptions.h"
#include "print_check/CardText.h"
#include "print_check/HonoursRule.h"
#include "printing/PrintNumbers.h"
#include "printing/PrintValueError.h"
#include "printing/ReportVariables.h"

#include <QDate>

#include <optional>

namespace {

using Rule = PrintFinding::Rule;
using Severity = PrintFinding::Severity;
using CardKeys::ListId;

// A date field holding this value counts as not filled in, just like an empty string; cardDate()
// therefore gives no date for it, and the comparing rules pass it over.
const QString emptyDate = QStringLiteral("01.01.1900");
// Used both to parse the card's dates and to write dates into the messages, so the user sees them
// in the form they are typed in.
const QString dateForm = QStringLiteral("dd.MM.yyyy");

// Fields whose emptiness spoils the document that prints them.
const QStringList requiredFields = {
    QStringLiteral("FIOEdit"),        QStringLiteral("DFIOEdit"),        QStringLiteral("DiplomRegNumEdit"),
    QStringLiteral("DiplomSNEdit"),   QStringLiteral("ReshDateEdit"),    QStringLiteral("VidDateEdit"),
    QStringLiteral("SpecialnostEdit"), QStringLiteral("KvalifyEdit"),   QStringLiteral("BirthDayEdit"),
    QStringLiteral("SrokEdit"),
};
// A subset of requiredFields, so an empty one is told by printedFieldsFilled() and an unreadable
// one by printedDatesAreDates(). The order's date, PrikazDateEdit, is not here: it is only
// compared with the issue date, when it can be read.
const QStringList dateFields = {QStringLiteral("ReshDateEdit"), QStringLiteral("VidDateEdit"),
                                QStringLiteral("BirthDayEdit")};
// Text fields read by the eye of whoever holds the document.
const QStringList wordFields = {
    QStringLiteral("FIOEdit"),       QStringLiteral("DFIOEdit"),       QStringLiteral("SpecialnostEdit"),
    QStringLiteral("SpecializyEdit"), QStringLiteral("KvalifyEdit"),   QStringLiteral("BirthPlaceEdit"),
    QStringLiteral("VKRMemo"),       QStringLiteral("GakMemo"),
};
const QStringList nameFields = {QStringLiteral("FIOEdit"), QStringLiteral("DFIOEdit")};
// The card lists whose rows carry a mark.
const ListId markedLists[] = {ListId::Disc, ListId::FacDisc, ListId::Kurs, ListId::Pract, ListId::Gos};

QString value(const TSettings &card, const QString &key)
{
    return card.GetValue(key);
}

// Compares the text as it is, so callers trim it first: " 01.01.1900" with its leading blank would
// count as a date here.
bool isEmptyOrNoDate(const QString &v)
{
    return v.isEmpty() || v == emptyDate;
}

// A date of the card; invalid for an empty field, the empty date or text that is no date
// (a year after 2100 is no date of a graduate's life or document either).
QDate cardDate(const QString &value)
{
    const QString v = value.trimmed();
    if (isEmptyOrNoDate(v))
        return {};
    // Text that does not match the form, or a day that does not exist such as 31.02.2023, gives an
    // invalid QDate. Its year() is 0, so the next line returns it still invalid. 31.12.2100 is the
    // last date accepted.
    const QDate date = QDate::fromString(v, dateForm);
    return date.year() > 2100 ? QDate() : date;
}

// Volumes and lengths are read as printing reads them.
std::optional<double> cardNumber(const QString &value)
{
    return PrintNumbers::decimalNumber(value);
}

// Text that is no number becomes 0 here, so an empty volume, an unreadable one and a zero all fail
// alike. Rules that word these cases differently call cardNumber() instead.
bool isPositiveNumber(const QString &value)
{
    return cardNumber(value).value_or(0) > 0;
}

} // namespace

// The order here is the order of the findings in the result. A new rule has to be entered here as
// well as declared, otherwise check() does not run it.
const CardChecker::RuleFunction CardChecker::rules[] = {
    &CardChecker::printedFieldsFilled,   &CardChecker::printedDatesAreDates,
    &CardChecker::issueAfterDecision,    &CardChecker::ageOnIssue,
    &CardChecker::issueDeadline,         &CardChecker::entryBeforeGraduation,
    &CardChecker::listRowsMarkedAndMeasured, &CardChecker::programmeTotals,
    &CardChecker::attestationLength,     &CardChecker::practicesInHours,
    &CardChecker::specialityCode,        &CardChecker::marksInList,
    &CardChecker::previousEducation,     &CardChecker::honours,
    &CardChecker::spelling,              &CardChecker::blanksInNames,
    &CardChecker::sexAgainstPatronymic,
};

// The dates are parsed here once and handed to the rules, which must test isValid() before
// comparing, because an absent or unreadable date arrives as an invalid QDate.
PrintFindings CardChecker::check(const TSettings &card, int row) const
{
    Dates dates;
    dates.issue = cardDate(value(card, QStringLiteral("VidDateEdit")));
    dates.decision = cardDate(value(card, QStringLiteral("ReshDateEdit")));
    dates.birth = cardDate(value(card, QStringLiteral("BirthDayEdit")));
    dates.order = cardDate(value(card, QStringLiteral("PrikazDateEdit")));
    // The journal's year wins. With 0 in the journal and an issue date of 30.06.2023 the year is
    // 2023; with no issue date either it stays 0, which switches off the comparisons of the entry
    // year and of the previous document's year.
    dates.graduationYear = m_context.graduationYear > 0 ? m_context.graduationYear
                           : dates.issue.isValid()      ? dates.issue.year()
                                                        : 0;
    PrintFindings out;
    FindingCollector add(card, row, out);
    for (RuleFunction rule : rules)
        (this->*rule)(card, dates, add);
    return out;
}

// Static, because the caller brings its own set of printed fields and chooses how severe an empty
// date is. Only dateFields are looked at, and a date that is filled in but unreadable is not told
// here.
PrintFindings CardChecker::emptyDates(const TSettings &card, int row, const PrintedFields &printed, Severity severity)
{
    PrintFindings out;
    FindingCollector add(card, row, out);
    for (const QString &key : dateFields)
        if (printed.prints(key) && isEmptyOrNoDate(value(card, key).trimmed()))
            add.field(key, severity, Rule::EmptyField,
                      QStringLiteral("Дата не указана, а документ её печатает: на её месте будет пустое место."));
    return out;
}

// Blanks alone count as empty, as the value is trimmed. The placeholder date gets its own wording
// because the user sees a date standing in the field and would not understand being told that it
// is empty.
void CardChecker::printedFieldsFilled(const TSettings &card, const Dates &, FindingCollector &add) const
{
    for (const QString &key : requiredFields) {
        if (!m_context.printed.prints(key))
            continue;
        const QString v = value(card, key).trimmed();
        if (v.isEmpty())
            add.field(key, Severity::Error, Rule::EmptyField, QStringLiteral("Поле не заполнено, а документ его печатает."));
        else if (v == emptyDate)
            add.field(key, Severity::Error, Rule::EmptyField,
                      QStringLiteral("Дата не указана (стоит «01.01.1900»), а документ её печатает."));
    }
}

void CardChecker::printedDatesAreDates(const TSettings &card, const Dates &, FindingCollector &add) const
{
    // Empty and placeholder dates are left out because printedFieldsFilled() has already told
    // them; so a date field gets one of the two findings, not both.
    for (const QString &key : dateFields) {
        const QString v = value(card, key).trimmed();
        if (m_context.printed.prints(key) && !isEmptyOrNoDate(v) && !cardDate(v).isValid())
            add.field(key, Severity::Error, Rule::BadDate, QStringLiteral("«%1» — не дата.").arg(v));
    }
}

void CardChecker::issueAfterDecision(const TSettings &, const Dates &dates, FindingCollector &add) const
{
    // Issue on the very day of the decision is accepted. If either date is missing or unreadable
    // there is nothing to compare, and the rule stays silent.
    if (dates.issue.isValid() && dates.decision.isValid() && dates.issue < dates.decision)
        add.field(QStringLiteral("VidDateEdit"), Severity::Error, Rule::DateOrder,
                  QStringLiteral("Дата выдачи %1 раньше даты протокола ГАК %2.")
                      .arg(dates.issue.toString(dateForm), dates.decision.toString(dateForm)));
}

void CardChecker::ageOnIssue(const TSettings &, const Dates &dates, FindingCollector &add) const
{
    if (!dates.issue.isValid() || !dates.birth.isValid())
        return;
    // Counted in full years on the day of issue. Both limits are allowed ages: 14 and 90 pass, 13
    // and 91 are reported. The finding is put on the birth date, although the text asks to check
    // both dates.
    const int age = CardText::fullYears(dates.birth, dates.issue);
    if (age < minimumAge || age > maximumAge)
        add.field(QStringLiteral("BirthDayEdit"), Severity::Error, Rule::Age,
                  QStringLiteral("На дату выдачи %1 выпускнику было бы %2: проверьте дату рождения и дату выдачи.")
                      .arg(dates.issue.toString(dateForm), CardText::yearsText(age)));
}

void CardChecker::issueDeadline(const TSettings &card, const Dates &dates, FindingCollector &add) const
{
    const QDate &issue = dates.issue, &order = dates.order;
    // The order of the branches matters. An issue before the expulsion order is wrong for
    // originals and duplicates alike, so it is tested first; the duplicate branch must then come
    // before the deadline, since the ten days do not bind a duplicate. For an order of 01.07.2023
    // an original issued on 11.07.2023 is 10 days later and passes, while 12.07.2023 is reported
    // with 11.07.2023 named as the last day.
    if (issue.isValid() && order.isValid() && issue < order)
        add.field(QStringLiteral("VidDateEdit"), Severity::Error, Rule::IssueDeadline,
                  QStringLiteral("Дата выдачи %1 раньше приказа об отчислении от %2.")
                      .arg(issue.toString(dateForm), order.toString(dateForm)));
    else if (value(card, QStringLiteral("DublicatCB")).trimmed() == QLatin1String("1"))
        duplicateAfterOriginal(card, issue, add);
    else if (issue.isValid() && order.isValid() && order.daysTo(issue) > issueDays)
        add.field(QStringLiteral("VidDateEdit"), Severity::Error, Rule::IssueDeadline,
                  QStringLiteral("Дата выдачи %1 позже чем через %2 дней после приказа об отчислении от %3: "
                                 "документ выдают не позднее %4.")
                      .arg(issue.toString(dateForm))
                      .arg(issueDays)
                      .arg(order.toString(dateForm), order.addDays(issueDays).toString(dateForm)));
}

void CardChecker::duplicateAfterOriginal(const TSettings &card, const QDate &issue, FindingCollector &add)
{
    // A duplicate is issued on application, whenever that comes: not the 10 days after the
    // order, but after the original, whose data it repeats.
    const QString tab = QStringLiteral("Для ФИС ФРДО: оригинал: ");
    // Pairs of a card key and the words for it in the message. The keys are plain ASCII, but the
    // words are Cyrillic in UTF-8, hence the different conversions in the loop below.
    static const QList<std::pair<const char *, const char *>> original = {
        {"FrdoOrigDocEdit", "наименование документа"}, {"FrdoOrigSeriesEdit", "серия"},
        {"FrdoOrigNumberEdit", "номер"},               {"FrdoOrigRegNumEdit", "регистрационный номер"},
        {"FrdoOrigDateEdit", "дата выдачи"},
    };
    // All absent details go into one finding, which is attached to the first absent field. With
    // the series and the number empty, it points to FrdoOrigSeriesEdit and its text lists "серия,
    // номер".
    QStringList missing;
    QString first;
    for (const auto &[key, words] : original) {
        if (isEmptyOrNoDate(value(card, QString::fromLatin1(key)).trimmed())) {
            if (first.isEmpty())
                first = QString::fromLatin1(key);
            missing << QString::fromUtf8(words);
        }
    }
    if (!missing.isEmpty())
        add.fieldAs(first, tab + missing.first(), Severity::Error, Rule::DuplicateOriginal,
                    QStringLiteral("Дубликат без сведений об оригинале: %1.").arg(missing.join(QStringLiteral(", "))));
    const QString originalDate = value(card, QStringLiteral("FrdoOrigDateEdit")).trimmed();
    const QDate originalIssue = cardDate(originalDate);
    // An empty date of the original is already in the list of missing details, so only a filled
    // but unreadable one is told here. A duplicate must be issued strictly later than the
    // original: the same day is reported too.
    if (!isEmptyOrNoDate(originalDate) && !originalIssue.isValid())
        add.fieldAs(QStringLiteral("FrdoOrigDateEdit"), tab + QStringLiteral("дата выдачи"), Severity::Error,
                    Rule::BadDate, QStringLiteral("«%1» — не дата.").arg(originalDate));
    else if (issue.isValid() && originalIssue.isValid() && issue <= originalIssue)
        add.field(QStringLiteral("VidDateEdit"), Severity::Error, Rule::IssueDeadline,
                  QStringLiteral("Дата выдачи дубликата %1 не позже даты выдачи оригинала %2.")
                      .arg(issue.toString(dateForm), originalIssue.toString(dateForm)));
}

void CardChecker::entryBeforeGraduation(const TSettings &card, const Dates &dates, FindingCollector &add) const
{
    const auto entry = PrintNumbers::wholeNumber(value(card, QStringLiteral("UzInYear")));
    // An entry year of 1900 or less, 0 included, is taken as not given and raises no finding.
    // Entry and graduation in the same year pass.
    if (entry && *entry > 1900 && dates.graduationYear > 0 && *entry > dates.graduationYear)
        add.field(QStringLiteral("UzInYear"), Severity::Error, Rule::EntryYear,
                  QStringLiteral("Год поступления %1 позже года окончания %2.").arg(*entry).arg(dates.graduationYear));
}

void CardChecker::listRowsMarkedAndMeasured(const TSettings &card, const Dates &, FindingCollector &add) const
{
    // Rows without a mark or a volume, where the layout prints the list; the mark is read
    // as printing reads it and its fault told in printing's words.
    const PrintedFields &printed = m_context.printed;
    for (ListId id : markedLists) {
        const CardKeys::CardList &list = CardKeys::cardList(id);
        const QString countKey = QString::fromLatin1(list.countKey);
        if (!printed.prints(countKey))
            continue;
        // An empty or non-numeric count becomes 0 and the loop does not run. Rows are numbered
        // from 1, and column 1 holds the name.
        const int count = value(card, countKey).toInt();
        for (int r = 1; r <= count; ++r) {
            const QString name = value(card, CardKeys::cellKey(list, r, 1)).simplified();
            // A row without a name is passed over whole, so neither its mark nor its volume is
            // asked for.
            if (name.isEmpty())
                continue;
            // The exception is caught inside the loop, so one bad mark does not stop the check of
            // the row's volumes or of the rows after it.
            try {
                PrintNumbers::requireRowMark(m_context.marks, r, name,
                                             value(card, CardKeys::cellKey(list, r, CardKeys::markColumn(id))));
            } catch (const PrintValueError &e) {
                // Printing's text begins with a small letter when it is part of a longer message;
                // here it stands alone, so its first letter is made a capital.
                add.listRow(countKey, r, Severity::Error, Rule::NoMark, e.text.at(0).toUpper() + e.text.mid(1));
            }
            // The text in `what` starts with the ending of the Russian participle, to agree with
            // the noun: "Не указан" + "о число часов" gives "Не указано число часов", and "ы
            // зачётные единицы" gives "Не указаны зачётные единицы". A new call must supply the
            // ending too.
            auto needs = [&](const QString &printedKey, int column, const QString &what) {
                if (printed.prints(printedKey) && !isPositiveNumber(value(card, CardKeys::cellKey(list, r, column))))
                    add.listRow(countKey, r, Severity::Error, Rule::NoVolume,
                                QStringLiteral("Не указан%1 у «%2».").arg(what, name));
            };
            // Column 3 holds hours for disciplines but the duration for practices; column 2 holds
            // credits for both. The remaining lists, Kurs and Gos, are checked for marks only.
            if (id == ListId::Disc || id == ListId::FacDisc) {
                needs(PrintedFields::hours(countKey), 3, QStringLiteral("о число часов"));
                needs(PrintedFields::credits(countKey), 2, QStringLiteral("ы зачётные единицы"));
            } else if (id == ListId::Pract) {
                needs(PrintedFields::credits(countKey), 2, QStringLiteral("ы зачётные единицы"));
                needs(PrintedFields::duration(countKey), 3, QStringLiteral("а продолжительность"));
            }
        }
    }
}

// The programme's total and the attestation's length are printed in the unit the document
// counts in (the 2023 supplement counts academic hours).
bool CardChecker::totalInHours() const
{
    // The unit is learnt from the layout, not from the card: it is hours when the layout prints
    // this field in its hours form.
    return m_context.printed.prints(PrintedFields::hours(QStringLiteral("AllProgrammEdit")));
}

bool CardChecker::attestationInHours() const
{
    return m_context.printed.prints(PrintedFields::hours(QStringLiteral("SrokGosEdit")));
}

// Names the field in a finding by the unit the document counts in, so that the caption agrees with
// the message. Keys other than the two totals keep their usual caption.
QString CardChecker::volumeCaption(const QString &key) const
{
    if ((key == QLatin1String("AllProgrammEdit") && totalInHours()) ||
        (key == QLatin1String("SrokGosEdit") && attestationInHours()))
        return CardKeys::hoursCaption(key);
    return FieldCaptions::caption(key);
}

void CardChecker::programmeTotals(const TSettings &card, const Dates &, FindingCollector &add) const
{
    const PrintedFields &printed = m_context.printed;
    const QString total = QStringLiteral("AllProgrammEdit"), classroom = QStringLiteral("AllProgrammAudEdit");
    // The unit of the whole programme depends on the layout, while classroom time is in hours in
    // either case.
    for (const auto &[key, unit] : {std::pair{total, totalInHours() ? QStringLiteral("час.") : QStringLiteral("недель")},
                                    std::pair{classroom, QStringLiteral("час.")}}) {
        if (!printed.prints(key))
            continue;
        const QString v = value(card, key).trimmed();
        const std::optional<double> n = cardNumber(v);
        // An empty value and text that is no number both give no number, but they are separate
        // rules with separate words: the first is a missing total, the second a wrong entry.
        if (!n)
            add.fieldAs(key, volumeCaption(key), Severity::Error, v.isEmpty() ? Rule::NoTotal : Rule::NotANumber,
                        v.isEmpty() ? QStringLiteral("Объём не указан: напечатается пустое место перед «%1».").arg(unit)
                                    : QStringLiteral("«%1» — не число.").arg(v));
        else if (!(*n > 0))
            add.fieldAs(key, volumeCaption(key), Severity::Error, Rule::NoTotal,
                        QStringLiteral("Объём равен нулю: напечатается «%1 %2».").arg(v, unit));
    }
    // The comparison makes sense only when the document shows both totals. The loop above has
    // already told unreadable and zero values, so the comparison below needs two numbers and a
    // total above 0. In hours, 7200 in class against 7000 in all is reported; equal figures pass.
    if (!printed.prints(total) || !printed.prints(classroom))
        return;
    const std::optional<double> all = cardNumber(value(card, total));
    const std::optional<double> inClass = cardNumber(value(card, classroom));
    // Weeks and hours do not compare; the 2023 documents give both in hours.
    if (totalInHours() && all && inClass && *all > 0 && *inClass > *all)
        add.fieldAs(classroom, volumeCaption(classroom), Severity::Error, Rule::TotalsDisagree,
                    QStringLiteral("Аудиторных часов %1 больше, чем всего часов программы %2.")
                        .arg(value(card, classroom).trimmed(), value(card, total).trimmed()));
}

void CardChecker::attestationLength(const TSettings &card, const Dates &, FindingCollector &add) const
{
    const QString key = QStringLiteral("SrokGosEdit");
    if (!m_context.printed.prints(key))
        return;
    const QString v = value(card, key).trimmed();
    const std::optional<double> length = cardNumber(v);
    const QString unitWords = attestationInHours() ? QStringLiteral("«час.»") : QStringLiteral("«недель»");
    // Emptiness is tested before the number, because an empty value gives no number either and
    // would otherwise be told as a wrong entry.
    if (v.isEmpty())
        add.fieldAs(key, volumeCaption(key), Severity::Error, Rule::NoTotal,
                    QStringLiteral("Длительность не указана, а документ её печатает."));
    else if (!length)
        add.fieldAs(key, volumeCaption(key), Severity::Error, Rule::NotANumber,
                    QStringLiteral("«%1» — не число: напечатается пустое место. Укажите одно число, слово "
                                   "%2 документ допишет сам.")
                        .arg(v, unitWords));
    else if (!(*length > 0))
        add.fieldAs(key, volumeCaption(key), Severity::Error, Rule::NoTotal, QStringLiteral("Длительность равна нулю."));
}

// The unit is a property of the journal and not of a row, so there is one finding for the whole
// list, given with row 0, while real rows start at 1. A card without practices gets none.
void CardChecker::practicesInHours(const TSettings &card, const Dates &, FindingCollector &add) const
{
    // Practices in weeks in a document that counts academic hours.
    if ((totalInHours() || attestationInHours()) && m_context.practiceUnits == 0 &&
        m_context.printed.prints(PrintedFields::duration(QStringLiteral("PractCount"))) &&
        value(card, QStringLiteral("PractCount")).toInt() > 0)
        add.listRow(QStringLiteral("PractCount"), 0, Severity::Error, Rule::Units,
                    QStringLiteral("Продолжительность практик указана в неделях (свойства журнала: «Единицы "
                                   "измерения длительности практики»), а документ указывает объём в академических "
                                   "часах: выберите «Часы» и укажите часы практик."));
}

void CardChecker::specialityCode(const TSettings &card, const Dates &, FindingCollector &add) const
{
    // The speciality is printed with its code.
    if (!m_context.printed.prints(QStringLiteral("SpecKodEdit")))
        return;
    const QString code = value(card, QStringLiteral("SpecKodEdit")).trimmed();
    // A code of zeros alone counts as not given: "000000" becomes empty once its zeros are
    // removed, while "010500" leaves "15" and passes. The removal works on a copy because it
    // changes the string in place.
    if (code.isEmpty() || QString(code).remove(QLatin1Char('0')).isEmpty())
        add.field(QStringLiteral("SpecKodEdit"), Severity::Error, Rule::EmptyField,
                  QStringLiteral("Код специальности не указан, а документ печатает код и наименование специальности."));
}

void CardChecker::marksInList(const TSettings &card, const Dates &, FindingCollector &add) const
{
    // Marks chosen by their position in the journal's mark list, judged by printing's rule
    // and told as printing tells the variable that prints them.
    struct MarkField {
        const char *key;
        bool noneAllowed;     // no examination: nothing is printed
        const char *variable;
    };
    // The last member is the report variable's name, used only to word the finding as printing
    // would.
    static const MarkField fields[] = {{"VKRBallEdit", false, "ВКР_оценка"}, {"GAKBallEdit", true, "ГАК_Оценка"}};
    for (const MarkField &field : fields) {
        const QString key = QString::fromLatin1(field.key);
        if (!m_context.printed.prints(key))
            continue;
        const QString v = value(card, key).trimmed();
        const auto position = PrintNumbers::wholeNumber(v);
        // For a field that may have no mark, an empty value or a negative position means that
        // there was no examination, and it is skipped. Text that is no number gives no position,
        // so it goes on to requireMarkAt() with the rest.
        if (field.noneAllowed && (v.isEmpty() || (position && *position < 0)))
            continue;
        try {
            PrintNumbers::requireMarkAt(m_context.marks, v);
        } catch (const PrintValueError &e) {
            add.field(key, Severity::Error, Rule::MarkOutsideList,
                      ReportVariables::problemText(QString::fromUtf8(field.variable), e));
        }
    }
}

void CardChecker::previousEducation(const TSettings &card, const Dates &dates, FindingCollector &add) const
{
    const PrintedFields &printed = m_context.printed;
    // simplified() also removes line breaks, so a memo holding only blank lines counts as empty.
    if (printed.prints(QStringLiteral("DocMemo")) && value(card, QStringLiteral("DocMemo")).simplified().isEmpty())
        add.field(QStringLiteral("DocMemo"), Severity::Error, Rule::PreviousEducation,
                  QStringLiteral("Документ о предыдущем образовании не указан: напечатается «, год»."));
    if (!printed.prints(QStringLiteral("DYearEdit")))
        return;
    // A year printing cannot read is told in its words; the years it prints as none
    // (0, 1900) and those before are faults of their own.
    const QString v = value(card, QStringLiteral("DYearEdit")).trimmed();
    int year = 0;
    try {
        year = PrintNumbers::requireWhole(v);
    } catch (const PrintValueError &e) {
        add.field(QStringLiteral("DYearEdit"), Severity::Error, Rule::PreviousEducation,
                  ReportVariables::problemText(QStringLiteral("Пред_обр_год"), e));
        // Without this return the year would still be 0, and the same field would get a second
        // finding saying that the year is not given.
        return;
    }
    // 0 is told as a year not given, while 1900 and other years up to it are quoted as impossible.
    // A year equal to the graduation year is accepted, and with the graduation year unknown the
    // upper limit is not tested.
    if (year <= 1900)
        add.field(QStringLiteral("DYearEdit"), Severity::Error, Rule::PreviousEducation,
                  year == 0 ? QStringLiteral("Год документа о предыдущем образовании не указан.")
                            : QStringLiteral("Год документа о предыдущем образовании «%1» не может быть верным.").arg(v));
    else if (dates.graduationYear > 0 && year > dates.graduationYear)
        add.field(QStringLiteral("DYearEdit"), Severity::Error, Rule::PreviousEducation,
                  QStringLiteral("Год документа о предыдущем образовании %1 позже года окончания %2.")
                      .arg(year)
                      .arg(dates.graduationYear));
}

void CardChecker::honours(const TSettings &card, const Dates &, FindingCollector &add) const
{
    const HonoursRule::Verdict verdict = HonoursRule::judge(card, m_context.marks);
    const bool ticked = value(card, QStringLiteral("ExcellentCB")).trimmed() == QLatin1String("1");
    // A ticked card without marks is not blamed here, because there is nothing yet to contradict
    // the tick. An undeserved tick is an error; a deserved one left out is only a warning.
    if (ticked && !verdict.allowed && verdict.hasMarks)
        add.field(QStringLiteral("ExcellentCB"), Severity::Error, Rule::HonoursNotAllowed,
                  QStringLiteral("Отмечено «С отличием», но оценки этого не позволяют: %1.").arg(verdict.reason));
    else if (!ticked && verdict.allowed)
        add.field(QStringLiteral("ExcellentCB"), Severity::Warning, Rule::HonoursDeserved,
                  QStringLiteral("Оценки позволяют выдать документ с отличием, а «С отличием» не отмечено."));
}

void CardChecker::spelling(const TSettings &card, const Dates &, FindingCollector &add) const
{
    // Latin look-alikes in printed texts: "«Ивaнов» (a)".
    auto latinLetters = [](const QString &text) {
        // All mixed words of one text are joined into a single finding. An empty result means that
        // no such word was found, and the callers below add a finding only for a non-empty text.
        QStringList parts;
        for (const QString &w : CardText::mixedWords(text))
            parts << QStringLiteral("«%1» (%2)").arg(w, CardText::latinLettersOf(w));
        return parts.isEmpty() ? QString()
                               : QStringLiteral("Латинские буквы в русском слове: %1.").arg(parts.join(QStringLiteral(", ")));
    };
    const PrintedFields &printed = m_context.printed;
    for (const QString &key : wordFields)
        if (printed.prints(key))
            if (const QString text = latinLetters(value(card, key)); !text.isEmpty())
                add.field(key, Severity::Error, Rule::LatinLetters, text);
    // Of the list rows only the names in column 1 are searched, each row giving at most one
    // finding.
    for (ListId id : markedLists) {
        const CardKeys::CardList &list = CardKeys::cardList(id);
        const QString countKey = QString::fromLatin1(list.countKey);
        if (!printed.prints(countKey))
            continue;
        const int count = value(card, countKey).toInt();
        for (int r = 1; r <= count; ++r)
            if (const QString text = latinLetters(value(card, CardKeys::cellKey(list, r, 1))); !text.isEmpty())
                add.listRow(countKey, r, Severity::Error, Rule::LatinLetters, text);
    }
}

void CardChecker::blanksInNames(const TSettings &card, const Dates &, FindingCollector &add) const
{
    for (const QString &key : nameFields) {
        // Kept untrimmed, since the blanks at the ends are what this rule looks for.
        const QString v = value(card, key);
        // A name of blanks alone is left to printedFieldsFilled(). The skip also guarantees a
        // non-empty string for front() and back() below.
        if (!m_context.printed.prints(key) || v.trimmed().isEmpty())
            continue;
        // Only the first fault found is told for a name. Two blanks at the start therefore count
        // as a double blank, an error, while a single one at either end is a warning.
        if (v.contains(QStringLiteral("  ")))
            add.field(key, Severity::Error, Rule::Blanks, QStringLiteral("Два пробела подряд: «%1».").arg(v));
        else if (v.front().isSpace())
            add.field(key, Severity::Warning, Rule::Blanks, QStringLiteral("Пробел в начале: «%1».").arg(v));
        else if (v.back().isSpace())
            add.field(key, Severity::Warning, Rule::Blanks, QStringLiteral("Пробел в конце: «%1».").arg(v));
    }
}

void CardChecker::sexAgainstPatronymic(const TSettings &card, const Dates &, FindingCollector &add) const
{
    using CardText::Sex;
    const QString sex = value(card, QStringLiteral("SexBox")).trimmed();
    const Sex byPatronymic = CardText::patronymicSex(value(card, QStringLiteral("FIOEdit")));
    // Only a clear contradiction is reported. A sex field holding neither letter, or a patronymic
    // that gives neither Male nor Female, matches no side and raises nothing.
    if ((sex == QStringLiteral("М") && byPatronymic == Sex::Female) ||
        (sex == QStringLiteral("Ж") && byPatronymic == Sex::Male))
        add.field(QStringLiteral("SexBox"), Severity::Error, Rule::SexPatronymic,
                  QStringLiteral("Пол «%1», а отчество %2: проверьте пол и дательный падеж.")
                      .arg(sex, byPatronymic == Sex::Female ? QStringLiteral("женское") : QStringLiteral("мужское")));
}
