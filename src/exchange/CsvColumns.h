#pragma once

#include "exchange/CsvLayout.h"

#include <QList>
#include <QString>
#include <QStringList>

// What each column of a CSV file holds: a field code of the column map ("FIO", "F",
// "SEX", "BIRTH", ...) or nothing (the column is not imported). A file without a header
// is read by position (csvImportFieldNames); a header line that names its columns in
// the usual Russian words ("№;Фамилия;Имя;Отчество;Дата рождения;Пол;СНИЛС") is read by
// those names, whatever their order.
namespace CsvColumns {

struct Meaning {
    QString code;    // field of the column map; empty: not imported
    QString caption; // the office's words ("Фамилия", "Пол (М или Ж)")
};

// Every meaning a column can be given, "не импортируется" first.
const QList<Meaning> &meanings();
QString caption(const QString &code);

// The columns read by position.
QStringList positional(CsvLayout layout);

// The codes of a header line's fields by their names (case, spaces, dots, commas and
// "ё" ignored); empty for a field that names none. The second and later fields of the
// same meaning are not imported.
QStringList fromHeader(const QString &headerLine);
// True when some field of the header names a column that is imported.
bool namesColumns(const QStringList &codes);
// The header's fields whose column is not imported ("№", "Группа"), with their numbers
// from 1: "1 «№»".
QStringList ignoredColumns(const QString &headerLine, const QStringList &codes);

// Why `value` does not fit a column meaning `code` ("не похоже на пол (М или Ж)");
// empty when it fits or is blank.
QString misfit(const QString &code, const QString &value);

// The columns a line of `codes` needs to name a graduate: a full-name column, or a
// surname column; false when neither is there.
bool namesGraduate(const QStringList &codes);

// A key for remembering the meanings chosen for files of one layout: the header's
// names when the first line is a header, else the import's layout and the number of
// fields.
QString layoutKey(const QString &firstLine, bool header, CsvLayout layout);

// Meanings joined for a settings value ("F,I,O,,SEX") and back.
QString toText(const QStringList &codes);
QStringList fromText(const QString &text);

} // namespace CsvColumns
