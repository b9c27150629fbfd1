#pragma once

#include "exchange/ExportResult.h"

#include <QList>
#include <QStringList>

#include <functional>

class ExchangeProgress;
class ExportDetailsSource;
class TGradixZQuery;

// The graduates of a journal as export lines of the one-field layout (45 values, the
// full name in value 4), in the order of `selectStatement` (the main list's).
namespace GraduateExportRows {

inline constexpr int fieldCount = 45;
inline constexpr int fioField = 3; // index of the full name

// Header of the last sixteen values.
QString headerLine();
// Names of the 45 values in dBase files (at most ten characters each).
const QStringList &dbaseFieldNames();
// Indexes of the values that hold dates.
bool isDateField(int index);

// Walks the graduates, asking `details` for each; an empty result with `abandoned` set
// means the user stopped. Raises JournalError when the journal cannot be read.
QList<QStringList> collect(TGradixZQuery &query, const QString &selectStatement, ExportDetailsSource &details,
                           ExchangeProgress *progress, bool &abandoned);

// The export of the graduates into `fileName` (given `extension` when it has none):
// collects the rows and hands them to `write`, which answers an error text (empty when
// written). Nothing is written when the journal fails or the user stops.
// `write` adds to `changes` the values it had to change.
using RowsWriter =
    std::function<QString(const QString &fileName, const QList<QStringList> &rows, QStringList &changes)>;
ExportResult exportRows(TGradixZQuery &query, const QString &selectStatement, const QString &fileName,
                        const QString &extension, ExportDetailsSource &details, ExchangeProgress *progress,
                        const RowsWriter &write);

// A value made fit for a ";"-separated line: ";" becomes ",", each line break a blank.
QString lineSafe(const QString &value);
// The note on a value the export changed: "«Иванов Иван», SCHOOL: «a;b» записано как «a,b»".
QString changeNote(const QStringList &row, int field, const QString &before, const QString &after);

// Surname, first name and patronymic: text before the first blank, between the first and
// the second, and the rest; parts a name lacks are empty.
QStringList splitFullName(const QString &fio);

} // namespace GraduateExportRows
