/*
 * Walks the graduates in register book order and reports each number that is absent, repeated,
 * unreadable or out of sequence. A first pass counts how often each number is used, and the second
 * compares each number with the one before it, or with the book's line while there is none before.
 */
#include "print_check/RegisterBookCheck.h"

#include "cards/FieldCaptions.h"
#include "printing/RegisterBookOrder.h"

#include <QHash>

namespace RegisterBookCheck {

PrintFindings find(const QList<Graduate> &graduates, int firstLine)
{
    const QString key = QStringLiteral("DiplomRegNumEdit");
    PrintFindings out;
    auto add = [&](const Graduate &g, const QString &text) {
        PrintFinding f;
        f.row = g.row;
        f.graduate = g.fullName.simplified();
        f.fieldKey = key;
        f.field = FieldCaptions::caption(key);
        f.severity = PrintFinding::Severity::Error;
        f.rule = PrintFinding::Rule::RegisterOrder;
        f.text = text;
        out.append(f);
    };

    QStringList numbers;
    QHash<QString, int> uses;
    for (const Graduate &g : graduates) {
        // Blank numbers are kept here too, so that the positions order() returns are also indexes
        // into `graduates`.
        numbers << g.registrationNumber;
        // Trimmed and upper-cased, so numbers that differ only in case or edge blanks count as
        // one; the lookup below must fold them the same way.
        if (!g.registrationNumber.trimmed().isEmpty())
            ++uses[g.registrationNumber.trimmed().toUpper()];
    }
    const QList<int> order = RegisterBookOrder::order(numbers);
    std::optional<qint64> previous;
    for (int i = 0; i < order.size(); ++i) {
        const Graduate &g = graduates.at(order.at(i));
        // The line advances for every graduate, even one whose number is skipped below. Widening
        // before the addition keeps it from overflowing int.
        const qint64 line = qint64(firstLine) + i;
        const QString written = g.registrationNumber.trimmed();
        if (written.isEmpty()) {
            add(g, QStringLiteral("Нет регистрационного номера: строка %1 книги регистрации останется без номера.")
                       .arg(line));
            continue;
        }
        // Each holder of a repeated number gets a finding, and `previous` stays as it was: with 5,
        // 6, 6, 7 both sixes are reported, and then 7, because 6 is still expected after 5.
        if (uses.value(written.toUpper()) > 1) {
            add(g, QStringLiteral("Регистрационный номер «%1» стоит не у одного выпускника: строки книги и номера "
                                  "не совпадут.")
                       .arg(written));
            continue;
        }
        const std::optional<qint64> number = RegisterBookOrder::lineNumber(written);
        if (!number) {
            add(g, QStringLiteral("В регистрационном номере «%1» нет числа: его не с чем сравнить с номером "
                                  "строки %2 книги регистрации.")
                       .arg(written)
                       .arg(line));
            continue;
        }
        const qint64 expected = previous ? *previous + 1 : line;
        if (*number != expected) {
            add(g, previous ? QStringLiteral("Регистрационный номер %1 идёт не подряд после %2: в книге регистрации "
                                             "он стоит в строке %3.")
                                  .arg(*number)
                                  .arg(*previous)
                                  .arg(line)
                            : QStringLiteral("Книга регистрации начинается со строки %1 (свойства журнала: начальный "
                                             "номер строки), а первый регистрационный номер — %2.")
                                  .arg(line)
                                  .arg(*number));
        }
        previous = *number;
    }
    return out;
}

} // namespace RegisterBookCheck
