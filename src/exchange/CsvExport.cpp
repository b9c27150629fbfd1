/*
 * Turns graduate rows into the text of a CSV file and hands the bytes to an atomic file write.
 * ExportCsv leaves fetching the rows and asking for details to GraduateExportRows::exportRows and
 * supplies just the last step, a callback that calls fileBytes for the chosen layout. Rows arrive
 * with the full name in one field.
 */
#include "exchange/CsvExport.h"

#include "core/Windows1251.h"
#include "exchange/ExportFile.h"
#include "exchange/GraduateExportRows.h"
#include "exchange/SpreadsheetText.h"
#include "journal/JournalError.h"

QByteArray CsvExport::fileBytes(const QList<QStringList> &rows, CsvLayout layout, QStringList *changes)
{
    QString text = GraduateExportRows::headerLine() + QStringLiteral("\r\n");
    for (QStringList row : rows) {
        // The row as it came, because row itself is overwritten field by field below while
        // changeNote still needs the original values.
        const QStringList stored = row;
        for (int f = 0; f < row.size(); ++f) {
            const QString safe = SpreadsheetText::asText(GraduateExportRows::lineSafe(row.at(f)));
            if (safe == row.at(f))
                continue;
            if (changes)
                changes->append(GraduateExportRows::changeNote(stored, f, row.at(f), safe));
            row[f] = safe;
        }
        // The name is split only after the values are made safe, so the field numbers given to
        // changeNote are those of the one-field layout. One field is replaced and two are
        // inserted, so 45 values become 47.
        if (layout == CsvLayout::SeparateFields) {
            const QStringList parts = GraduateExportRows::splitFullName(row.at(GraduateExportRows::fioField));
            row.replace(GraduateExportRows::fioField, parts.at(0));
            row.insert(GraduateExportRows::fioField + 1, parts.at(1));
            row.insert(GraduateExportRows::fioField + 2, parts.at(2));
        }
        for (const QString &value : row)
            text += value + u';';
        text += QStringLiteral("\r\n");
    }
    return Windows1251::encode(text);
}

ExportResult CsvExport::ExportCsv(TGradixZQuery &query, const QString &selectStatement, const QString &fileName,
                                  CsvLayout layout, ExportDetailsSource &details, ExchangeProgress *progress)
{
    return GraduateExportRows::exportRows(query, selectStatement, fileName, QStringLiteral(".csv"), details, progress,
                                          [layout](const QString &file, const QList<QStringList> &rows,
                                                   QStringList &changes) {
                                              return ExportFile::writeAtomically(file,
                                                                                 fileBytes(rows, layout, &changes));
                                          });
}
