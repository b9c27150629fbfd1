#pragma once

#include "exchange/CsvLayout.h"
#include "exchange/ExportResult.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

class ExchangeProgress;
class ExportDetailsSource;
class TGradixZQuery;

// Export of the journal's graduates to a CSV file for the outside register: a header line,
// then one line per graduate (45 values, or 47 with the name in three), every value
// followed by ";", every line by CR LF, in Windows-1251. A ";" in a value becomes "," and
// a line break a blank, so no value shifts or splits its line; such values are listed.
class CsvExport {
public:
    // The file's bytes for graduate rows of the one-field layout; the values changed to
    // fit the line are added to `changes`.
    static QByteArray fileBytes(const QList<QStringList> &rows, CsvLayout layout, QStringList *changes = nullptr);

    // Writes the graduates of `selectStatement` to `fileName` (its extension made ".csv").
    // Abandoning in the details dialog, or an error, writes nothing.
    static ExportResult ExportCsv(TGradixZQuery &query, const QString &selectStatement, const QString &fileName,
                                  CsvLayout layout, ExportDetailsSource &details,
                                  ExchangeProgress *progress = nullptr);
};
