// gradix-cli render: prepares a layout and writes it to PDF, without the program.

#include "cli/CliCommand.h"
#include "cli/RenderDataFile.h"
#include "journal/OutputTarget.h"
#include "report/PdfExporter.h"
#include "report/PreparedDocument.h"
#include "report/Report.h"
#include "report/UserDataSet.h"

#include <QHash>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A rows-file table served through the callbacks of a user dataset, as the
// program serves the lists of a card.
class TableDataSet {
public:
    // The callbacks capture `this`, so an object must stay at its address for as long as its
    // dataset is in use.
    explicit TableDataSet(const RenderDataFile::Table &table)
        : m_table(table), set(table.name, table.fields)
    {
        set.onFirst = [this] { m_row = 0; };
        set.onNext = [this] { ++m_row; };
        set.onPrior = [this] { if (m_row > 0) --m_row; };
        // Sets `eof` at the end but does not clear it; before the end the caller's value stands.
        set.onCheckEOF = [this](bool &eof) { if (m_row >= m_table.rows.size()) eof = true; };
        set.onGetValue = [this](const QString &field, QVariant &value) {
            // Past the last row (a footer under the rows) the last row answers.
            const int column = int(m_table.fields.indexOf(field));
            // With 3 rows and m_row at 3, row 2 answers. A table without rows gives -1, and then,
            // as for an unknown field, `value` is left as it came.
            const int row = std::min(m_row, int(m_table.rows.size()) - 1);
            if (column >= 0 && row >= 0)
                value = RenderDataFile::typedValue(m_table.rows[row].value(column));
        };
    }

private:
    // A copy, so the dataset does not depend on the RenderDataFile it was made from.
    RenderDataFile::Table m_table;
    int m_row = 0;

public:
    UserDataSet set;
};

} // namespace

// Reads the arguments by hand, loads the layout, attaches the datasets and variables, and prepares
// the report once for both dump and PDF. Returns 2 for wrong arguments and 1 when a file cannot be
// used.
int runRender(const QStringList &args, CliIo &io)
{
    QString layout, out, dataPath;
    bool dump = false;
    bool background = false;
    QHash<QString, QVariant> variables;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // An option that needs a value but stands last fails this test and falls through to the
        // unknown-parameter branch.
        if (a == QLatin1String("--out") && i + 1 < args.size()) {
            out = args[++i];
        } else if (a == QLatin1String("--data") && i + 1 < args.size()) {
            dataPath = args[++i];
        } else if (a == QLatin1String("--dump")) {
            dump = true;
        } else if (a == QLatin1String("--background")) {
            background = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            io.err << "Неизвестный параметр: " << a << '\n';
            return 2;
        } else if (a.contains(QLatin1Char('=')) && !layout.isEmpty()) {
            const qsizetype eq = a.indexOf(QLatin1Char('='));
            variables.insert(a.left(eq), RenderDataFile::typedValue(a.mid(eq + 1)));
        } else if (layout.isEmpty()) {
            layout = a;
        } else {
            io.err << "Лишний аргумент: " << a << '\n';
            return 2;
        }
    }
    if (layout.isEmpty() || (out.isEmpty() && !dump)) {
        io.err << "Использование: gradix-cli render МАКЕТ.fr3 --out ФАЙЛ.pdf [--data СТРОКИ.txt] [--dump] [--background] "
                  "[ИМЯ=ЗНАЧЕНИЕ ...]\n";
        return 2;
    }

    if (const QString refusal = OutputTarget::refusal(out); !out.isEmpty() && !refusal.isEmpty()) {
        io.err << refusal << '\n';
        return 1;
    }
    Report report;
    const ReportLoadResult loaded = report.load(layout);
    // Asked before ok(), so that a missing layout gets its own message rather than the general
    // load error.
    if (!loaded.existed()) {
        io.err << "Файл \"" << layout << "\" не найден\n";
        return 1;
    }
    if (!loaded.ok()) {
        io.err << loaded.error << '\n';
        return 1;
    }

    RenderDataFile data;
    QString error;
    if (!dataPath.isEmpty() && !data.load(dataPath, &error)) {
        io.err << error << '\n';
        return 1;
    }
    // Held by pointer because a growing vector would move the objects, while the report keeps
    // working with the address of `set` and the callbacks with `this`.
    std::vector<std::unique_ptr<TableDataSet>> dataSets;
    for (const RenderDataFile::Table &t : data.tables()) {
        dataSets.push_back(std::make_unique<TableDataSet>(t));
        report.addDataSet(&dataSets.back()->set);
    }
    // Names must match exactly, case included; for an unknown name `value` is left untouched. The
    // lambda refers to the local `variables`, which lives until the function returns.
    report.setVariableCallback([&variables](const QString &name, QVariant &value) {
        const auto it = variables.constFind(name);
        if (it != variables.constEnd())
            value = *it;
    });

    // Datasets and the variable callback must be in place by now, since preparing is what asks
    // them for values.
    report.prepare();
    const PreparedDocument &doc = report.preparedDocument();
    for (const QString &f : doc.fontSubstitutions)
        io.err << "Шрифт заменён: " << f << '\n';
    for (const QString &w : doc.warnings)
        io.err << "Предупреждение: " << w << '\n';
    if (dump)
        io.out << doc.dump();
    if (!out.isEmpty()) {
        if (!PdfExporter::exportToFile(doc, out, report.name, &error, background)) {
            io.err << error << '\n';
            return 1;
        }
        io.out << "Страниц: " << doc.pages.size() << '\n';
    }
    return 0;
}
