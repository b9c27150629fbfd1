// gradix-cli export-dbf JOURNAL OUT [--index X] [--degree Магистр|Бакалавр] [--okso X]
// [--protocol X]: the dBase III export of the program (the values of the one-field CSV
// layout), with the export details given once for all graduates.
#include "cli/ExchangeCommandSupport.h"
#include "cli/ExportCommandEnd.h"

#include "exchange/DbfExport.h"
#include "exchange/ExportDetails.h"
#include "journal/JournalStore.h"

int runExportDbf(const QStringList &args, CliIo &io)
{
    using namespace ExchangeCommandSupport;
    const CliOptions o = CliOptions::parse(args, {"--index", "--degree", "--okso", "--protocol"}, {});
    ExportDetails details;
    QString error;
    if (!o.error.isEmpty() || o.positional.size() != 2 || !exportDetails(o, details, error)) {
        io.err << (o.error + error).trimmed() << "\nИспользование: gradix-cli export-dbf ЖУРНАЛ ФАЙЛ.dbf "
                  "[--index ИНДЕКС] [--degree Магистр|Бакалавр] [--okso КОД] [--protocol НОМЕР]\n";
        return 2;
    }
    Session session(io);
    if (!session.openForReading(o.positional.at(0)))
        return 1;
    FixedExportDetails source(details);
    return finishExport(
        DbfExport::Export2Dbf(session.journal().workQuery(), session.listOrder(), o.positional.at(1), source), io);
}
