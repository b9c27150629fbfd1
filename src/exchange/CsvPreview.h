#pragma once

#include "exchange/CsvLayout.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the CSV import shows before it writes anything: the file's first lines
// split into fields, each column with its meaning, and whether the first line
// looks like a header
// ("ФИО;Пол;...") rather than a graduate.
namespace CsvPreview {

// Lines shown in the preview.
constexpr int shownLines = 12;

// The meaning of each field of a line, in the office's words ("Фамилия", "Пол
// (М или Ж)").
QStringList columnMeanings(CsvLayout layout);

// The first `count` lines split into fields.
QList<QStringList> rows(const QStringList &lines, int count = shownLines);

// True when the first line is a header: one of its fields is a column's name
// (in Russian or as the file's field code), or its sex field is no sex letter
// while the next line's is.
bool looksLikeHeader(const QStringList &lines, CsvLayout layout);

} // namespace CsvPreview
