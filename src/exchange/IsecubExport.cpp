#include "exchange/IsecubExport.h"

#include "core/Windows1251.h"
#include "exchange/ExchangeProgress.h"
#include "exchange/ExportFile.h"
#include "journal/JournalError.h"

QByteArray IsecubExport::lineOf(const TSettings &card)
{
    QString line;
    for (int i = 0; i < card.count(); ++i)
        line += card.line(i) + u';';
    return Windows1251::encode(line);
}

ExportResult IsecubExport::exportCards(int count, const CardLoader &loadCard, const QString &fileName,
                                       ExchangeProgress *progress)
{
    ExportResult result;
    result.fileName = ExportFile::withExtension(fileName, QStringLiteral(".csv"));
    QByteArray bytes;
    if (progress)
        progress->start(QStringLiteral("Экспорт в ИС ЭКУБ"), count);
    try {
        for (int i = 0; i < count; ++i) {
            if (progress && !progress->advance(i)) {
                result.abandoned = true;
                break;
            }
            bytes += lineOf(loadCard(i + 1)) + "\r\n";
        }
    } catch (const JournalError &e) {
        result.error = e.text();
    }
    if (progress)
        progress->finish();
    if (result.abandoned || !result.error.isEmpty())
        return result;
    result.graduates = count;
    result.error = ExportFile::writeAtomically(result.fileName, bytes);
    return result;
}
