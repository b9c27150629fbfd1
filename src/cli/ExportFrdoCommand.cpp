// gradix-cli export-frdo JOURNAL [JOURNAL ...] --out FILE.xlsx [--template T.xlsx] [--rows LIST] [--force]:
// the export to the federal register, every journal's graduates into one workbook, with
// its checks printed one line per finding. The journals are read as last saved: none is
// locked or changed, so one another program holds open is read too.
#include "cli/CliCommand.h"
#include "cli/CliOptions.h"
#include "cli/CliPrompter.h"
#include "server/ServerUri.h"
#include "cli/CliRowList.h"

#include "journal/MainListOrder.h"
#include "frdo/FrdoExport.h"
#include "journal/JournalStore.h"
#include "session/JournalStores.h"
#include "journal/JournalProperties.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

const char usage[] = "Использование: gradix-cli export-frdo ЖУРНАЛ [ЖУРНАЛ ...] --out ФАЙЛ.xlsx "
                     "[--template ШАБЛОН.xlsx] [--rows СПИСОК] [--force]\n"
                     "  --rows - строки списка выпускников, только для одного журнала\n";

} // namespace

int runExportFrdo(const QStringList &args, CliIo &io)
{
    const CliOptions o = CliOptions::parse(args, {"--out", "--template", "--rows"}, {"--force"});
    const QString out = o.value(QStringLiteral("--out")), rowsText = o.value(QStringLiteral("--rows"));
    if (!o.error.isEmpty() || o.positional.isEmpty() || out.isEmpty()
        || (!rowsText.isEmpty() && o.positional.size() > 1)) {
        io.err << o.error << (o.error.isEmpty() ? "" : "\n") << usage;
        return 2;
    }
    QList<int> rows;
    if (!rowsText.isEmpty() && !CliRowList::parse(rowsText, rows)) {
        io.err << "Неверный список строк: " << rowsText << " (например, 1,3,5-7)\n";
        return 2;
    }
    CliPrompter prompter(io.err);
    std::vector<std::unique_ptr<JournalStore>> journals;
    FrdoExport exporter;
    for (const QString &file : o.positional) {
        journals.push_back(JournalStores::open(file, prompter, JournalStores::Access::Reading));
        if (!journals.back())
            return 2;
        JournalStore &j = *journals.back();
        const QString order =
            MainListOrder::selectStatement(j.properties().GetValue(QLatin1String(JournalProperties::sort)));
        // A server journal is named by its journal parameter, a file by its base name.
        const ServerUri server = ServerUri::parse(file);
        exporter.addJournal(j.workQuery(), server.isValid() ? server.journal : QFileInfo(file).completeBaseName(),
                            FrdoExport::choices(j.workQuery(), order, rows));
    }
    if (!exporter.prepare(o.value(QStringLiteral("--template")))) {
        io.err << exporter.error() << '\n';
        return 2;
    }
    int errors = 0;
    for (int i = 0; i < exporter.findings().size(); ++i) {
        const PrintFinding &f = exporter.findings().at(i);
        io.out << "строка " << f.row + 1 << ": " << f.line() << '\n';
        if (f.isError())
            ++errors;
    }
    if (const QString changes = exporter.changesMessage(); !changes.isEmpty())
        io.err << changes << '\n';
    io.err << "Журналов: " << journals.size() << ", выпускников: " << exporter.graduates().size()
           << ", ошибок: " << errors << ", предупреждений: " << exporter.findings().size() - errors << '\n';
    if (errors > 0 && !o.flags.contains(QStringLiteral("--force"))) {
        io.err << "Файл не записан: исправьте ошибки или повторите с --force.\n";
        return 1;
    }
    if (!exporter.write(out)) {
        io.err << exporter.error() << '\n';
        return 2;
    }
    io.err << "Файл: " << QDir::toNativeSeparators(out) << '\n';
    return errors > 0 ? 1 : 0;
}
