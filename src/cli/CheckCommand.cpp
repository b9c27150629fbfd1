// gradix-cli check: the check before printing over a journal, for a printing day's batch.
#include "cli/CliCommand.h"
#include "cli/CliOptions.h"
#include "cli/CliPrompter.h"
#include "cli/CliRowList.h"

#include "journal/MainListOrder.h"
#include "core/MainSettings.h"
#include "journal/JournalStore.h"
#include "session/JournalStores.h"
#include "journal/JournalProperties.h"
#include "print_check/JournalCheck.h"
#include "printing/DocumentKinds.h"
#include "printing/PrintRun.h"
#include "cards/JournalMarkLists.h"
#include "report/Report.h"

namespace {

const char usage[] = "Использование: gradix-cli check ЖУРНАЛ.db3 --document N (--rows СПИСОК | --all) "
                     "[--layout МАКЕТ.fr3]\n";

// The register book is checked for the agreement of its lines with the registration numbers,
// it and the list of graduates for the dates they print.
bool isCheckable(int number)
{
    return DocumentKinds::isPerGraduate(number) || number == DocumentKinds::RegisterBook ||
           number == DocumentKinds::GraduateList;
}

} // namespace

int runCheck(const QStringList &args, CliIo &io)
{
    const CliOptions o = CliOptions::parse(args, {"--document", "--rows", "--layout"}, {"--all"});
    if (const QString error = o.errorWithNames(1); !error.isEmpty()) {
        io.err << error << '\n' << usage;
        return 2;
    }
    bool haveNumber = false;
    const int number = o.value(QStringLiteral("--document")).toInt(&haveNumber);
    const QString journalPath = o.positional.value(0), layout = o.value(QStringLiteral("--layout")),
                  rowsText = o.value(QStringLiteral("--rows"));
    const bool all = o.flags.contains(QStringLiteral("--all"));
    if (journalPath.isEmpty() || !haveNumber || all == !rowsText.isEmpty()) {
        io.err << usage;
        return 2;
    }
    if (!isCheckable(number)) {
        io.err << "Документ " << number << " не проверяется: номера 1-16 и 19-23 (список: gradix-cli documents)\n";
        return 2;
    }
    QList<int> rows;
    if (!rowsText.isEmpty() && !CliRowList::parse(rowsText, rows)) {
        io.err << "Неверный список строк: " << rowsText << " (например, 1,3,5-7)\n";
        return 2;
    }

    TSettings settings;
    MainSettings::load(settings);
    for (const QString &e : PrintRun::prepareUserData())
        io.err << e << '\n';

    CliPrompter prompter(io.err);
    const std::unique_ptr<JournalStore> journal =
        JournalStores::open(journalPath, prompter, JournalStores::Access::Reading);
    if (!journal)
        return 2;
    // The check runs as it does before a print, and here stops there: the findings are
    // told below, nothing is prepared.
    JournalCheck check(*journal, settings);
    bool ran = false;
    const JournalMarkLists noMarks; // the check reads the journal's own
    Report report;
    PrintRun run(*journal, settings, noMarks, report, prompter);
    run.setCheck([&](int n, const QList<int> &r, const QString &selectSql) {
        ran = check.run(n, r, selectSql, layout);
        return false;
    });
    run.check(number, rows, MainListOrder::selectStatement(journal->properties().GetValue(JournalProperties::sort)));
    journal->CloseJournal(false);
    if (!ran) {
        io.err << check.error() << '\n';
        return 2;
    }

    int errors = 0;
    for (const PrintFinding &f : check.findings()) {
        io.out << "строка " << f.row + 1 << ": " << f.line() << '\n';
        if (f.isError())
            ++errors;
    }
    io.err << "Проверено выпускников: " << check.checkedCount() << ", ошибок: " << errors
           << ", предупреждений: " << check.findings().size() - errors << '\n';
    return errors > 0 ? 1 : 0;
}
