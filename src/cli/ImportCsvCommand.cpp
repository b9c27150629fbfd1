// gradix-cli import-csv JOURNAL FILE [--separate] [--header] [--template FILE.dtmpl]: imports
// a CSV file into a journal as the command "Импорт из файла CSV" does, then saves the journal.
// With --header the file's first line is a header and is left out.
#include "cli/CliPrompter.h"
#include "cli/ExchangeImportEnd.h"

#include "cards/DeclensionAdapter.h"
#include "exchange/CsvImporter.h"
#include "exchange/EditorCard.h"
#include "journal/JournalFile.h"

int runImportCsv(const QStringList &args, CliIo &io)
{
    using namespace ExchangeCommandSupport;
    const CliOptions o = CliOptions::parse(args, {"--template"}, {"--separate", "--header"});
    if (!o.error.isEmpty() || o.positional.size() != 2) {
        io.err << (o.error.isEmpty() ? QString() : o.error + '\n')
               << "Использование: gradix-cli import-csv ЖУРНАЛ ФАЙЛ.csv [--separate] [--header] [--template ШАБЛОН.dtmpl]\n";
        return 2;
    }
    Session session(io);
    if (!session.open(o.positional.at(0)))
        return 1;
    const std::optional<TSettings> templ = session.journalTemplate(o.value("--template"));
    if (!templ) {
        io.err << "Журнал не сохранён.\n";
        return 1;
    }
    CliPrompter prompter(io.err);
    DeclensionAdapter declension(prompter);
    CsvImporter importer(session.journal().workQuery(), declension, [&] { return EditorCard::fromTemplate(*templ); });
    const ImportResult r = importer.ImportCsv(
        o.positional.at(1), o.flags.contains("--separate") ? CsvLayout::SeparateFields : CsvLayout::OneField, nullptr,
        o.flags.contains("--header") ? CsvImporter::FirstLine::Header : CsvImporter::FirstLine::Graduate);
    return finishImport(session, r, io);
}
