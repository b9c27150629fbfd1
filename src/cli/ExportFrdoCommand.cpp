// gradix-cli export-frdo JOURNAL --out FILE.xlsx [--template T.xlsx] [--rows LIST] [--force]:
// the export to the federal register, with its checks printed one line per finding.
#include "cli/CliRowList.h"
#include "cli/ExchangeCommandSupport.h"

#include "frdo/FrdoExport.h"
#include "journal/JournalFile.h"

#include <QDir>

namespace {

const char usage[] = "Использование: gradix-cli export-frdo ЖУРНАЛ --out ФАЙЛ.xlsx [--template ШАБЛОН.xlsx] "
                     "[--rows СПИСОК] [--force]\n";

} // namespace

int runExportFrdo(const QStringList &args, CliIo &io)
{
    using namespace ExchangeCommandSupport;
    const CliOptions o = CliOptions::parse(args, {"--out", "--template", "--rows"}, {"--force"});
    const QString out = o.value(QStringLiteral("--out")), rowsText = o.value(QStringLiteral("--rows"));
    if (const QString error = o.errorWithNames(1); !error.isEmpty() || o.positional.size() != 1 || out.isEmpty()) {
        io.err << error << (error.isEmpty() ? "" : "\n") << usage;
        return 2;
    }
    QList<int> rows;
    if (!rowsText.isEmpty() && !CliRowList::parse(rowsText, rows)) {
        io.err << "Неверный список строк: " << rowsText << " (например, 1,3,5-7)\n";
        return 2;
    }
    Session session(io);
    if (!session.openForReading(o.positional.at(0)))
        return 2;
    TGradixZQuery &q = session.journal().workQuery();
    FrdoExport exporter(q);
    if (!exporter.prepare(o.value(QStringLiteral("--template")), FrdoExport::choices(q, session.listOrder(), rows))) {
        io.err << exporter.error() << '\n';
        return 2;
    }
    int errors = 0;
    for (const PrintFinding &f : exporter.findings()) {
        io.out << "строка " << f.row + 1 << ": " << f.line() << '\n';
        if (f.isError())
            ++errors;
    }
    for (const QString &header : exporter.templ().unknownHeaders())
        io.err << "Столбец шаблона не заполняется: " << header << '\n';
    io.err << "Выпускников: " << exporter.graduates().size() << ", ошибок: " << errors
           << ", предупреждений: " << exporter.findings().size() - errors << '\n';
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
