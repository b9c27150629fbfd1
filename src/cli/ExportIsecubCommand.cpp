// gradix-cli export-isecub JOURNAL OUT [--template FILE.dtmpl]: the export to the outside
// information system: every card as one line of name=value entries.
#include "cli/ExchangeCommandSupport.h"
#include "cli/ExportCommandEnd.h"

#include "cards/JournalMarkLists.h"
#include "exchange/IsecubExport.h"
#include "journal/JournalStore.h"

int runExportIsecub(const QStringList &args, CliIo &io)
{
    using namespace ExchangeCommandSupport;
    const CliOptions o = CliOptions::parse(args, {"--template"}, {});
    if (!o.error.isEmpty() || o.positional.size() != 2) {
        io.err << "Использование: gradix-cli export-isecub ЖУРНАЛ ФАЙЛ.csv [--template ШАБЛОН.dtmpl]\n";
        return 2;
    }
    Session session(io);
    if (!session.openForReading(o.positional.at(0)))
        return 1;
    const std::optional<TSettings> templ = session.journalTemplate(o.value("--template"));
    if (!templ)
        return 1;
    JournalMarkLists marks;
    marks.LoadJournalMarkLists(*templ);
    return finishExport(IsecubExport::ExportToIni(session.journal().workQuery(), session.listOrder(), marks,
                                                  o.positional.at(1)),
                        io);
}
