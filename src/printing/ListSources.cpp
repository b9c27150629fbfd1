#include "printing/ListSources.h"

#include "core/TSettings.h"
#include "journal/JournalProperties.h"
#include "printing/LoadedCard.h"
#include "printing/PrintNumbers.h"
#include "printing/RussianWording.h"
#include "report/Report.h"

using PrintNumbers::decimalNumber;
using PrintNumbers::wholeNumber;

namespace {

struct SourceInfo {
    const char *name;
    const char *countKey;
    const char *prefix;
    QStringList fields;
};

const SourceInfo &info(ListSources::Source source)
{
    static const QStringList disciplineFields{"Название_дисциплины", "Часов_всего", "Часов_аудиторных", "Оценка",
                                              "Зачетные_единицы"};
    static const SourceInfo table[] = {
        {"Дисциплины", "DiscCount", "Disc", disciplineFields},
        {"Факультативные_Дисциплины", "FacDiscCount", "FacDisc", disciplineFields},
        {"Курсовые", "KursCount", "Kurs", {"Наименование", "Оценка", "Всего"}},
        {"Госэкзамены", "GosCount", "Gos",
         {"Наименование", "Оценка", "Всего", "Общая_трудоемкость", "Общая_длительность"}},
        {"Практика", "PractCount", "Pract",
         {"Наименование", "Оценка", "Всего", "Зачетные_единицы", "Продолжительность", "Ед_измерения",
          "Общая_трудоемкость", "Ед_измерения_всего", "Общая_продолжительность"}},
        {"Примечания", "PrimCount", "Prim", {"Наименование", "Всего"}},
        {"Экзамены_ГИА", "GosCount", "Gos", {"Наименование", "Оценка", "Всего", "Объем_часов"}},
    };
    return table[source];
}

} // namespace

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

void ListSources::prior(Source source)
{
    if (m_cursors[source] != 1)
        --m_cursors[source];
}

int ListSources::count(Source source) const
{
    const int n = wholeNumber(m_card.value(QString::fromLatin1(info(source).countKey))).value_or(0);
    if (source != AttestationExams)
        return n;
    // A list whose first entry has no name counts as empty.
    const int listed = n > 0 && !cell(Examinations, 1, 1).isEmpty() ? n : 0;
    return listed + (hasOwnExam() ? 1 : 0);
}

bool ListSources::hasOwnExam() const
{
    return !m_card.value(QStringLiteral("GakMemo")).simplified().isEmpty();
}

QString ListSources::cell(Source source, int row, int column) const
{
    return m_card.value(QStringLiteral("%1_%2_%3").arg(QString::fromLatin1(info(source).prefix)).arg(row).arg(column));
}

void ListSources::checkEOF(Source source, bool &eof) const
{
    const int n = count(source);
    // A list whose first entry has no name counts as empty.
    const bool empty = n <= 0 || (source != AttestationExams && cell(source, 1, 1).isEmpty());
    if (empty || m_cursors[source] > n)
        eof = true;
}

QVariant ListSources::markOfCode(const QString &codeText) const
{
    if (const auto code = wholeNumber(codeText)) {
        if (const auto mark = PrintNumbers::markTextOfCode(m_marks, *code))
            return *mark;
    }
    return 0;
}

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
            value = cell(source, i, 1);
        else if (field == QStringLiteral("Оценка"))
            value = markOfCode(cell(source, i, 2));
        else if (field == QStringLiteral("Всего"))
            value = count(source);
        else if (source == Examinations && field == QStringLiteral("Общая_трудоемкость"))
            value = wholeNumber(m_card.value(QStringLiteral("ZEGosEdit"))).value_or(0);
        else if (source == Examinations && field == QStringLiteral("Общая_длительность")) {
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
            value = cell(source, i, 1);
        else if (field == QStringLiteral("Всего"))
            value = count(source);
        return;
    case SourceCount:
        return;
    }
}

void ListSources::attestationValue(int i, const QString &field, QVariant &value) const
{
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
        const int row = hasOwnExam() ? i - 1 : i;
        if (field == QStringLiteral("Наименование"))
            value = cell(Examinations, row, 1);
        else if (field == QStringLiteral("Оценка"))
            value = markOfCode(cell(Examinations, row, 2));
    }
}

void ListSources::disciplineValue(Source source, int i, const QString &field, QVariant &value) const
{
    if (field == QStringLiteral("Название_дисциплины_номер")) {
        value = QStringLiteral("%1. %2").arg(i).arg(cell(source, i, 1));
    } else if (field == QStringLiteral("Название_дисциплины")) {
        value = cell(source, i, 1);
    } else if (field == QStringLiteral("Зачетные_единицы")) {
        if (const auto credits = decimalNumber(cell(source, i, 2)))
            value = *credits;
    } else if (field == QStringLiteral("Часов_всего")) {
        value = wholeNumber(cell(source, i, 3)).value_or(0);
    } else if (field == QStringLiteral("Часов_аудиторных")) {
        value = wholeNumber(cell(source, i, 4)).value_or(0);
    } else if (field == QStringLiteral("Оценка")) {
        const auto code = wholeNumber(cell(source, i, 5));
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
    auto unitWord = [&](const std::optional<double> &quantity) -> QVariant {
        if (!quantity || !unitKind)
            return QString();
        return RussianWording::UnitWord(*unitKind, float(*quantity));
    };
    // Sums over every entry of the list; none when one entry is not a number.
    auto sum = [&](int column, bool whole) -> std::optional<double> {
        double total = 0;
        for (int row = 1; row <= count(source); ++row) {
            const QString text = cell(source, row, column);
            const auto v = whole ? std::optional<double>(wholeNumber(text)) : decimalNumber(text);
            if (!v)
                return std::nullopt;
            total += *v;
        }
        return total;
    };

    if (field == QStringLiteral("Наименование"))
        value = cell(source, i, 1);
    else if (field == QStringLiteral("Зачетные_единицы"))
        value = wholeNumber(cell(source, i, 2)).value_or(0);
    else if (field == QStringLiteral("Продолжительность"))
        value = decimalNumber(cell(source, i, 3)).value_or(0);
    else if (field == QStringLiteral("Ед_измерения"))
        value = unitWord(decimalNumber(cell(source, i, 3)));
    else if (field == QStringLiteral("Общая_трудоемкость"))
        value = sum(2, true).value_or(0);
    else if (field == QStringLiteral("Общая_продолжительность"))
        value = sum(3, false).value_or(0);
    else if (field == QStringLiteral("Ед_измерения_всего"))
        value = unitWord(sum(3, false));
    else if (field == QStringLiteral("Оценка"))
        value = markOfCode(cell(source, i, 4));
    else if (field == QStringLiteral("Всего"))
        value = count(source);
}
