// Prepares and exports 500 one-page documents of 80 memos each, beside QPainter
// alone drawing the same texts into a PDF. The "per_document" counter is the
// time per document in seconds; compare the two benchmarks' values.
#include "BenchSupport.h"
#include "report/PdfExporter.h"
#include "report/PreparedDocument.h"
#include "report/Report.h"
#include "report/ReportMemo.h"
#include "report/ReportPage.h"
#include "report/ReportUnits.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

// Times one grid of fields three ways: reportPrepare runs the engine's preparation, reportEngine
// adds the PDF export, and plainPainter draws the grid with QPainter. The field list and valueOf
// feed both sides, so geometry, fonts and texts stay comparable. In the engine runs the loop
// counter is shared by reference with the variable callback, which turns it into that document's
// values.
constexpr int documentCount = 500;
constexpr int memoCount = 80;

// Fields spread over an A4 sheet in two columns, fonts and sizes of a diploma.
struct Field {
    QRectF rectMm;
    ReportFont font;
    bool wordWrap;
};

QList<Field> fields()
{
    QList<Field> out;
    for (int i = 0; i < memoCount; ++i) {
        // Even i goes left, odd i right, and i / 2 is the row. The last field, i = 79, lands at x
        // = 105, y = 10 + 39 * 6.8 = 275.2 and ends at 281.7 mm, still inside A4's 297; more memos
        // would soon run off the sheet.
        const double x = i % 2 ? 105 : 10, y = 10 + (i / 2) * 6.8;
        // The periods 3, 5, 7 and 11 share no factor, so family, size and the two flags combine in
        // varied ways; sizes run from 9 to 13.
        const ReportFont font{i % 3 ? QStringLiteral("Times New Roman") : QStringLiteral("Arial"), 9.0 + i % 5,
                              i % 7 == 0, i % 11 == 0};
        out.append({QRectF(x, y, 90, 6.5), font, i % 4 == 0});
    }
    return out;
}

// The text differs for each field and document pair, so no document repeats the strings of the one
// before.
QString valueOf(int field, int document)
{
    return QStringLiteral("Поле %1 документа %2: Иванов Иван").arg(field).arg(document);
}

void buildLayout(Report &report)
{
    ReportPage *page = report.addPage();
    page->marginsMm = QMarginsF(0, 0, 0, 0);
    const QList<Field> layout = fields();
    for (int i = 0; i < layout.size(); ++i) {
        auto *memo = page->add(std::make_unique<ReportMemo>());
        memo->setName(QStringLiteral("Memo%1").arg(i));
        const QRectF &r = layout[i].rectMm;
        memo->setRect(QRectF(ReportUnits::fromMm(r.x()), ReportUnits::fromMm(r.y()), ReportUnits::fromMm(r.width()),
                             ReportUnits::fromMm(r.height())));
        memo->font = layout[i].font;
        memo->wordWrap = layout[i].wordWrap;
        // The number after the underscore is the field's index, which the callback in
        // buildFilledLayout cuts out again; change the two together.
        memo->text = QStringLiteral("[Поле_%1]").arg(i);
    }
}

// The layout, its fields printing the values of document number `document`.
void buildFilledLayout(Report &report, const int &document)
{
    buildLayout(report);
    // Captured by reference, so the callback sees the caller's counter as it advances. The int
    // must outlive every prepare; a temporary would dangle.
    report.setVariableCallback([&document](const QString &name, QVariant &value) {
        // The prefix is five characters long: "Поле_12" gives "12", hence field 12.
        value = valueOf(name.mid(5).toInt(), document);
    });
}

// Preparation alone, without the PDF.
void reportPrepare(benchmark::State &state)
{
    BenchSupport::startPeak();
    Report report;
    int document = 0;
    buildFilledLayout(report, document);
    for (auto _ : state) {
        // False for document 0 starts the prepared pages afresh and true appends, so an iteration
        // does not pile onto the previous one.
        for (document = 0; document < documentCount; ++document)
            report.prepare(document > 0);
    }
    // The rate is documents over time and kInvert turns it over: an iteration of 2 s shows 2 / 500
    // = 0.004.
    state.counters["per_document"] =
        benchmark::Counter(documentCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    BenchSupport::reportPeak(state);
}

void reportEngine(benchmark::State &state)
{
    BenchSupport::startPeak();
    Report report;
    int document = 0;
    buildFilledLayout(report, document);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("engine.pdf"));
    for (auto _ : state) {
        for (document = 0; document < documentCount; ++document)
            report.prepare(document > 0);
        // Export is inside the timed loop, so the gap to reportPrepare is the cost of writing the
        // PDF.
        if (!PdfExporter::exportToFile(report.preparedDocument(), path, QStringLiteral("bench")))
            state.SkipWithError("export failed");
    }
    state.counters["per_document"] =
        benchmark::Counter(documentCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    BenchSupport::reportPeak(state);
}

void plainPainter(benchmark::State &state)
{
    BenchSupport::startPeak();
    const QList<Field> layout = fields();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plain.pdf"));
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Declared after the writer, so it is destroyed first and ends painting while the writer
        // still exists, within the timed iteration.
        QPainter painter(&writer);
        // 1200 / 25.4 is about 47.24 dots per mm, so x = 105 mm becomes roughly 4961 dots.
        const double dotsPerMm = writer.resolution() / 25.4;
        for (int document = 0; document < documentCount; ++document) {
            // The writer already starts on a page; calling this for document 0 would leave a blank
            // sheet in front.
            if (document > 0)
                writer.newPage();
            for (int i = 0; i < layout.size(); ++i) {
                const Field &f = layout[i];
                QFont font(f.font.family);
                font.setPointSizeF(f.font.pointSize);
                font.setBold(f.font.bold);
                font.setItalic(f.font.italic);
                painter.setFont(font);
                const QRectF r(f.rectMm.topLeft() * dotsPerMm, f.rectMm.size() * dotsPerMm);
                painter.drawText(r, (f.wordWrap ? Qt::TextWordWrap : 0) | Qt::AlignLeft | Qt::AlignTop,
                                 valueOf(i, document));
            }
        }
    }
    state.counters["per_document"] =
        benchmark::Counter(documentCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    BenchSupport::reportPeak(state);
}

} // namespace

BENCHMARK(reportPrepare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(reportEngine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(plainPainter)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    // Qt picks its platform plugin when the application is constructed, so this must come first; a
    // value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    BenchSupport::run(argc, argv);
    return 0;
}
