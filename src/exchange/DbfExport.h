#pragma once

#include "exchange/ExportResult.h"

#include <QList>
#include <QStringList>

class ExchangeProgress;
class ExportDetailsSource;
class TGradixZQuery;

// Export of the journal's graduates to a dBase III file (".dbf", shapelib) with the values
// of the one-field CSV layout: character fields in Windows-1251 (the header's language
// driver mark says so), the four dates as date fields. The file is built beside the
// target and replaces it only when complete.
class DbfExport {
public:
    // dBase keeps at most 254 bytes in a character field; longer values are cut there.
    static constexpr int maxFieldWidth = 254;

    // Writes rows of the one-field layout; returns the error text, empty on success.
    static QString writeFile(const QString &fileName, const QList<QStringList> &rows);

    static ExportResult Export2Dbf(TGradixZQuery &query, const QString &selectStatement, const QString &fileName,
                                   ExportDetailsSource &details, ExchangeProgress *progress = nullptr);
};
