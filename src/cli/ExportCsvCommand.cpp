// gradix-cli export-csv JOURNAL OUT [--separate] [--index X] [--degree Магистр|Бакалавр]
// [--okso X] [--protocol X]: the CSV export of the program, with the export details given
// once for all graduates.
#include "cli/ExchangeCommandSupport.h"
#include "cli/ExportCommandEnd.h"

#include "exchange/CsvExport.h"
#include "exchange/ExportDetails.h"
#include "journal/JournalStore.h"

int runExportCsv(const QStringList &args, CliIo &io)
{
    using namespace ExchangeCommandSupport;
    const CliOptions o = CliOptions::parse(args, {"--index", "--degree", "--okso", "--protocol"}, {"--separate"});
    ExportDetails details;
    QString error;
    if (!o.error.isEmpty() || o.positional.size() != 2 || !exportDetails(o, details, error)) {
        io.err << (o.error + error).trimmed() << "\nИспользование: gradix-cli export-csv ЖУРНАЛ ФАЙЛ.csv [--separate] "
                  "[--index ИНДЕКС] [--degree Магистр|Бакалавр] [--okso КОД] [--protocol НОМЕР]\n";
        return 2;
    }
    Session session(io);
    if (!session.openForReading(o.positional.at(0)))
        return 1;
    FixedExportDetails source(details);
    return finishExport(CsvExport::ExportCsv(session.journal().workQuery(), session.listOrder(), o.positional.at(1),
                                             o.flags.contains("--separate") ? CsvLayout::SeparateFields
                                                                            : CsvLayout::OneField,
                                             source),
                        io);
}
