/*
 * Writes the card lists of the graduates as lines of name=value entries in Windows-1251.
 * ExportToIni collects the ids in list order and gives exportCards a loader that fetches a card by
 * position; exportCards turns each card into bytes with lineOf. All bytes are gathered in memory
 * and reach the disk in one step at the end, so a stop or a journal error leaves no file behind.
 */
#include "exchange/IsecubExport.h"

#include "cards/CardStore.h"
#include "core/Windows1251.h"
#include "exchange/EditorCard.h"
#include "exchange/ExchangeProgress.h"
#include "exchange/ExportFile.h"
#include "exchange/GraduateExportRows.h"
#include "journal/JournalError.h"
#include "journal/RecordWriter.h"
#include "journal/TGradixZQuery.h"

QByteArray IsecubExport::lineOf(const TSettings &card, QStringList *changes)
{
    QString line;
    for (int i = 0; i < card.count(); ++i) {
        const QString entry = card.line(i);
        const qsizetype eq = entry.indexOf(u'=');
        // The split is at the first "=", so a value may contain further ones. An entry without "="
        // is cleaned as a value in full: "A=x;y" becomes "A=x,y;" and "x;y" becomes "x,y;".
        const QString value = eq < 0 ? entry : entry.mid(eq + 1);
        const QString safe = GraduateExportRows::lineSafe(value);
        if (safe != value && changes)
            changes->append(QStringLiteral("«%1», %2: «%3» записано как «%4»")
                                .arg(card.GetValue(QStringLiteral("FIOEdit")), eq < 0 ? QString() : entry.left(eq),
                                     value.left(60), safe.left(60)));
        line += (eq < 0 ? safe : entry.left(eq + 1) + safe) + u';';
    }
    return Windows1251::encode(line);
}

ExportResult IsecubExport::exportCards(int count, const CardLoader &loadCard, const QString &fileName,
                                       ExchangeProgress *progress)
{
    ExportResult result;
    result.fileName = ExportFile::withDefaultExtension(fileName, QStringLiteral(".csv"));
    QByteArray bytes;
    if (progress)
        progress->start(QStringLiteral("Экспорт в ИС ЭКУБ"), count);
    try {
        for (int i = 0; i < count; ++i) {
            if (progress && !progress->advance(i)) {
                result.abandoned = true;
                break;
            }
            // Positions given to the loader start from 1, while the progress counts from 0.
            bytes += lineOf(loadCard(i + 1), &result.changes) + "\r\n";
        }
    } catch (const JournalError &e) {
        result.error = e.text();
    }
    if (progress)
        progress->finish();
    // The writer is not reached after a stop or an error, and graduates stays 0.
    if (result.abandoned || !result.error.isEmpty())
        return result;
    result.graduates = count;
    result.error = ExportFile::writeAtomically(result.fileName, bytes);
    if (!result.error.isEmpty())
        result.changes.clear();
    return result;
}

ExportResult IsecubExport::ExportToIni(TGradixZQuery &query, const QString &selectStatement,
                                       const JournalMarkLists &markLists, const QString &fileName,
                                       ExchangeProgress *progress)
{
    // The ids are read to the end and the query closed before any card is loaded, because the
    // store works on that same query.
    QStringList ids;
    try {
        for (query.open(selectStatement); !query.eof(); query.next())
            ids << query.text(QStringLiteral("id"));
        query.close();
    } catch (const JournalError &e) {
        ExportResult result;
        result.fileName = ExportFile::withDefaultExtension(fileName, QStringLiteral(".csv"));
        result.error = e.text();
        return result;
    }
    const TSettings fieldTypeMap = RecordWriter::readFieldTypeMap();
    const CardStore store(query, fieldTypeMap);
    // The loader refers to local variables, which is sound because exportCards calls it only
    // before returning.
    return exportCards(int(ids.size()), [&](int position) {
        return EditorCard::inEditorOrder(store.LoadCard(ids.at(position - 1)), markLists);
    }, fileName, progress);
}
