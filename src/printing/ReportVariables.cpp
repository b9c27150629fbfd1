/*
 * Answers the report engine's request for a named variable. frxReport1GetValue() calls valueOf(),
 * which brings the loaded card to the current record and then asks the row, property, card,
 * numbered and list lookups in turn; the first valid QVariant wins. An invalid one means that the
 * lookup does not know the name, while an empty string is a real answer that prints nothing. A
 * lookup that cannot work out its value throws PrintValueError, which becomes a message naming the
 * graduate and the field, is recorded in m_problems and goes to the error sink or the prompter.
 */
#include "printing/ReportVariables.h"

#include "cards/DativeDictionary.h"
#include "core/JournalDate.h"
#include "core/Prompter.h"
#include "core/TSettings.h"
#include "journal/CardListTables.h"
#include "journal/JournalProperties.h"
#include "printing/LoadedCard.h"
#include "printing/PrintNumbers.h"
#include "printing/PrintValueError.h"
#include "printing/QrCodeText.h"
#include "printing/RussianWording.h"
#include "printing/StudentDataSets.h"
#include "printing/StudentsRowSource.h"

#include <QDate>
#include <QScopeGuard>

using namespace RussianWording;
using PrintNumbers::requireWhole;

namespace {

const QChar CR(13);

QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// A date column: a date, or text in the journal's "yyyy-mm-dd" or the windows' form.
QDate requireDate(const QVariant &v)
{
    const QDate d = JournalDate::readValue(v);
    const QString s = text(v).trimmed();
    // Blank text sets `missing`, so the user reads "не заполнена дата выдачи" and not "«» не
    // является датой".
    if (!d.isValid())
        throw PrintValueError{QStringLiteral("«%1» не является датой").arg(s), s.isEmpty()};
    return d;
}

// Row values as stored; NULL becomes empty text.
QVariant stored(const QVariant &v)
{
    // An invalid QVariant would tell valueOf() that the name is unknown here and send it on to the
    // next lookup.
    return v.isValid() ? v : QVariant(QString());
}

using CardListTables::ListId;

// The count key of a card list, and the key of one of its cells.
QString countKey(ListId id)
{
    return QString::fromLatin1(CardListTables::of(id).countKey);
}
QString cellKey(ListId id, int row, int cell)
{
    // Row 2, cell 1 gives the list's prefix followed by "_2_1".
    return QStringLiteral("%1_%2_%3").arg(QLatin1String(CardListTables::of(id).prefix)).arg(row).arg(cell);
}
using CardListTables::nameCell;

// What a variable prints, in the office's words, and the card field the user mends.
struct PrintedValue {
    QString cardKey;
    QString words;       // "оценка выпускной работы"
    QString missing;     // "не выбрана оценка выпускной работы", "не заполнена дата выдачи"
};

// Finds the wording for a variable: exact names first, then the first prefix that fits, so
// "Дата_выдачи_год" shares the entry of "Дата_выдачи". A name that fits nothing gets general
// words, no card key and no `missing` phrase.
PrintedValue printedValue(const QString &name)
{
    auto mark = [](const char *key, const QString &words) {
        return PrintedValue{QString::fromLatin1(key), words, QStringLiteral("не выбрана ") + words};
    };
    // The opening words are passed apart from the noun because they must agree with it: "не
    // заполнена дата", but "не заполнено число".
    auto field = [](const char *key, const char *missing, const QString &words) {
        return PrintedValue{QString::fromLatin1(key), words, QString::fromUtf8(missing) + QLatin1Char(' ') + words};
    };
    // The marks of a list: the user mends them in the list, named by its count key.
    auto marks = [&](ListId list, const QString &words) {
        return field(CardListTables::of(list).countKey, "не выбраны", words);
    };
    if (name == QStringLiteral("ВКР_оценка") || name == QLatin1String("vkr_mark"))
        return mark("VKRBallEdit", QStringLiteral("оценка выпускной работы"));
    if (name == QStringLiteral("ГАК_Оценка"))
        return mark("GAKBallEdit", QStringLiteral("оценка междисциплинарного государственного экзамена"));
    if (name == QStringLiteral("Вступительные_испытания"))
        return {QStringLiteral("VstIspEdit"), QStringLiteral("вступительные испытания"),
                QStringLiteral("не выбраны вступительные испытания")};
    // An empty key marks a value kept in the journal properties, where there is no card field to
    // point to. No prefix here begins another; a longer one added later has to stand before the
    // shorter one it extends.
    static const QList<std::pair<QString, PrintedValue>> prefixed{
        {QStringLiteral("Дата_выдачи"), field("VidDateEdit", "не заполнена", QStringLiteral("дата выдачи"))},
        {QStringLiteral("Дата_решения"), field("ReshDateEdit", "не заполнена", QStringLiteral("дата протокола ГАК"))},
        {QStringLiteral("Дата_рождения"), field("BirthDayEdit", "не заполнена", QStringLiteral("дата рождения"))},
        {QStringLiteral("Приложение_число_страниц"),
         field("PredDocStrEdit", "не заполнено", QStringLiteral("число страниц приложения"))},
        {QStringLiteral("общая_трудоемкость"),
         field("AllProgrammEdit", "не заполнена", QStringLiteral("общая трудоёмкость программы"))},
        {QStringLiteral("Пред_обр_год"),
         field("DYearEdit", "не заполнен", QStringLiteral("год документа о предыдущем образовании"))},
        {QStringLiteral("Завершил_в"), field("UzEndYear", "не заполнен", QStringLiteral("год завершения обучения"))},
        {QStringLiteral("Год_окончания"), field("", "не заполнен", QStringLiteral("год окончания в свойствах журнала"))},
        {QStringLiteral("first_line_number"),
         field("", "не заполнен", QStringLiteral("начальный номер строки книги регистрации в свойствах журнала"))},
        {QStringLiteral("kurs_"), marks(ListId::Kurs, QStringLiteral("оценки курсовых работ"))},
        {QStringLiteral("gos_"), marks(ListId::Gos, QStringLiteral("оценки госэкзаменов"))},
        {QStringLiteral("pract_"), marks(ListId::Pract, QStringLiteral("оценки практик"))},
    };
    for (const auto &[prefix, value] : prefixed)
        if (name.startsWith(prefix))
            return value;
    return {{}, QStringLiteral("значение [%1]").arg(name), {}};
}

QString capitalized(const QString &text)
{
    return text.isEmpty() ? text : text.at(0).toUpper() + text.mid(1);
}

// "Иванов Иван Иванович" gives "Иванов И. И."; a name of one word stays as it is.
QString shortName(const QString &fullName)
{
    const FullNameParts parts = SplitFullName(fullName);
    if (parts.surname.isEmpty())
        return fullName.simplified();
    QString name = parts.surname;
    // An empty part is skipped, so a surname and a first name alone give "Иванов И.".
    for (const QString &part : {parts.firstName, parts.patronymic})
        if (!part.isEmpty())
            name += QLatin1Char(' ') + part.at(0) + QLatin1Char('.');
    return name;
}

} // namespace

ReportVariables::ReportVariables(const Sources &sources, Prompter &prompter)
    : m_src(sources), m_prompter(prompter)
{
}

namespace {

// Which field, what is wrong with it: "не выбрана оценка выпускной работы".
QString problemWhat(const PrintedValue &printed, const PrintValueError &error)
{
    // The ready phrase serves only for a missing value whose variable has one. Otherwise the
    // field's words precede the error's own text, as in "Дата выдачи: «abc» не является датой".
    return error.missing && !printed.missing.isEmpty() ? printed.missing
                                                       : capitalized(printed.words) + QStringLiteral(": ") + error.text;
}

} // namespace

QString ReportVariables::problemText(const QString &name, const PrintValueError &error)
{
    return capitalized(problemWhat(printedValue(name), error));
}

void ReportVariables::tellError(const QString &name, const PrintValueError &error)
{
    // Told in the office's words: whose card, which field, what is wrong with it.
    const PrintedValue printed = printedValue(name);
    const QString what = problemWhat(printed, error);
    QString fullName = m_src.card.value(QStringLiteral("FIOEdit"));
    // The row's FIO column stands in when the card has no name; with neither, the message starts
    // with the fault itself.
    if (fullName.trimmed().isEmpty())
        fullName = text(m_src.students.value(QStringLiteral("FIO")));
    const QString graduate = shortName(fullName);
    const QString message = graduate.isEmpty() ? capitalized(what) : graduate + QStringLiteral(": ") + what;
    // The problem is recorded with its row and card key before it is told, so the list holds it
    // whichever way the message goes.
    m_problems.append({m_src.students.currentRow(), printed.cardKey, capitalized(what), message});
    if (m_errorSink)
        m_errorSink(message);
    else
        m_prompter.message(message);
}

void ReportVariables::frxReport1GetValue(const QString &name, QVariant &value)
{
    QVariant result;
    // A PrintValueError stops here: the fault is told and the variable prints as empty text, so
    // the engine can go on with the document.
    try {
        result = valueOf(name);
    } catch (const PrintValueError &e) {
        tellError(name, e);
        value = QString();
        return;
    }
    // A name that no lookup knows leaves `value` as the engine passed it.
    if (!result.isValid())
        return;
    // The QR code's text is worked out already, and a web address keeps its "_".
    if (name != QLatin1String("first_line_number") && name != QString::fromUtf8(QrCodeText::variableName) &&
        result.typeId() == QMetaType::QString) {
        // Other text prints with spaces for its underscores: "a_b" comes out as "a b".
        QString s = result.toString();
        result = s.replace(QLatin1Char('_'), QLatin1Char(' '));
    }
    value = result;
}

QVariant ReportVariables::valueOf(const QString &name)
{
    // This has to come before the lookups, because those that use the card read it directly. With
    // the record unchanged it costs one comparison.
    m_src.card.refresh();
    if (name == QString::fromUtf8(QrCodeText::variableName)) {
        // Expanding the text may ask for the variables it names, [QR_код] among them; the flag
        // turns that endless recursion into an error.
        if (m_expandingQrText)
            throw PrintValueError{QStringLiteral("текст QR-кода ссылается сам на себя")};
        const QString text = QrCodeText::of(m_src.settings);
        // With no expander handed in, the text goes out with its bracketed names unfilled.
        if (!m_expand)
            return text;
        m_expandingQrText = true;
        // The guard clears the flag on the way out even when the expansion throws; otherwise one
        // failure would make each later QR code look like a reference to itself.
        const auto done = qScopeGuard([this] { m_expandingQrText = false; });
        return m_expand(text);
    }
    // The order decides which lookup answers a name that two of them know. The search ends at the
    // first valid value, so the lookups after it do not run and cannot throw.
    for (auto part : {&ReportVariables::rowValue, &ReportVariables::propertyValue, &ReportVariables::cardValue,
                      &ReportVariables::numberedValue, &ReportVariables::listValue}) {
        const QVariant v = (this->*part)(name);
        if (v.isValid())
            return v;
    }
    return {};
}

QVariant ReportVariables::rowValue(const QString &name)
{
    auto col = [this](const char *column) { return m_src.students.value(QString::fromLatin1(column)); };
    static const QHash<QString, const char *> plain{
        {QStringLiteral("специальное_звание"), "kvalifi_level_text"},
        {QStringLiteral("Подготовки_кого"), "podgotovka"},
        {QStringLiteral("Приложение_число_страниц"), "doc_pred_page_num"},
        {QStringLiteral("Номер_документа_пред_образовании"), "dok_pred_num"},
        {QStringLiteral("Серия_документа_пред_образовании"), "dok_pred_seria"},
        {QStringLiteral("Номер_протокола"), "resh_num"},
        {QStringLiteral("Место_рождения"), "birthplace"},
    };
    // These columns print without being parsed, so the page count may be any text here, while its
    // "_прописью" form below demands a whole number.
    if (const auto it = plain.constFind(name); it != plain.constEnd())
        return stored(col(*it));

    if (name == QStringLiteral("Приложение_число_страниц_прописью"))
        return NumberInWords(requireWhole(col("doc_pred_page_num")));
    if (name == QStringLiteral("общая_трудоемкость_прогаммы_недель")) {
        const QString hours = text(col("AllProgrammHours"));
        // The number prints as it is stored and serves only to choose the unit word; text that is
        // no whole number throws, and nothing is printed.
        return hours + QLatin1Char(' ') + UnitWord(0, float(requireWhole(hours)));
    }
    if (name == QStringLiteral("Специальность_с_кодом")) {
        // "38.02.01 Экономика и бухгалтерский учет"; without a code (empty, or the column's
        // "0000000") the name alone.
        const QString code = text(col("spec_kod")).trimmed();
        const QString speciality = text(col("specialnost")).trimmed();
        // A code of zeros alone leaves nothing once they are removed, while "38.02.01" leaves
        // "38.2.1" and counts as a code.
        const bool noCode = code.isEmpty() || QString(code).remove(QLatin1Char('0')).isEmpty();
        // A speciality that already begins with its code does not get it a second time.
        return noCode || speciality.startsWith(code) ? speciality : code + QLatin1Char(' ') + speciality;
    }
    // Only the whole number 1 marks a duplicate. An empty or unreadable flag compares as unequal
    // and gives empty text, not an error.
    if (name == QStringLiteral("Дубликат"))
        return PrintNumbers::wholeNumber(col("diplom_dublikat")) == 1 ? QStringLiteral("ДУБЛИКАТ") : QString();
    // The column holds a position in the mark list, not a code: 0 names the first entry.
    if (name == QStringLiteral("ВКР_оценка"))
        return PrintNumbers::requireMarkAt(m_src.marks, col("diplom_mark"));
    // The year 1900 and the date 01.01.1900 are how a card says "none": nothing is printed.
    if (name == QStringLiteral("Пред_обр_год")) {
        const int year = requireWhole(col("dok_pred_year"));
        // Here 0 counts as none as well.
        return year == 0 || year == 1900 ? QString() : TwoDigits(year);
    }
    if (name == QStringLiteral("Завершил_в_кратко")) {
        const int year = requireWhole(col("zakonchil_god"));
        // The remainder passes only the last two digits on: 2026 gives 26.
        return year == 1900 ? QString() : TwoDigits(year % 100);
    }

    static const QHash<QString, const char *> dates{
        {QStringLiteral("Дата_выдачи"), "vid_date"},
        {QStringLiteral("Дата_решения"), "resh_date"},
        {QStringLiteral("Дата_рождения"), "birth_date"},
    };
    // The name splits into a date and a part: "Дата_выдачи_год" is the date "Дата_выдачи" and the
    // part "_год". None of the three keys begins another, so the hash's unordered walk cannot
    // change the answer.
    for (auto it = dates.constBegin(); it != dates.constEnd(); ++it) {
        if (!name.startsWith(it.key()))
            continue;
        const QString part = name.mid(it.key().size());
        // This test stands before requireDate(), so for the parts listed a column without a date
        // gives empty text and no message.
        if (StudentDataSet::holdsNoDate(QString::fromLatin1(it.value()), col(it.value())) &&
            (part.isEmpty() || part == QStringLiteral("_день") || part == QStringLiteral("_месяц") ||
             part == QStringLiteral("_год") || part == QStringLiteral("_год_кратко")))
            return QString();
        if (part.isEmpty())
            return DateInWords(requireDate(col(it.value())));
        if (part == QStringLiteral("_день"))
            return DayText(requireDate(col(it.value())));
        if (part == QStringLiteral("_месяц"))
            return MonthText(requireDate(col(it.value())));
        if (part == QStringLiteral("_год"))
            return YearText(requireDate(col(it.value())));
        if (part == QStringLiteral("_цифрами"))
            return JournalDate::toCard(requireDate(col(it.value())));
        // The short year is worked out for the other two dates; with a birth date filled in, the
        // name falls through to the invalid answer at the end.
        if (part == QStringLiteral("_год_кратко") && it.key() != QStringLiteral("Дата_рождения"))
            return ShortYearText(requireDate(col(it.value())));
    }
    return {};
}

QVariant ReportVariables::propertyValue(const QString &name)
{
    static const QHash<QString, const char *> plain{
        {QStringLiteral("vuz_full_name"), JournalProperties::uzName},
        {QStringLiteral("Учебное_заведение"), JournalProperties::uzName},
        {QStringLiteral("vuz_full_name_english"), JournalProperties::uzForeignName},
        {QStringLiteral("местоположение_уз"), JournalProperties::uzPlace},
        {QStringLiteral("ФИО_директора"), JournalProperties::fioDir},
        {QStringLiteral("ФИО_декана"), JournalProperties::fioDekan},
        {QStringLiteral("ФИО_председателя_ГАК"), JournalProperties::fioPredgak},
        {QStringLiteral("ФИО_секретаря"), JournalProperties::fioSekretar},
    };
    auto prop = [this](const char *key) { return m_src.journalProperties.GetValue(QString::fromLatin1(key)); };
    if (const auto it = plain.constFind(name); it != plain.constEnd())
        return prop(*it);
    // A year of 0 prints nothing, but an empty property is no whole number and is reported as
    // missing.
    if (name == QStringLiteral("Год_окончания")) {
        const int year = requireWhole(prop(JournalProperties::endYear));
        return year == 0 ? QString() : TwoDigits(year);
    }
    if (name == QStringLiteral("Год_окончания_кратко"))
        return TwoDigits(requireWhole(prop(JournalProperties::endYear)) % 100);
    // Answered as an int, so the engine receives a number and not text.
    if (name == QLatin1String("first_line_number"))
        return requireWhole(prop(JournalProperties::firstNumber));
    return {};
}

QVariant ReportVariables::cardValue(const QString &name)
{
    const LoadedCard &card = m_src.card;
    // The card answers with a QString, which makes a valid QVariant even when empty, so a blank
    // field still ends the search.
    if (name == QStringLiteral("Пол"))
        return card.value(QStringLiteral("SexBox"));
    static const QString nominative = QStringLiteral("_Именительный");
    const bool isNominative = name.endsWith(nominative);
    // Cutting the suffix off lets "Имя" and "Имя_Именительный" share one branch. With the suffix
    // the name is split as the card has it; without it the name first goes through the dictionary,
    // together with the card's DFIOEdit and SexBox values.
    const QString part = isNominative ? name.chopped(nominative.size()) : name;
    if (part == QStringLiteral("Фамилия") || part == QStringLiteral("Имя") || part == QStringLiteral("Отчество")) {
        const QString fio = card.value(QStringLiteral("FIOEdit"));
        const FullNameParts parts = SplitFullName(
            isNominative ? fio
                         : DativeDictionary::office().printed(fio, card.value(QStringLiteral("DFIOEdit")),
                                                              card.value(QStringLiteral("SexBox"))));
        if (part == QStringLiteral("Фамилия"))
            return parts.surname;
        return part == QStringLiteral("Имя") ? parts.firstName : parts.patronymic;
    }

    // A position in a list; nothing chosen is -1 (or no entry at all).
    auto chosen = [&](const char *key, const QStringList &list, bool emptyWhenNone) -> QVariant {
        const QString stored = card.value(QString::fromLatin1(key));
        const auto position = PrintNumbers::wholeNumber(stored);
        // With `emptyWhenNone` a blank or negative position prints nothing. Without it, as for
        // vkr_mark, the same input goes on to requireMarkAt() and is reported as a missing mark.
        if (emptyWhenNone && (stored.trimmed().isEmpty() || (position && *position < 0)))
            return QString();
        // The addresses are compared, not the contents: the mark list itself gets the stricter
        // rule, which also refuses an empty entry. A caller that passed a copy of the marks would
        // lose that rule.
        if (&list == &m_src.marks)
            return PrintNumbers::requireMarkAt(list, stored);
        if (!position)
            throw PrintValueError{QStringLiteral("«%1» не является целым числом").arg(stored)};
        if (const auto mark = PrintNumbers::markTextAt(list, *position))
            return *mark;
        if (*position < 0)
            throw PrintValueError{QStringLiteral("оценка не выбрана"), true};
        // Positions count from 0 and the message from 1, so position 4 is told as entry 5.
        throw PrintValueError{QStringLiteral("в списке нет записи номер %1").arg(*position + 1)};
    };
    if (name == QStringLiteral("ГАК_Оценка"))
        return chosen("GAKBallEdit", m_src.marks, true);
    if (name == QLatin1String("vkr_mark"))
        return chosen("VKRBallEdit", m_src.marks, false);
    if (name == QStringLiteral("Вступительные_испытания"))
        return chosen("VstIspEdit", m_src.entranceTests, true);
    return {};
}

QVariant ReportVariables::numberedValue(const QString &name)
{
    // The entry n of a list when n is a whole number from 1 to the list's count.
    auto entry = [this](const QString &number, ListId list, int cell) -> QVariant {
        const auto n = PrintNumbers::wholeNumber(number);
        const auto count = PrintNumbers::wholeNumber(m_src.card.value(countKey(list)));
        // A number outside the list is no error: on a card with 12 disciplines
        // "Дисциплина_назв_13" prints nothing, so a layout may hold more lines than the card
        // fills.
        if (!n || !count || *n < 1 || *n > *count)
            return QString();
        return m_src.card.value(cellKey(list, *n, cell));
    };
    // The number follows one character after the discipline names ("Дисциплина_назв_2"),
    // whatever that character is.
    static const QString notes = QStringLiteral("Доп_сведения_");
    static const QString discName = QStringLiteral("Дисциплина_назв");
    static const QString discMark = QStringLiteral("Дисциплина_оценка");
    // This prefix already ends in its underscore, so nothing more is skipped; the discipline names
    // below lose one further character before the number.
    if (name.startsWith(notes))
        return entry(name.mid(notes.size()), ListId::Prim, nameCell);
    if (name.startsWith(discName))
        return entry(name.mid(discName.size() + 1), ListId::Disc, nameCell);
    if (name.startsWith(discMark)) {
        const QVariant code = entry(name.mid(discMark.size() + 1), ListId::Disc, CardListTables::of(ListId::Disc).markCell());
        const auto c = PrintNumbers::wholeNumber(code);
        // A row outside the list comes back as empty text, which is no number, so it prints
        // nothing, just as a row without a mark does.
        if (!c)
            return QString();
        // A code outside the mark list gives empty text here, whereas the lists of listValue()
        // that go through requireRowMark() report it.
        return PrintNumbers::markTextOfCode(m_src.marks, *c).value_or(QString());
    }
    return {};
}

QVariant ReportVariables::listValue(const QString &name)
{
    const LoadedCard &card = m_src.card;
    if (name == QStringLiteral("Список_дисциплин")) {
        // A missing or unreadable count is taken as 0; the joined text is then empty but still a
        // valid answer.
        const int count = PrintNumbers::wholeNumber(card.value(countKey(ListId::Disc))).value_or(0);
        const int markCell = CardListTables::of(ListId::Disc).markCell();
        QStringList entries;
        for (int i = 1; i <= count; ++i) {
            // A code that cannot be read, or that names no mark, leaves the discipline in the list
            // without a mark and raises no error.
            const auto code = PrintNumbers::wholeNumber(card.value(cellKey(ListId::Disc, i, markCell)));
            const QString mark = code ? PrintNumbers::markTextOfCode(m_src.marks, *code).value_or(QString())
                                      : QString();
            entries << card.value(cellKey(ListId::Disc, i, nameCell)) + QLatin1Char(' ') + mark;
        }
        return entries.join(QStringLiteral(", "));
    }

    // Pairs a variable with its list, the character put after each entry and the setting that
    // moves the list to the reverse side. The "_stolb" names use a carriage return and the "_str"
    // names a space; both forms of a list share one setting.
    struct Target {
        const char *name;
        ListId list;
        QChar separator;
        const char *reverseKey;
    };
    static const Target targets[] = {
        {"kurs_stolb", ListId::Kurs, CR, "KursOborot"},       {"gos_stolb", ListId::Gos, CR, "GosOborot"},
        {"pract_stolb", ListId::Pract, CR, "PractOborot"},    {"kurs_str", ListId::Kurs, QLatin1Char(' '), "KursOborot"},
        {"gos_str", ListId::Gos, QLatin1Char(' '), "GosOborot"}, {"pract_str", ListId::Pract, QLatin1Char(' '), "PractOborot"},
    };
    for (const Target &t : targets) {
        if (name != QLatin1String(t.name))
            continue;
        // Only the exact text "1" puts the list on the reverse side.
        const bool onReverse = m_src.settings.GetValue(QString::fromLatin1(t.reverseKey)) == QLatin1String("1");
        const int markCell = CardListTables::of(t.list).markCell();
        const int count = PrintNumbers::wholeNumber(card.value(countKey(t.list))).value_or(0);
        QString value;
        // The rows are gone through even when the list is printed on the reverse side, so that a
        // faulty mark is still found. The first one ends the loop, which gives one message for the
        // list and not one for each row.
        try {
            for (int i = 1; i <= count; ++i) {
                const QString entry = card.value(cellKey(t.list, i, nameCell));
                const QString mark =
                    PrintNumbers::requireRowMark(m_src.marks, i, entry, card.value(cellKey(t.list, i, markCell)));
                // The separator follows the last entry too, so a list that is not empty ends with
                // it.
                value += entry + QStringLiteral(", ") + mark + t.separator;
            }
        } catch (const PrintValueError &e) {
            // A list printed on the reverse side still says so on the front.
            if (!onReverse)
                throw;
            // The fault is told here because no exception leaves the method in this case; a
            // rethrown one is told by frxReport1GetValue(). Either way it is told once.
            tellError(name, e);
        }
        // On the reverse side the gathered text is dropped: the loop has served only to check the
        // marks.
        return onReverse ? OnReverseSide : value;
    }
    return {};
}
