/*
 * Presents the loaded card's lists to the report engine as row-by-row datasets. The constructor
 * makes one UserDataSet per source and binds its events to the handlers here. The engine moves a
 * cursor with first, next and prior, asks checkEOF whether it has passed the end, and fetches
 * fields through getValue, which builds cell keys from the list's prefix, the row and the cell
 * number. Nothing is cached, so values follow whatever card is loaded, but first() has to run
 * again to bring a cursor back to row 1.
 */
#include "printing/ListSources.h"

#include "core/TSettings.h"
#include "journal/CardListTables.h"
#include "journal/JournalProperties.h"
#include "printing/LoadedCard.h"
#include "printing/PrintNumbers.h"
#include "printing/RussianWording.h"
#include "report/Report.h"

using PrintNumbers::decimalNumber;
using PrintNumbers::wholeNumber;

namespace {

using CardListTables::ListId;
using CardListTables::nameCell;

// The name and fields are what a layout sees; list selects the card list that supplies the cells.
struct SourceInfo {
    const char *name;
    ListId list;
    QStringList fields;
};

const SourceInfo &info(ListSources::Source source)
{
    static const QStringList disciplineFields{"Название_дисциплины", "Часов_всего", "Часов_аудиторных", "Оценка",
                                              "Зачетные_единицы"};
    // Indexed by the Source value, so the entries must stay in the order of the enum, and
    // SourceCount must not be passed. The last entry shares ListId::Gos with the fourth: both read
    // the same cells under different names.
    static const SourceInfo table[] = {
        {"Дисциплины", ListId::Disc, disciplineFields},
        {"Факультативные_Дисциплины", ListId::FacDisc, disciplineFields},
        {"Курсовые", ListId::Kurs, {"Наименование", "Оценка", "Всего"}},
        {"Госэкзамены", ListId::Gos,
         {"Наименование", "Оценка", "Всего", "Общая_трудоемкость", "Общая_длительность"}},
        {"Практика", ListId::Pract,
         {"Наименование", "Оценка", "Всего", "Зачетные_единицы", "Продолжительность", "Ед_измерения",
          "Общая_трудоемкость", "Ед_измерения_всего", "Общая_продолжительность"}},
        {"Примечания", ListId::Prim, {"Наименование", "Всего"}},
        {"Экзамены_ГИА", ListId::Gos, {"Наименование", "Оценка", "Всего", "Объем_часов"}},
    };
    return table[source];
}

} // namespace

// The card, properties and marks are held by reference and must outlive the object. The handlers
// capture this, so it must also stay at one address while the datasets are in use.
ListSources::ListSources(const LoadedCard &card, const TSettings &journalProperties, const QStringList &marks)
    : m_card(card), m_properties(journalProperties), m_marks(marks)
{
    for (int s = 0; s < SourceCount; ++s) {
        const Source source = Source(s);
        auto set = std::make_unique<UserDataSet>(QString::fromUtf8(info(source).name), info(source).fields);
        set->onFirst = [this, source] { first(source); };
        set->onNext = [this, source] { next(source); };
        set->onPrior = [this, source] { prior(source); };
        set->onCheckEOF = [this, source](bool &eof) { checkEOF(source, eof); };
        set->onGetValue = [this, source](const QString &field, QVariant &value) { getValue(source, field, value); };
        m_sets[s] = std::move(set);
    }
}

// The report receives plain pointers while m_sets keeps ownership, hence removeFrom() has to run
// before this object goes.
void ListSources::addTo(Report &report)
{
    for (auto &set : m_sets)
        report.addDataSet(set.get());
}

void ListSources::removeFrom(Report &report)
{
    for (auto &set : m_sets)
        report.removeDataSet(set.get());
}

// Stops at row 1, so stepping back never leaves the list at its start.
void ListSources::prior(Source source)
{
    if (m_cursors[source] != 1)
        --m_cursors[source];
}

// A count that is missing or not a number is taken as 0. For the attestation, 3 listed
// examinations plus the card's own give 4; if the first listed one has no name, only the card's
// own remains and the result is 1.
int ListSources::count(Source source) const
{
    const int n = wholeNumber(m_card.value(QString::fromLatin1(CardListTables::of(info(source).list).countKey))).value_or(0);
    if (source != AttestationExams)
        return n;
    // A list whose first entry has no name counts as empty.
    const int listed = n > 0 && !cell(Examinations, 1, nameCell).isEmpty() ? n : 0;
    return listed + (hasOwnExam() ? 1 : 0);
}

// simplified() strips white space, so a memo of blanks or line breaks alone names no examination.
bool ListSources::hasOwnExam() const
{
    return !m_card.value(QStringLiteral("GakMemo")).simplified().isEmpty();
}

// Row 2, cell 3 is read from the key made of the prefix followed by "_2_3". Rows count from 1.
QString ListSources::cell(Source source, int row, int cellNumber) const
{
    const char *prefix = CardListTables::of(info(source).list).prefix;
    return m_card.value(QStringLiteral("%1_%2_%3").arg(QLatin1String(prefix)).arg(row).arg(cellNumber));
}

QString ListSources::cell(Source source, int row, const char *column) const
{
    return cell(source, row, CardListTables::of(info(source).list).cellOf(column));
}

// Only ever sets eof to true; otherwise the caller's value stands. With 3 entries the cursor may
// be 1 to 3, and 4 is the end.
void ListSources::checkEOF(Source source, bool &eof) const
{
    const int n = count(source);
    // A list whose first entry has no name counts as empty.
    const bool empty = n <= 0 || (source != AttestationExams && cell(source, 1, nameCell).isEmpty());
    if (empty || m_cursors[source] > n)
        eof = true;
}

// Falls back to the number 0, not to empty text, when the code is no number or has no mark in the
// list.
QVariant ListSources::markOfCode(const QString &codeText) const
{
    if (const auto code = wholeNumber(codeText)) {
        if (const auto mark = PrintNumbers::markTextOfCode(m_marks, *code))
            return *mark;
    }
    return 0;
}

// A field that no branch knows leaves value as it came in. The total fields give the count of the
// whole list, whichever row the cursor is on.
void ListSources::getValue(Source source, const QString &field, QVariant &value) const
{
    const int i = m_cursors[source];
    switch (source) {
    case Disciplines:
    case OptionalDisciplines:
        disciplineValue(source, i, field, value);
        return;
    case Practices:
        practiceValue(i, field, value);
        return;
    case CourseWorks:
    case Examinations:
        if (field == QStringLiteral("Наименование"))
            value = cell(source, i, nameCell);
        else if (field == QStringLiteral("Оценка"))
            value = markOfCode(cell(source, i, "ball"));
        else if (field == QStringLiteral("Всего"))
            value = count(source);
        else if (source == Examinations && field == QStringLiteral("Общая_трудоемкость"))
            value = wholeNumber(m_card.value(QStringLiteral("ZEGosEdit"))).value_or(0);
        else if (source == Examinations && field == QStringLiteral("Общая_длительность")) {
            // The duration is printed as it was typed, and the parsed number serves only to pick
            // the unit word. Text that is not a number gives an empty string.
            const QString srok = m_card.value(QStringLiteral("SrokGosEdit"));
            const auto weeks = decimalNumber(srok);
            value = weeks ? srok + QLatin1Char(' ') + RussianWording::UnitWord(0, float(*weeks)) : QString();
        }
        return;
    case AttestationExams:
        attestationValue(i, field, value);
        return;
    case Notes:
        if (field == QStringLiteral("Наименование"))
            value = cell(source, i, nameCell);
        else if (field == QStringLiteral("Всего"))
            value = count(source);
        return;
    case SourceCount:
        return;
    }
}

void ListSources::attestationValue(int i, const QString &field, QVariant &value) const
{
    // The total and the volume belong to the attestation as a whole, so they are answered before
    // the row is looked at.
    if (field == QStringLiteral("Всего")) {
        value = count(AttestationExams);
    } else if (field == QStringLiteral("Объем_часов")) {
        // The attestation's volume as the 2023 supplement gives it, in academic hours.
        value = decimalNumber(m_card.value(QStringLiteral("SrokGosEdit"))).value_or(0);
    } else if (hasOwnExam() && i == 1) {
        if (field == QStringLiteral("Наименование")) {
            value = m_card.value(QStringLiteral("GakMemo")).simplified();
        } else if (field == QStringLiteral("Оценка")) {
            // Chosen by its position in the mark list; nothing chosen prints nothing.
            const auto position = wholeNumber(m_card.value(QStringLiteral("GAKBallEdit")));
            const auto mark = position ? PrintNumbers::markTextAt(m_marks, *position) : std::nullopt;
            value = mark ? QVariant(*mark) : QVariant(QString());
        }
    } else {
        // The card's own examination takes row 1 and pushes the list down: cursor 3 then reads
        // list row 2, but list row 3 when there is none.
        const int row = hasOwnExam() ? i - 1 : i;
        if (field == QStringLiteral("Наименование"))
            value = cell(Examinations, row, nameCell);
        else if (field == QStringLiteral("Оценка"))
            value = markOfCode(cell(Examinations, row, "ball"));
    }
}

void ListSources::disciplineValue(Source source, int i, const QString &field, QVariant &value) const
{
    if (field == QStringLiteral("Название_дисциплины_номер")) {
        value = QStringLiteral("%1. %2").arg(i).arg(cell(source, i, nameCell));
    } else if (field == QStringLiteral("Название_дисциплины")) {
        value = cell(source, i, nameCell);
    } else if (field == QStringLiteral("Зачетные_единицы")) {
        // Credits that are not a number leave value untouched, whereas the hours below become 0.
        if (const auto credits = decimalNumber(cell(source, i, "zach_edinitsy_f")))
            value = *credits;
    } else if (field == QStringLiteral("Часов_всего")) {
        value = wholeNumber(cell(source, i, "time_all")).value_or(0);
    } else if (field == QStringLiteral("Часов_аудиторных")) {
        value = wholeNumber(cell(source, i, "time_aud")).value_or(0);
    } else if (field == QStringLiteral("Оценка")) {
        // A missing code or one above 9 gives 0, and a code of 2 or less gives empty text. Codes 3
        // to 9 are looked up, so 5 yields its mark text, or 0 if the list has none.
        const auto code = wholeNumber(cell(source, i, "ball"));
        if (!code || *code > 9)
            value = 0;
        else if (*code <= 2)
            value = QString();
        else
            value = markOfCode(QString::number(*code));
    }
}

void ListSources::practiceValue(int i, const QString &field, QVariant &value) const
{
    const Source source = Practices;
    const auto unitKind = wholeNumber(m_properties.GetValue(QString::fromLatin1(JournalProperties::practUnits)));
    // The word needs both the quantity and the journal's unit kind; if either is not a number the
    // result is empty text.
    auto unitWord = [&](const std::optional<double> &quantity) -> QVariant {
        if (!quantity || !unitKind)
            return QString();
        return RussianWording::UnitWord(*unitKind, float(*quantity));
    };
    // Sums over every entry of the list; none when one entry is not a number.
    auto sum = [&](const char *column, bool whole) -> std::optional<double> {
        double total = 0;
        // Entries "2" and "3" give 5, but "2" and "x" give no sum at all, which prints as 0 in the
        // totals and as an empty unit word. An empty list does have a sum, 0.
        for (int row = 1; row <= count(source); ++row) {
            const QString text = cell(source, row, column);
            const auto v = whole ? std::optional<double>(wholeNumber(text)) : decimalNumber(text);
            if (!v)
                return std::nullopt;
            total += *v;
        }
        return total;
    };

    // The unit word of a row follows that row's duration and the unit word of the total follows
    // the sum: rows of 2 and 3.5 ask for the words for 2, 3.5 and 5.5.
    if (field == QStringLiteral("Наименование"))
        value = cell(source, i, nameCell);
    else if (field == QStringLiteral("Зачетные_единицы"))
        value = wholeNumber(cell(source, i, "long")).value_or(0);
    else if (field == QStringLiteral("Продолжительность"))
        value = decimalNumber(cell(source, i, "long_time_f")).value_or(0);
    else if (field == QStringLiteral("Ед_измерения"))
        value = unitWord(decimalNumber(cell(source, i, "long_time_f")));
    else if (field == QStringLiteral("Общая_трудоемкость"))
        value = sum("long", true).value_or(0);
    else if (field == QStringLiteral("Общая_продолжительность"))
        value = sum("long_time_f", false).value_or(0);
    else if (field == QStringLiteral("Ед_измерения_всего"))
        value = unitWord(sum("long_time_f", false));
    else if (field == QStringLiteral("Оценка"))
        value = markOfCode(cell(source, i, "ball"));
    else if (field == QStringLiteral("Всего"))
        value = count(source);
}
