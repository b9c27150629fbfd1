#pragma once

#include <QString>

// The order of the main list, kept in the journal property `sort`.
class MainListOrder
{
public:
    // The `sort` value a click on header `column` stores; empty for database order.
    static QString sortValueForColumn(int column);
    // The column of `students` the list is ordered by, or empty for database order.
    // Only the five known names count (any letter case); the returned text is one of
    // our own constants, so it can go into SQL text safely.
    static QString orderColumn(const QString &sortValue);
    // The statement that reads the graduates in list order.
    static QString selectStatement(const QString &sortValue);
    // A stored date ("yyyy-mm-dd", maybe with a time part) as the list shows it.
    static QString displayDate(const QString &stored);
};
