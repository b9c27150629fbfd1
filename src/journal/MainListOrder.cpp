/*
 * Turns a header click or a saved sort value into one of five fixed column names and builds the
 * list's query from it, and formats stored dates for display.
 */
#include "journal/MainListOrder.h"

#include "core/JournalDate.h"

#include <QDate>
#include <QStringList>

namespace {
const QStringList &sortNames()
{
    static const QStringList names{"FIO", "Birth_date", "diplom_sn", "diplom_regnum", "vid_date"};
    return names;
}
} // namespace

QString MainListOrder::sortValueForColumn(int column)
{
    // Headers count from 1: column 2 gives "Birth_date", while 0 and 6 give an empty string.
    if (column < 1 || column > sortNames().size())
        return {};
    return sortNames().at(column - 1);
}

QString MainListOrder::orderColumn(const QString &sortValue)
{
    for (const QString &name : sortNames())
        if (name.compare(sortValue, Qt::CaseInsensitive) == 0)
            return name;
    return {};
}

QString MainListOrder::selectStatement(const QString &sortValue)
{
    const QString column = orderColumn(sortValue);
    QString sql = QStringLiteral("select * from students");
    if (!column.isEmpty())
        sql += QStringLiteral(" order by ") + column;
    return sql;
}

QString MainListOrder::displayDate(const QString &stored)
{
    const QDate date = JournalDate::read(stored);
    // Text that doesn't read as a date is shown unchanged.
    return date.isValid() ? JournalDate::toCard(date) : stored;
}
