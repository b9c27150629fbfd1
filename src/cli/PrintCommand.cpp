// gradix-cli print: prepares documents from a journal as the program's print commands
// do and writes them to PDF, for batch printing and proofs.
#include "cli/CliCommand.h"
#include "cli/CliOptions.h"
#include "cli/CliPrompter.h"
#include "cli/CliRowList.h"

#include "journal/MainListOrder.h"
#include "cards/JournalMarkLists.h"
#include "core/MainSettings.h"
#include "journal/JournalStore.h"
#include "session/JournalStores.h"
#include "journal/JournalProperties.h"
#include "journal/OutputTarget.h"
#include "printing/DocumentKinds.h"
#include "printing/JournalPrinting.h"
#include "printing/PrintRun.h"
#include "report/PdfExporter.h"
#include "report/PreparedDocument.h"
#include "report/Report.h"

#include <QDir>

namespace {

const char usage[] = "Использование: gradix-cli print ЖУРНАЛ.db3 --document N (--rows СПИСОК | --all) "
                     "--out ФАЙЛ.pdf [--background] [--layout МАКЕТ.fr3] [--set КЛЮЧ=ЗНАЧЕНИЕ ...] [--dump]\n";

} // namespace

// Arguments are checked first (exit code 2), then the output path, and only then are settings
// loaded and the journal opened (exit code 1 on failure). One PrintRun fills the report, from
// which both the dump and the PDF are made.
int runPrint(const QStringList &args, CliIo &io)
{
    const CliOptions o = CliOptions::parse(args, {"--document", "--rows", "--out", "--layout", "--set"},
                                           {"--all", "--background", "--dump"});
    if (const QString error = o.errorWithNames(1); !error.isEmpty()) {
        io.err << error << '\n' << usage;
        return 2;
    }
    QList<std::pair<QString, QString>> overrides;
    for (const QString &kv : o.all(QStringLiteral("--set"))) {
        if (!kv.contains(QLatin1Char('='))) {
            io.err << "После --set нужно КЛЮЧ=ЗНАЧЕНИЕ: " << kv << '\n' << usage;
            return 2;
        }
        // Split at the first "=", so "a=b=c" sets "a" to "b=c". Unlike in the command for new
        // journals, keys are not checked against a list.
        overrides.append({kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1)});
    }
    bool haveNumber = false;
    const int number = o.value(QStringLiteral("--document")).toInt(&haveNumber);
    const QString journalPath = o.positional.value(0), out = o.value(QStringLiteral("--out")),
                  layout = o.value(QStringLiteral("--layout")), rowsText = o.value(QStringLiteral("--rows"));
    const bool all = o.flags.contains(QStringLiteral("--all")), dump = o.flags.contains(QStringLiteral("--dump")),
               background = o.flags.contains(QStringLiteral("--background"));
    // These two documents cover the journal as a whole, so they need neither --rows nor --all.
    const bool wholeJournal = number == DocumentKinds::RegisterBook || number == DocumentKinds::GraduateList;
    // `all == !rowsText.isEmpty()` is true when both --rows and --all are given and when neither
    // is, so exactly one of them is required for documents made per graduate. An output file may
    // be left out if --dump is given.
    if (journalPath.isEmpty() || !haveNumber || (out.isEmpty() && !dump) || (all == !rowsText.isEmpty() && !wholeJournal)) {
        io.err << usage;
        return 2;
    }
    if (!DocumentKinds::isPerGraduate(number) && !wholeJournal) {
        io.err << "Документ " << number << " не печатается: номера 1-16 и 19-23 (список: gradix-cli documents)\n";
        return 2;
    }
    QList<int> rows;
    if (!rowsText.isEmpty() && !CliRowList::parse(rowsText, rows)) {
        io.err << "Неверный список строк: " << rowsText << " (например, 1,3,5-7)\n";
        return 2;
    }

    // Asked before the journal is opened, so an unusable output path is reported without preparing
    // anything. With --dump alone `out` is empty and the refusal is ignored.
    if (const QString refusal = OutputTarget::refusal(out); !out.isEmpty() && !refusal.isEmpty()) {
        io.err << refusal << '\n';
        return 1;
    }
    // What the program does at start: its settings and the shipped layouts in place.
    TSettings settings;
    MainSettings::load(settings);
    // Applied after loading so that the command line wins over the stored settings, and before the
    // mark lists and PrintRun take their values from them. The change is made in this local
    // object, and nothing here saves it.
    for (const auto &[key, value] : overrides)
        settings.SetValue(key, value);
    // Problems with the user data are printed but do not stop the run.
    for (const QString &e : PrintRun::prepareUserData())
        io.err << e << '\n';

    CliPrompter prompter(io.err);
    const std::unique_ptr<JournalStore> store =
        JournalStores::open(journalPath, prompter, JournalStores::Access::Reading);
    if (!store)
        return 1;
    JournalStore &journal = *store;
    const JournalMarkLists marks = JournalPrinting::journalMarkLists(settings, journal.properties());
    Report report;
    PrintRun run(journal, settings, marks, report, prompter);
    run.setLayout(layout);
    // The order comes from the journal's own sort property, and both ways of printing get the same
    // statement.
    const QString select = MainListOrder::selectStatement(journal.properties().GetValue(JournalProperties::sort));
    // For a whole-journal document --all makes no difference: it goes through print(), with `rows`
    // empty unless --rows was given. Any result other than Printed ends with exit code 1.
    const bool printed = (all && !wholeJournal ? run.printEveryGraduate(number, select)
                                               : run.print(number, rows, select)) == PrintRun::Printed;
    // Closed before the result is examined, so the failure path closes it too. What follows works
    // from the report and the run's graduate count.
    journal.CloseJournal(false);
    if (!printed)
        return 1;
    // Row numbers are zero-based here: with 20 graduates, row 20 does not exist and is reported as
    // 21. A missing row is a message, not a failure, once the rest has been printed.
    for (int row : std::as_const(rows))
        if (row >= run.graduateCount())
            io.err << "Строки " << row + 1 << " нет: в журнале выпускников " << run.graduateCount() << '\n';

    const PreparedDocument &doc = report.preparedDocument();
    for (const QString &f : doc.fontSubstitutions)
        io.err << "Шрифт заменён: " << f << '\n';
    for (const QString &w : doc.warnings)
        io.err << "Предупреждение: " << w << '\n';
    // The dump comes before the export, so it is still there to read when writing the PDF fails.
    if (dump)
        io.out << doc.dump();
    if (!out.isEmpty()) {
        QString error;
        if (!PdfExporter::exportToFile(doc, out, report.name, &error, background)) {
            io.err << error << '\n';
            return 1;
        }
        io.out << "Страниц: " << doc.pages.size() << '\n';
    }
    return 0;
}
