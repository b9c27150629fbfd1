#include "print_check/CardChecker.h"

#include "cards/CardKeys.h"
#include "cards/FieldCaptions.h"
#include "print_check/HonoursRule.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <cstdlib>
#include <optional>

namespace {

using Rule = PrintFinding::Rule;
using Severity = PrintFinding::Severity;

const QString emptyDate = QStringLiteral("01.01.1900");
const QString dateForm = QStringLiteral("dd.MM.yyyy");

// Fields whose emptiness spoils the document that prints them.
const QStringList requiredFields = {
    QStringLiteral("FIOEdit"),        QStringLiteral("DFIOEdit"),        QStringLiteral("DiplomRegNumEdit"),
    QStringLiteral("DiplomSNEdit"),   QStringLiteral("ReshDateEdit"),    QStringLiteral("VidDateEdit"),
    QStringLiteral("SpecialnostEdit"), QStringLiteral("KvalifyEdit"),   QStringLiteral("BirthDayEdit"),
    QStringLiteral("SrokEdit"),
};
const QStringList dateFields = {QStringLiteral("ReshDateEdit"), QStringLiteral("VidDateEdit"),
                                QStringLiteral("BirthDayEdit")};
// Text fields read by the eye of whoever holds the document.
const QStringList wordFields = {
    QStringLiteral("FIOEdit"),       QStringLiteral("DFIOEdit"),       QStringLiteral("SpecialnostEdit"),
    QStringLiteral("SpecializyEdit"), QStringLiteral("KvalifyEdit"),   QStringLiteral("BirthPlaceEdit"),
    QStringLiteral("VKRMemo"),       QStringLiteral("GakMemo"),
};
const QStringList nameFields = {QStringLiteral("FIOEdit"), QStringLiteral("DFIOEdit")};

// A date of the card; invalid for an empty field, the empty date or text that is no date
// (a year after 2100 is no date of a graduate's life or document either).
QDate cardDate(const QString &value)
{
    const QString v = value.trimmed();
    if (v.isEmpty() || v == emptyDate)
        return {};
    const QDate date = QDate::fromString(v, dateForm);
    return date.year() > 2100 ? QDate() : date;
}

int fullYears(const QDate &from, const QDate &to)
{
    int years = to.year() - from.year();
    if (to.month() < from.month() || (to.month() == from.month() && to.day() < from.day()))
        --years;
    return years;
}

// "1 год", "3 года", "12 лет".
QString yearsText(int years)
{
    const int tens = std::abs(years) % 100, units = std::abs(years) % 10;
    const char *word = (tens >= 11 && tens <= 14) ? "лет" : units == 1 ? "год" : (units >= 2 && units <= 4) ? "года" : "лет";
    return QStringLiteral("%1 %2").arg(years).arg(QString::fromUtf8(word));
}

// A number as the card's forms take it ("6", "2,5", "2.5"); nothing for other text.
std::optional<double> cardNumber(const QString &value)
{
    bool ok = false;
    double n = QLocale(QLocale::Russian).toDouble(value.trimmed(), &ok);
    if (!ok)
        n = value.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

bool isPositiveNumber(const QString &value)
{
    bool ok = false;
    const double n = QLocale(QLocale::Russian).toDouble(value.trimmed(), &ok);
    if (!ok)
        return value.trimmed().toDouble() > 0;
    return n > 0;
}

// The Latin letters that pass for Cyrillic ones in print.
bool isLatinLookAlike(QChar c)
{
    static const QString lookAlikes = QStringLiteral("ABEKMHOPCTXaekmhopctxy");
    return lookAlikes.contains(c);
}

// Latin look-alikes inside words that are otherwise Cyrillic: "Ивaнов" gives "Ивaнов".
QStringList mixedWords(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("\\p{L}+"));
    QStringList words;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured();
        bool cyrillic = false, latin = false;
        for (QChar c : w) {
            if (c.script() == QChar::Script_Cyrillic)
                cyrillic = true;
            else if (isLatinLookAlike(c))
                latin = true;
        }
        if (cyrillic && latin)
            words << w;
    }
    return words;
}

QString latinLettersOf(const QString &word)
{
    QString letters;
    for (QChar c : word)
        if (c.script() != QChar::Script_Cyrillic && !letters.contains(c))
            letters += c;
    return letters;
}

enum class PatronymicSex { Unknown, Male, Female };

PatronymicSex patronymicSex(const QString &fullName)
{
    const QStringList words = fullName.simplified().toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 3)
        return PatronymicSex::Unknown;
    const QString &last = words.last();
    if (last == QStringLiteral("оглы") || last == QStringLiteral("улы"))
        return PatronymicSex::Male;
    if (last == QStringLiteral("кызы") || last == QStringLiteral("гызы"))
        return PatronymicSex::Female;
    const QString &patronymic = words.at(2);
    if (patronymic.endsWith(QStringLiteral("вна")) || patronymic.endsWith(QStringLiteral("чна")))
        return PatronymicSex::Female;
    if (patronymic.endsWith(QStringLiteral("ич")))
        return PatronymicSex::Male;
    return PatronymicSex::Unknown;
}

class Collector {
public:
    Collector(const TSettings &card, int row, PrintFindings &out)
        : m_row(row), m_out(out), m_graduate(card.GetValue(QStringLiteral("FIOEdit")).simplified())
    {
    }

    void field(const QString &key, Severity s, Rule rule, const QString &text)
    {
        add(key, 0, FieldCaptions::caption(key), s, rule, text);
    }
    // A field named otherwise than its caption says (another tab, another unit).
    void fieldAs(const QString &key, const QString &caption, Severity s, Rule rule, const QString &text)
    {
        add(key, 0, caption, s, rule, text);
    }
    void listRow(const QString &countKey, int listRow, Severity s, Rule rule, const QString &text)
    {
        add(countKey, listRow, FieldCaptions::listCaption(countKey, listRow), s, rule, text);
    }

private:
    void add(const QString &key, int listRow, const QString &caption, Severity s, Rule rule, const QString &text)
    {
        PrintFinding f;
        f.row = m_row;
        f.graduate = m_graduate;
        f.fieldKey = key;
        f.listRow = listRow;
        f.field = caption;
        f.severity = s;
        f.rule = rule;
        f.text = text;
        m_out.append(f);
    }

    int m_row;
    PrintFindings &m_out;
    QString m_graduate;
};

} // namespace

void CardChecker::checkDuplicate(const TSettings &card, const QDate &issue, PrintFindings &out, int row)
{
    // A duplicate is issued on application, whenever that comes: not the 10 days after the
    // order, but after the original, whose data it repeats.
    Collector add(card, row, out);
    const QString tab = QStringLiteral("Для ФИС ФРДО: оригинал: ");
    static const QList<std::pair<const char *, const char *>> original = {
        {"FrdoOrigDocEdit", "наименование документа"}, {"FrdoOrigSeriesEdit", "серия"},
        {"FrdoOrigNumberEdit", "номер"},               {"FrdoOrigRegNumEdit", "регистрационный номер"},
        {"FrdoOrigDateEdit", "дата выдачи"},
    };
    QStringList missing;
    QString first;
    for (const auto &[key, words] : original) {
        const QString v = card.GetValue(QString::fromLatin1(key)).trimmed();
        if (v.isEmpty() || v == emptyDate) {
            if (first.isEmpty())
                first = QString::fromLatin1(key);
            missing << QString::fromUtf8(words);
        }
    }
    if (!missing.isEmpty())
        add.fieldAs(first, tab + missing.first(), Severity::Error, Rule::DuplicateOriginal,
                    QStringLiteral("Дубликат без сведений об оригинале: %1.").arg(missing.join(QStringLiteral(", "))));
    const QString originalDate = card.GetValue(QStringLiteral("FrdoOrigDateEdit")).trimmed();
    const QDate originalIssue = cardDate(originalDate);
    if (!originalDate.isEmpty() && originalDate != emptyDate && !originalIssue.isValid())
        add.fieldAs(QStringLiteral("FrdoOrigDateEdit"), tab + QStringLiteral("дата выдачи"), Severity::Error,
                    Rule::BadDate, QStringLiteral("«%1» — не дата.").arg(originalDate));
    else if (issue.isValid() && originalIssue.isValid() && issue <= originalIssue)
        add.field(QStringLiteral("VidDateEdit"), Severity::Error, Rule::IssueDeadline,
                  QStringLiteral("Дата выдачи дубликата %1 не позже даты выдачи оригинала %2.")
                      .arg(issue.toString(dateForm), originalIssue.toString(dateForm)));
}

PrintFindings CardChecker::emptyDates(const TSettings &card, int row, const PrintedFields &printed, Severity severity)
{
    PrintFindings out;
    Collector add(card, row, out);
    for (const QString &key : dateFields) {
        if (!printed.prints(key))
            continue;
        const QString v = card.GetValue(key).trimmed();
        if (v.isEmpty() || v == emptyDate)
            add.field(key, severity, Rule::EmptyField,
                      QStringLiteral("Дата не указана, а документ её печатает: на её месте будет пустое место."));
    }
    return out;
}

PrintFindings CardChecker::check(const TSettings &card, int row) const
{
    PrintFindings out;
    Collector add(card, row, out);
    const PrintedFields &printed = m_context.printed;
    auto value = [&card](const QString &key) { return card.GetValue(key); };

    // Printed fields left empty; printed dates that are not dates.
    for (const QString &key : requiredFields) {
        if (!printed.prints(key))
            continue;
        const QString v = value(key).trimmed();
        if (v.isEmpty())
            add.field(key, Severity::Error, Rule::EmptyField, QStringLiteral("Поле не заполнено, а документ его печатает."));
        else if (v == emptyDate)
            add.field(key, Severity::Error, Rule::EmptyField,
                      QStringLiteral("Дата не указана (стоит «01.01.1900»), а документ её печатает."));
    }
    for (const QString &key : dateFields) {
        const QString v = value(key).trimmed();
        if (printed.prints(key) && !v.isEmpty() && v != emptyDate && !cardDate(v).isValid())
            add.field(key, Severity::Error, Rule::BadDate, QStringLiteral("«%1» — не дата.").arg(v));
    }

    // Dates that cannot be right.
    const QDate issue = cardDate(value(QStringLiteral("VidDateEdit")));
    const QDate decision = cardDate(value(QStringLiteral("ReshDateEdit")));
    const QDate birth = cardDate(value(QStringLiteral("BirthDayEdit")));
    if (issue.isValid() && decision.isValid() && issue < decision)
        add.field(QStringLiteral("VidDateEdit"), Severity::Error, Rule::DateOrder,
                  QStringLiteral("Дата выдачи %1 раньше даты протокола ГАК %2.")
                      .arg(issue.toString(dateForm), decision.toString(dateForm)));
    if (issue.isValid() && birth.isValid()) {
        const int age = fullYears(birth, issue);
        if (age < minimumAge || age > maximumAge)
            add.field(QStringLiteral("BirthDayEdit"), Severity::Error, Rule::Age,
                      QStringLiteral("На дату выдачи %1 выпускнику было бы %2: проверьте дату рождения и дату "
                                     "выдачи.")
                          .arg(issue.toString(dateForm), yearsText(age)));
    }
    const QDate order = cardDate(value(QStringLiteral("PrikazDateEdit")));
    const bool duplicate = value(QStringLiteral("DublicatCB")).trimmed() == QLatin1String("1");
    if (issue.isValid() && order.isValid() && issue < order)
        add.field(QStringLiteral("VidDateEdit"), Severity::Error, Rule::IssueDeadline,
                  QStringLiteral("Дата выдачи %1 раньше приказа об отчислении от %2.")
                      .arg(issue.toString(dateForm), order.toString(dateForm)));
    else if (duplicate)
        checkDuplicate(card, issue, out, row);
    else if (issue.isValid() && order.isValid() && order.daysTo(issue) > issueDays)
        add.field(QStringLiteral("VidDateEdit"), Severity::Error, Rule::IssueDeadline,
                  QStringLiteral("Дата выдачи %1 позже чем через %2 дней после приказа об отчислении от %3: "
                                 "документ выдают не позднее %4.")
                      .arg(issue.toString(dateForm))
                      .arg(issueDays)
                      .arg(order.toString(dateForm), order.addDays(issueDays).toString(dateForm)));
    const int graduation = m_context.graduationYear > 0 ? m_context.graduationYear
                           : issue.isValid()            ? issue.year()
                                                        : 0;
    bool entryOk = false;
    const int entry = value(QStringLiteral("UzInYear")).trimmed().toInt(&entryOk);
    if (entryOk && entry > 1900 && graduation > 0 && entry > graduation)
        add.field(QStringLiteral("UzInYear"), Severity::Error, Rule::EntryYear,
                  QStringLiteral("Год поступления %1 позже года окончания %2.").arg(entry).arg(graduation));

    // List rows without a mark or a volume, where the layout prints the list.
    using CardKeys::ListId;
    for (ListId id : {ListId::Disc, ListId::FacDisc, ListId::Kurs, ListId::Pract, ListId::Gos}) {
        const CardKeys::CardList &list = CardKeys::cardList(id);
        const QString countKey = QString::fromLatin1(list.countKey);
        if (!printed.prints(countKey))
            continue;
        const int count = value(countKey).toInt();
        for (int r = 1; r <= count; ++r) {
            const QString name = value(CardKeys::cellKey(list, r, 1)).simplified();
            if (name.isEmpty())
                continue;
            bool ok = false;
            const int code = value(CardKeys::cellKey(list, r, CardKeys::markColumn(id))).trimmed().toInt(&ok);
            if (!ok || code < CardKeys::firstMarkCode || code > CardKeys::lastMarkCode)
                add.listRow(countKey, r, Severity::Error, Rule::NoMark, QStringLiteral("Нет оценки у «%1».").arg(name));
            auto needs = [&](const QString &printedKey, int column, const QString &what) {
                if (printed.prints(printedKey) && !isPositiveNumber(value(CardKeys::cellKey(list, r, column))))
                    add.listRow(countKey, r, Severity::Error, Rule::NoVolume,
                                QStringLiteral("Не указан%1 у «%2».").arg(what, name));
            };
            if (id == ListId::Disc || id == ListId::FacDisc) {
                needs(PrintedFields::hours(countKey), 3, QStringLiteral("о число часов"));
                needs(PrintedFields::credits(countKey), 2, QStringLiteral("ы зачётные единицы"));
            } else if (id == ListId::Pract) {
                needs(PrintedFields::credits(countKey), 2, QStringLiteral("ы зачётные единицы"));
                needs(PrintedFields::duration(countKey), 3, QStringLiteral("а продолжительность"));
            }
        }
    }

    // Programme totals and the length of the state final attestation, in the unit the
    // document prints them in (the 2023 supplement counts academic hours).
    const bool totalInHours = printed.prints(PrintedFields::hours(QStringLiteral("AllProgrammEdit")));
    const bool attestationInHours = printed.prints(PrintedFields::hours(QStringLiteral("SrokGosEdit")));
    auto captionOf = [&](const QString &key) {
        if (key == QLatin1String("AllProgrammEdit") && totalInHours)
            return CardKeys::hoursCaption(key);
        if (key == QLatin1String("SrokGosEdit") && attestationInHours)
            return CardKeys::hoursCaption(key);
        return FieldCaptions::caption(key);
    };
    for (const auto &[key, unit] :
         {std::pair{QStringLiteral("AllProgrammEdit"), totalInHours ? QStringLiteral("час.") : QStringLiteral("недель")},
          std::pair{QStringLiteral("AllProgrammAudEdit"), QStringLiteral("час.")}}) {
        if (!printed.prints(key))
            continue;
        const QString v = value(key).trimmed();
        if (!cardNumber(v))
            add.fieldAs(key, captionOf(key), Severity::Error, v.isEmpty() ? Rule::NoTotal : Rule::NotANumber,
                        v.isEmpty() ? QStringLiteral("Объём не указан: напечатается пустое место перед «%1».").arg(unit)
                                    : QStringLiteral("«%1» — не число.").arg(v));
        else if (!(*cardNumber(v) > 0))
            add.fieldAs(key, captionOf(key), Severity::Error, Rule::NoTotal,
                        QStringLiteral("Объём равен нулю: напечатается «%1 %2».").arg(v, unit));
    }
    if (printed.prints(QStringLiteral("AllProgrammEdit")) && printed.prints(QStringLiteral("AllProgrammAudEdit"))) {
        const std::optional<double> total = cardNumber(value(QStringLiteral("AllProgrammEdit")));
        const std::optional<double> classroom = cardNumber(value(QStringLiteral("AllProgrammAudEdit")));
        // Weeks and hours do not compare; the 2023 documents give both in hours.
        if (totalInHours && total && classroom && *total > 0 && *classroom > *total)
            add.fieldAs(QStringLiteral("AllProgrammAudEdit"), captionOf(QStringLiteral("AllProgrammAudEdit")),
                        Severity::Error, Rule::TotalsDisagree,
                        QStringLiteral("Аудиторных часов %1 больше, чем всего часов программы %2.")
                            .arg(value(QStringLiteral("AllProgrammAudEdit")).trimmed(),
                                 value(QStringLiteral("AllProgrammEdit")).trimmed()));
    }
    if (printed.prints(QStringLiteral("SrokGosEdit"))) {
        const QString key = QStringLiteral("SrokGosEdit");
        const QString v = value(key).trimmed();
        const std::optional<double> length = cardNumber(v);
        const QString unitWords = attestationInHours ? QStringLiteral("«час.»") : QStringLiteral("«недель»");
        if (v.isEmpty())
            add.fieldAs(key, captionOf(key), Severity::Error, Rule::NoTotal,
                        QStringLiteral("Длительность не указана, а документ её печатает."));
        else if (!length)
            add.fieldAs(key, captionOf(key), Severity::Error, Rule::NotANumber,
                        QStringLiteral("«%1» — не число: напечатается пустое место. Укажите одно число, слово "
                                       "%2 документ допишет сам.")
                            .arg(v, unitWords));
        else if (!(*length > 0))
            add.fieldAs(key, captionOf(key), Severity::Error, Rule::NoTotal,
                        QStringLiteral("Длительность равна нулю."));
    }
    // Practices in weeks in a document that counts academic hours.
    if ((totalInHours || attestationInHours) && m_context.practiceUnits == 0 &&
        printed.prints(PrintedFields::duration(QStringLiteral("PractCount"))) &&
        value(QStringLiteral("PractCount")).toInt() > 0)
        add.listRow(QStringLiteral("PractCount"), 0, Severity::Error, Rule::Units,
                    QStringLiteral("Продолжительность практик указана в неделях (свойства журнала: «Единицы "
                                   "измерения длительности практики»), а документ указывает объём в академических "
                                   "часах: выберите «Часы» и укажите часы практик."));
    // The speciality is printed with its code.
    if (printed.prints(QStringLiteral("SpecKodEdit"))) {
        const QString code = value(QStringLiteral("SpecKodEdit")).trimmed();
        if (code.isEmpty() || QString(code).remove(QLatin1Char('0')).isEmpty())
            add.field(QStringLiteral("SpecKodEdit"), Severity::Error, Rule::EmptyField,
                      QStringLiteral("Код специальности не указан, а документ печатает код и наименование "
                                     "специальности."));
    }

    // Marks chosen by their position in the journal's mark list.
    // Told in the words printing would use for the same fault.
    struct MarkField {
        QString key;
        bool noneAllowed;
        QString words;
    };
    for (const auto &[key, noneAllowed, words] :
         {MarkField{QStringLiteral("VKRBallEdit"), false, QStringLiteral("оценка выпускной работы")},
          MarkField{QStringLiteral("GAKBallEdit"), true,
                    QStringLiteral("оценка междисциплинарного государственного экзамена")}}) {
        if (!printed.prints(key))
            continue;
        const QString v = value(key).trimmed();
        bool whole = false;
        const int position = v.toInt(&whole);
        if (noneAllowed && (v.isEmpty() || (whole && position < 0)))
            continue;       // no examination: nothing is printed
        if (!whole || position < 0)
            add.field(key, Severity::Error, Rule::MarkOutsideList, QStringLiteral("Не выбрана ") + words);
        else if (position >= m_context.marks.size() || m_context.marks.at(position).trimmed().isEmpty())
            add.field(key, Severity::Error, Rule::MarkOutsideList,
                      QStringLiteral("В списке оценок журнала нет оценки номер %1 (в нём %2).")
                          .arg(position)
                          .arg(m_context.marks.size()));
    }

    // The previous education: the document and its year.
    if (printed.prints(QStringLiteral("DocMemo")) && value(QStringLiteral("DocMemo")).simplified().isEmpty())
        add.field(QStringLiteral("DocMemo"), Severity::Error, Rule::PreviousEducation,
                  QStringLiteral("Документ о предыдущем образовании не указан: напечатается «, год»."));
    if (printed.prints(QStringLiteral("DYearEdit"))) {
        const QString v = value(QStringLiteral("DYearEdit")).trimmed();
        bool whole = false;
        const int year = v.toInt(&whole);
        if (!whole || year <= 1900)
            add.field(QStringLiteral("DYearEdit"), Severity::Error, Rule::PreviousEducation,
                      v.isEmpty() || (whole && year == 0)
                          ? QStringLiteral("Год документа о предыдущем образовании не указан.")
                          : QStringLiteral("Год документа о предыдущем образовании «%1» не может быть верным.").arg(v));
        else if (graduation > 0 && year > graduation)
            add.field(QStringLiteral("DYearEdit"), Severity::Error, Rule::PreviousEducation,
                      QStringLiteral("Год документа о предыдущем образовании %1 позже года окончания %2.")
                          .arg(year)
                          .arg(graduation));
    }

    // Honours.
    const HonoursRule::Verdict honours = HonoursRule::judge(card, m_context.marks);
    const bool ticked = value(QStringLiteral("ExcellentCB")).trimmed() == QLatin1String("1");
    if (ticked && !honours.allowed && honours.hasMarks)
        add.field(QStringLiteral("ExcellentCB"), Severity::Error, Rule::HonoursNotAllowed,
                  QStringLiteral("Отмечено «С отличием», но оценки этого не позволяют: %1.").arg(honours.reason));
    else if (!ticked && honours.allowed)
        add.field(QStringLiteral("ExcellentCB"), Severity::Warning, Rule::HonoursDeserved,
                  QStringLiteral("Оценки позволяют выдать документ с отличием, а «С отличием» не отмечено."));

    // Spelling of printed texts.
    auto spell = [&](const QString &text, auto &&report) {
        const QStringList words = mixedWords(text);
        if (!words.isEmpty())
            report(QStringLiteral("Латинские буквы в русском слове: %1.")
                       .arg([&] {
                           QStringList parts;
                           for (const QString &w : words)
                               parts << QStringLiteral("«%1» (%2)").arg(w, latinLettersOf(w));
                           return parts.join(QStringLiteral(", "));
                       }()));
    };
    for (const QString &key : wordFields) {
        if (printed.prints(key))
            spell(value(key), [&](const QString &t) { add.field(key, Severity::Error, Rule::LatinLetters, t); });
    }
    for (ListId id : {ListId::Disc, ListId::FacDisc, ListId::Kurs, ListId::Pract, ListId::Gos}) {
        const CardKeys::CardList &list = CardKeys::cardList(id);
        const QString countKey = QString::fromLatin1(list.countKey);
        if (!printed.prints(countKey))
            continue;
        const int count = value(countKey).toInt();
        for (int r = 1; r <= count; ++r)
            spell(value(CardKeys::cellKey(list, r, 1)),
                  [&](const QString &t) { add.listRow(countKey, r, Severity::Error, Rule::LatinLetters, t); });
    }
    for (const QString &key : nameFields) {
        const QString v = value(key);
        if (!printed.prints(key) || v.trimmed().isEmpty())
            continue;
        if (v.contains(QStringLiteral("  ")))
            add.field(key, Severity::Error, Rule::Blanks, QStringLiteral("Два пробела подряд: «%1».").arg(v));
        else if (v.front().isSpace())
            add.field(key, Severity::Warning, Rule::Blanks, QStringLiteral("Пробел в начале: «%1».").arg(v));
        else if (v.back().isSpace())
            add.field(key, Severity::Warning, Rule::Blanks, QStringLiteral("Пробел в конце: «%1».").arg(v));
    }

    // The sex against the patronymic.
    const QString sex = value(QStringLiteral("SexBox")).trimmed();
    const PatronymicSex bySex = patronymicSex(value(QStringLiteral("FIOEdit")));
    if ((sex == QStringLiteral("М") && bySex == PatronymicSex::Female) ||
        (sex == QStringLiteral("Ж") && bySex == PatronymicSex::Male))
        add.field(QStringLiteral("SexBox"), Severity::Error, Rule::SexPatronymic,
                  QStringLiteral("Пол «%1», а отчество %2: проверьте пол и дательный падеж.")
                      .arg(sex, bySex == PatronymicSex::Female ? QStringLiteral("женское") : QStringLiteral("мужское")));
    return out;
}
