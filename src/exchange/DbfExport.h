#pragma once

#include "exchange/ExportResult.h"

#include <QList>
#include <QStringList>

class ExchangeProgress;
class ExportDetailsSource;
class TGradixZQuery;

// Export of the journal's graduates to a dBase III file (".dbf", shapelib) with the values
// of the one-field CSV layout: character fields in Windows-1251 (the header's language
// driver mark says so), the four dates as date fields. The structure is fixed (the same
// fields, widths and types in every file), as a register appending into its own table
// expects. The file is built beside the target and replaces it only when complete; a
// read-only target is refused.
class DbfExport {
public:
    // dBase keeps at most 254 bytes in a character field.
    static constexpr int maxFieldWidth = 254;
    // Width of each of the 45 fields (dates 8).
    static const QList<int> &fieldWidths();

    // Writes rows of the one-field layout; returns the error text, empty on success. A
    // value cut to its field's width, or a date field's text that is no date (left
    // blank), is added to `changes`.
    static QString writeFile(const QString &fileName, const QList<QStringList> &rows, QStringList &changes);

    static ExportResult Export2Dbf(TGradixZQuery &query, const QString &selectStatement, const QString &fileName,
                                   ExportDetailsSource &details, ExchangeProgress *progress = nullptr);
};
