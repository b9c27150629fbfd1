// gradix-cli import-isecub JOURNAL FILE: imports a file of the outside information system
// ("ISECUB" in its first line) as the command "Импорт из ИС ЭКУБ" does, then saves.
#include "cli/CliPrompter.h"
#include "cli/ExchangeImportEnd.h"

#include "cards/DeclensionAdapter.h"
#include "exchange/IsecubImport.h"
#include "journal/JournalStore.h"

int runImportIsecub(const QStringList &args, CliIo &io)
{
    using namespace ExchangeCommandSupport;
    const CliOptions o = CliOptions::parse(args, {}, {});
    if (!o.error.isEmpty() || o.positional.size() != 2) {
        io.err << "Использование: gradix-cli import-isecub ЖУРНАЛ ФАЙЛ\n";
        return 2;
    }
    Session session(io);
    if (!session.open(o.positional.at(0)))
        return 1;
    CliPrompter prompter(io.err);
    DeclensionAdapter declension(prompter);
    IsecubImport importer(session.journal().workQuery(), declension);
    return finishImport(session, importer.importFile(o.positional.at(1)), io);
}
