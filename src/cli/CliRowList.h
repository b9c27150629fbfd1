#pragma once

#include <QList>
#include <QString>

// Lists of main-list rows on the command line: "1,3,5-7", counted from 1.
namespace CliRowList {

// The rows as 0-based numbers in list order, each once; false for a malformed or empty list.
bool parse(const QString &text, QList<int> &rows);

} // namespace CliRowList
