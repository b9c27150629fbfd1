// gradix-cli import-xls JOURNAL BOOK [--first-row N] [--column "CAPTION=N" ...]
// [--template FILE.dtmpl]: imports a workbook (.xls, .xlsx, or ";"-separated text) as the
// window "Импорт из Excel" does; CAPTION is a field of "import.ini" or a discipline of the
// template, N its spreadsheet column (1 is A). Then saves the journal.
#include "cli/CliPrompter.h"
#include "cli/ExchangeImportEnd.h"

#include "cards/DeclensionAdapter.h"

#include "exchange/ExcelImport.h"
#include "exchange/ExchangeError.h"
#include "exchange/TExcel.h"
#include "journal/JournalStore.h"

int runImportXls(const QStringList &args, CliIo &io)
{
    using namespace ExchangeCommandSupport;
    const CliOptions o =
        CliOptions::parse(args, {"--first-row", "--column", "--template", "--header-row"}, {"--keep-duplicates"});
    if (!o.error.isEmpty() || o.positional.size() != 2) {
        io.err << (o.error.isEmpty() ? QString() : o.error + '\n')
               << "Использование: gradix-cli import-xls ЖУРНАЛ КНИГА [--first-row N] [--column \"ПОЛЕ=N\" ...] "
                  "[--header-row N] [--template ШАБЛОН.dtmpl] [--keep-duplicates]\n";
        return 2;
    }
    bool ok = true;
    const int firstRow = o.values.contains("--first-row") ? o.value("--first-row").toInt(&ok) : 1;
    if (!ok || firstRow < 1 || firstRow > 65535) {
        io.err << "Первая строка для импорта должна быть числом от 1 до 65535.\n";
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
    ExcelImport import(ExcelImport::readFieldList(), *templ);
    CliPrompter prompter(io.err);
    DeclensionAdapter declension(prompter);
    import.setDeclension(&declension);
    const bool keep = o.flags.contains("--keep-duplicates");
    import.setDuplicateRule([&](const QList<ImportDuplicate> &duplicates) {
        io.out << (keep ? "Уже есть в журнале, импортируются повторно:\n"
                        : "Уже есть в журнале, пропущены (--keep-duplicates импортирует их):\n")
               << ImportDuplicates::listText(duplicates, QStringLiteral("строка")) << '\n';
        return keep ? DuplicateChoice::Import : DuplicateChoice::Skip;
    });

    QList<std::optional<int>> columns(import.rowCaptions().size());
    // A header row names the columns: every field and discipline it names takes its
    // column; --column says where the header is silent or wrong.
    if (o.values.contains("--header-row")) {
        const int headerRow = o.value("--header-row").toInt(&ok);
        if (!ok || headerRow < 1 || headerRow > 65535) {
            io.err << "Строка заголовков должна быть числом от 1 до 65535.\n";
            return 2;
        }
        TExcel header;
        header.setFileName(o.positional.at(1));
        try {
            header.OpenBook();
            columns = import.columnsFromHeader(header, headerRow);
            header.CloseBook();
        } catch (const ExchangeError &e) {
            io.err << e.text() << "\nЖурнал не сохранён.\n";
            return 1;
        }
        QStringList named;
        for (int i = 0; i < columns.size(); ++i)
            if (columns.at(i))
                named << QStringLiteral("«%1»=%2").arg(import.rowCaptions().at(i)).arg(*columns.at(i));
        io.out << "Столбцы по заголовку: " << (named.isEmpty() ? QStringLiteral("нет") : named.join(QStringLiteral(", ")))
               << '\n';
    }
    for (const QString &assignment : o.all("--column")) {
        const qsizetype eq = assignment.lastIndexOf(u'=');
        const int row = eq > 0 ? int(import.rowCaptions().indexOf(assignment.left(eq))) : -1;
        const int column = eq > 0 ? assignment.mid(eq + 1).toInt(&ok) : 0;
        if (row < 0 || !ok || column < 1) {
            io.err << "Непонятный столбец: " << assignment << "\nПоля и дисциплины:\n";
            for (const QString &caption : import.rowCaptions())
                io.err << "  " << caption << '\n';
            return 2;
        }
        columns[row] = column;
    }

    QSet<int> mapped;
    for (const auto &column : columns)
        if (column)
            mapped.insert(*column);
    TExcel book;
    book.setFileName(o.positional.at(1));
    QList<QStringList> graduates;
    try {
        book.OpenBook(mapped);
        graduates = import.fetch(book, firstRow, columns);
        book.CloseBook();
    } catch (const ExchangeError &e) {
        io.err << e.text() << "\nЖурнал не сохранён.\n";
        return 1;
    }
    return finishImport(session,
                        import.importGraduates(session.journal().workQuery(), graduates, nullptr, {firstRow, columns}),
                        io);
}
