// gradix-cli import-csv JOURNAL FILE [--separate] [--header] [--keep-duplicates]
// [--template FILE.dtmpl]: imports a CSV file into a journal as the command "Импорт из
// файла CSV" does, then saves the journal. With --header the file's first line is a
// header: it is left out, and when it names the columns ("Фамилия;Имя;Дата рождения")
// they are read by those names. Graduates the journal already holds are listed and left
// out unless --keep-duplicates is given.
#include "cli/CliPrompter.h"
#include "cli/ExchangeImportEnd.h"

#include "cards/DeclensionAdapter.h"
#include "exchange/CsvColumns.h"
#include "exchange/CsvImporter.h"
#include "exchange/EditorCard.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTextFile.h"
#include "journal/JournalStore.h"

int runImportCsv(const QStringList &args, CliIo &io)
{
    using namespace ExchangeCommandSupport;
    const CliOptions o = CliOptions::parse(args, {"--template"}, {"--separate", "--header", "--keep-duplicates"});
    if (!o.error.isEmpty() || o.positional.size() != 2) {
        io.err << (o.error.isEmpty() ? QString() : o.error + '\n')
               << "Использование: gradix-cli import-csv ЖУРНАЛ ФАЙЛ.csv [--separate] [--header] [--keep-duplicates] "
                  "[--template ШАБЛОН.dtmpl]\n";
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
    const CsvLayout layout = o.flags.contains("--separate") ? CsvLayout::SeparateFields : CsvLayout::OneField;

    if (o.flags.contains("--header")) {
        QStringList lines;
        try {
            lines = ExchangeTextFile::readLines(o.positional.at(1));
        } catch (const ExchangeError &) {
            // the import itself names what is wrong with the file
        }
        const QStringList columns = CsvColumns::fromHeader(lines.value(0));
        if (CsvColumns::namesColumns(columns)) {
            if (!CsvColumns::namesGraduate(columns)) {
                io.err << "Заголовок файла не называет столбец с ФИО или фамилией.\nЖурнал не сохранён.\n";
                return 1;
            }
            importer.setColumns(columns);
            // Said only where the names read the file otherwise than the positions would.
            const QStringList positional = CsvColumns::positional(layout).mid(0, columns.size());
            const bool asPositions = columns == positional;
            QStringList read;
            for (int i = 0; i < columns.size(); ++i)
                if (!columns.at(i).isEmpty())
                    read << QStringLiteral("%1 «%2»").arg(i + 1).arg(CsvColumns::caption(columns.at(i)));
            if (!asPositions)
                io.out << "Столбцы по заголовку: " << read.join(QStringLiteral(", ")) << '\n';
            if (const QStringList ignored = CsvColumns::ignoredColumns(lines.value(0), columns); !ignored.isEmpty())
                io.out << "Не импортируются столбцы: " << ignored.join(QStringLiteral(", ")) << '\n';
        }
    }
    const bool keep = o.flags.contains("--keep-duplicates");
    importer.setDuplicateRule([&](const QList<ImportDuplicate> &duplicates) {
        io.out << (keep ? "Уже есть в журнале, импортируются повторно:\n"
                        : "Уже есть в журнале, пропущены (--keep-duplicates импортирует их):\n")
               << ImportDuplicates::listText(duplicates, QStringLiteral("строка")) << '\n';
        return keep ? DuplicateChoice::Import : DuplicateChoice::Skip;
    });
    const ImportResult r = importer.ImportCsv(
        o.positional.at(1), layout, nullptr,
        o.flags.contains("--header") ? CsvImporter::FirstLine::Header : CsvImporter::FirstLine::Graduate);
    return finishImport(session, r, io);
}
