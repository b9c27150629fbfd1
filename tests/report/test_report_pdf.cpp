/*
 * Prepares reports, exports them to PDF and checks what ended up in the file by reading it back
 * with separate PDF tools. Data runs from Report and its pages through prepare() into a prepared
 * document measured in millimetres, then to PdfExporter; some checks stop at the prepared
 * document, and one hands a page built by hand to ReportPainter. prepare() has to come before
 * preparedDocument() is read. Memo positions count from the page margins, while prepared and PDF
 * positions count from the sheet corner. The pdffonts and pdfimages programs have to be installed
 * for two of the tests.
 */
#include "report/PdfExporter.h"
#include "report/PdfText.h"
#include "report/PreparedDocument.h"
#include "report/Report.h"
#include "report/ReportMemo.h"
#include "report/ReportPage.h"
#include "report/ReportPainter.h"
#include "report/ReportPicture.h"
#include "report/ReportUnits.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestReportPdf : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textLandsWhereTheLayoutPutsIt_data();
    void textLandsWhereTheLayoutPutsIt();
    void fontsAreEmbedded();
    void fontOfNoSizeIsNeitherMeasuredNorDrawn();
    void backgroundPrintsOnlyWhenAsked_data();
    void backgroundPrintsOnlyWhenAsked();
    void backgroundLiesAtItsSize_data();
    void backgroundLiesAtItsSize();
    void unwritableTargetIsAnError();
};

namespace {

struct Word {
    QString text;
    double xMinMm, yMinMm, xMaxMm, yMaxMm;
};

struct PdfPage {
    double widthMm = 0, heightMm = 0;
    QList<Word> words;
};

constexpr double mmPerPt = 25.4 / 72;

// Pages and words of a PDF as poppler sees them, in millimetres.
QList<PdfPage> readPdf(const QString &path)
{
    QList<PdfPage> pages;
    for (const PdfText::Page &p : PdfText::read(path)) {
        PdfPage page{p.size.width() * mmPerPt, p.size.height() * mmPerPt, {}};
        for (const PdfText::Word &w : p.words)
            page.words.append({w.text, w.box.left() * mmPerPt, w.box.top() * mmPerPt, w.box.right() * mmPerPt,
                               w.box.bottom() * mmPerPt});
        pages.append(page);
    }
    return pages;
}

// Coordinates are millimetres from the corner of the area inside the margins. The box is 80 by 10
// mm and wrapping is off, so a short text stays on one line. The page owns the memo; the returned
// pointer is for further changes only.
ReportMemo *addMemo(ReportPage *page, const QString &text, double xMm, double yMm, const ReportFont &font)
{
    auto *memo = page->add(std::make_unique<ReportMemo>());
    memo->text = text;
    memo->font = font;
    memo->wordWrap = false;
    memo->setRect(QRectF(ReportUnits::fromMm(xMm), ReportUnits::fromMm(yMm), ReportUnits::fromMm(80),
                         ReportUnits::fromMm(10)));
    return memo;
}

} // namespace

void TestReportPdf::textLandsWhereTheLayoutPutsIt_data()
{
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QMarginsF>("margins");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("size");

    const QMarginsF none(0, 0, 0, 0), some(12.5, 7, 5, 5);
    QTest::newRow("A4 portrait") << QSizeF(210, 297) << false << none << "Times New Roman" << 12.0;
    QTest::newRow("A4 landscape") << QSizeF(210, 297) << true << some << "Arial" << 10.0;
    QTest::newRow("A3 portrait") << QSizeF(297, 420) << false << some << "Arial" << 14.0;
    QTest::newRow("A3 landscape") << QSizeF(297, 420) << true << none << "Times New Roman" << 9.0;
    QTest::newRow("diploma portrait") << QSizeF(205, 290) << false << some << "Times New Roman" << 16.0;
    QTest::newRow("diploma landscape") << QSizeF(205, 290) << true << none << "Arial" << 11.0;
}

void TestReportPdf::textLandsWhereTheLayoutPutsIt()
{
    QFETCH(QSizeF, paper);
    QFETCH(bool, landscape);
    QFETCH(QMarginsF, margins);
    QFETCH(QString, family);
    QFETCH(double, size);

    Report report;
    ReportPage *page = report.addPage();
    page->paperSizeMm = paper;
    page->orientation = landscape ? ReportPage::Orientation::Landscape : ReportPage::Orientation::Portrait;
    page->marginsMm = margins;
    const QSizeF sheet = page->sheetSizeMm();
    // Near the corners and the middle of the area, at fractional millimetres.
    const QList<QPointF> places = {{3.3, 4.1}, {sheet.width() / 2 - margins.left(), sheet.height() / 2},
                                   {sheet.width() - margins.left() - margins.right() - 60, sheet.height() - margins.top() - margins.bottom() - 12.7}};
    // With A4 landscape and margins 12.5, 7, 5, 5 the sheet is 297 by 210, so the last memo stands
    // at x = 297 - 12.5 - 5 - 60 = 219.5 and y = 210 - 7 - 5 - 12.7 = 185.3.
    for (int i = 0; i < places.size(); ++i)
        addMemo(page, QStringLiteral("Поле%1").arg(i), places[i].x(), places[i].y(), {family, size});
    // Right-aligned text must end at the memo's right edge: widths agree between measuring and drawing.
    ReportMemo *right = addMemo(page, QStringLiteral("Справа"), 20, 40, {family, size, true});
    right->hAlign = ReportMemo::HAlign::Right;
    report.prepare();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    QString error;
    QVERIFY2(PdfExporter::exportToFile(report.preparedDocument(), path, QStringLiteral("Проба"), &error),
             qPrintable(error));

    const QList<PdfPage> pdf = readPdf(path);
    QCOMPARE(pdf.size(), 1);
    // PDF page sizes are whole points, so a sheet may be up to half a point larger.
    QVERIFY(qAbs(pdf[0].widthMm - sheet.width()) <= 0.2);
    // Half a point is about 0.18 mm, so 0.2 leaves just enough for that rounding.
    QVERIFY(qAbs(pdf[0].heightMm - sheet.height()) <= 0.2);
    QCOMPARE(pdf[0].words.size(), places.size() + 1);
    QHash<QString, Word> byText;
    for (const Word &w : pdf[0].words)
        byText.insert(w.text, w);
    for (int i = 0; i < places.size(); ++i) {
        // value() gives a blank Word for a text it does not know, so the presence check comes
        // first to report a missing text as such.
        QVERIFY(byText.contains(QStringLiteral("Поле%1").arg(i)));
        const Word w = byText.value(QStringLiteral("Поле%1").arg(i));
        // A PDF position counts from the sheet corner, so the margins are added: 3.3 + 12.5 = 15.8
        // mm for the first text where the left margin is 12.5.
        const double x = margins.left() + places[i].x(), y = margins.top() + places[i].y();
        QVERIFY2(qAbs(w.xMinMm - x) <= 0.2, qPrintable(QStringLiteral("x %1 instead of %2").arg(w.xMinMm).arg(x)));
        QVERIFY2(qAbs(w.yMinMm - y) <= 0.2, qPrintable(QStringLiteral("y %1 instead of %2").arg(w.yMinMm).arg(y)));
    }
    QVERIFY(byText.contains(QStringLiteral("Справа")));
    const Word r = byText.value(QStringLiteral("Справа"));
    // The box starts at 20 and is 80 wide, so its right edge lies 100 mm from the left margin.
    QVERIFY2(qAbs(r.xMaxMm - (margins.left() + 100)) <= 0.2, qPrintable(QString::number(r.xMaxMm)));
    QVERIFY2(qAbs(r.yMinMm - (margins.top() + 40)) <= 0.2, qPrintable(QString::number(r.yMinMm)));
}

void TestReportPdf::fontsAreEmbedded()
{
    Report report;
    ReportPage *page = report.addPage();
    addMemo(page, QStringLiteral("Серифы"), 10, 10, {QStringLiteral("Times New Roman"), 12});
    addMemo(page, QStringLiteral("Рубленый"), 10, 30, {QStringLiteral("Arial"), 12, true, true});
    report.prepare();
    // Where the family is installed no replacement is needed, so the note about it is demanded
    // only on machines without it.
    if (!QFontDatabase::families().contains(QStringLiteral("Times New Roman")))
        QVERIFY(report.preparedDocument().fontSubstitutions.contains(QStringLiteral("«Times New Roman» → «Liberation Serif»")));
    if (!QFontDatabase::families().contains(QStringLiteral("Arial")))
        QVERIFY(report.preparedDocument().fontSubstitutions.contains(QStringLiteral("«Arial» → «Liberation Sans»")));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fonts.pdf"));
    QVERIFY(PdfExporter::exportToFile(report.preparedDocument(), path, QStringLiteral("Шрифты")));
    QProcess p;
    p.start(QStringLiteral("pdffonts"), {path});
    QVERIFY(p.waitForFinished(30000));
    // name type encoding emb sub uni object ID: every font line says "yes" under emb.
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QCOMPARE(lines.size(), 2);
    for (const QString &line : lines) {
        // Counted from the end, because font types such as CID TrueType contain spaces. The object
        // ID takes two columns, so the last five are emb, sub, uni and those two.
        const QStringList cols = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVERIFY2(cols.size() >= 7 && cols[cols.size() - 5] == QLatin1String("yes"), qPrintable(line));
    }
}

void TestReportPdf::fontOfNoSizeIsNeitherMeasuredNorDrawn()
{
    Report report;
    ReportPage *page = report.addPage();
    addMemo(page, QStringLiteral("Невидимый"), 10, 10, {QStringLiteral("Arial"), 0})->setName(QStringLiteral("Нулевой"));
    report.prepare();
    const PreparedDocument &document = report.preparedDocument();
    QVERIFY2(document.warnings.contains(QStringLiteral("Нулевой: размер шрифта 0, текст не печатается")),
             qPrintable(document.warnings.join(u'\n')));

    // A text of size 0 that reaches the painter anyway is not drawn at some default size.
    PreparedPage sheet{QSizeF(50, 20), {}};
    PreparedText text;
    text.boxMm = QRectF(0, 0, 50, 20);
    text.font = ReportFont{QStringLiteral("Arial"), 0};
    text.family = QStringLiteral("Liberation Sans");
    text.lines.append({QPointF(2, 15), QStringLiteral("Невидимый")});
    sheet.items.push_back(text);
    // 200 by 80 pixels are the 50 by 20 mm sheet at 4 pixels per millimetre, the scale passed to
    // paint.
    QImage image(200, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block destroys the painter, which finishes its work on the image before the
        // comparison below.
        QPainter painter(&image);
        ReportPainter::paint(painter, sheet, 4, false);
    }
    QImage white(image.size(), image.format());
    white.fill(Qt::white);
    QVERIFY(image == white);
}

namespace {
QByteArray png(int width, int height, Qt::GlobalColor color)
{
    // This format has no alpha channel, so the PDF needs no separate mask, which pdfimages would
    // list as one more image.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

void TestReportPdf::backgroundPrintsOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("printBackground");
    QTest::addColumn<int>("images");
    QTest::newRow("scan on screen only") << false << 1;
    QTest::newRow("scan printed") << true << 2;
}

void TestReportPdf::backgroundLiesAtItsSize_data()
{
    QTest::addColumn<QSizeF>("sizeMm");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QRectF>("expected");   // empty: the scan is left out

    // A size left unset spreads the scan over the whole sheet. In both visible rows it starts at
    // the sheet corner, not inside the margins.
    QTest::newRow("over the sheet") << QSizeF() << true << QRectF(0, 0, 210, 297);
    QTest::newRow("as scanned") << QSizeF(100, 150.5) << true << QRectF(0, 0, 100, 150.5);
    QTest::newRow("hidden") << QSizeF(100, 150.5) << false << QRectF();
}

void TestReportPdf::backgroundLiesAtItsSize()
{
    QFETCH(QSizeF, sizeMm);
    QFETCH(bool, visible);
    QFETCH(QRectF, expected);
    Report report;
    ReportPage *page = report.addPage();
    // 21 by 29 pixels do not have the proportions of either expected box, so an exact match shows
    // that the scan is stretched to its size, not fitted in.
    page->backgroundImage = png(21, 29, Qt::yellow);
    page->backgroundSizeMm = sizeMm;
    page->backgroundVisible = visible;
    report.prepare();

    const auto &items = report.preparedDocument().pages.first().items;
    QCOMPARE(items.size(), size_t(expected.isEmpty() ? 0 : 1));
    if (!expected.isEmpty())
        QCOMPARE(std::get<PreparedImage>(items[0]).rectMm, expected);
}

void TestReportPdf::backgroundPrintsOnlyWhenAsked()
{
    QFETCH(bool, printBackground);
    QFETCH(int, images);
    Report report;
    ReportPage *page = report.addPage();
    page->backgroundImage = png(21, 29, Qt::yellow);
    page->printBackground = printBackground;
    auto *picture = page->add(std::make_unique<ReportPicture>());
    picture->imageData = png(200, 100, Qt::blue);
    picture->setRect(QRectF(ReportUnits::fromMm(20), ReportUnits::fromMm(30), ReportUnits::fromMm(40),
                            ReportUnits::fromMm(40)));
    report.prepare();

    const auto &items = report.preparedDocument().pages.first().items;
    // Both items are in the document in either row: a scan not meant for print is only marked
    // previewOnly, and it is the exported file that lacks it. The scan comes before the picture.
    QCOMPARE(items.size(), size_t(2));
    const auto &background = std::get<PreparedImage>(items[0]);
    QCOMPARE(background.rectMm, QRectF(0, 0, 210, 297));
    QCOMPARE(background.previewOnly, !printBackground);
    // Kept in proportion and centred in its box, which stands inside the 10 mm margins.
    const QRectF fitted = std::get<PreparedImage>(items[1]).rectMm;
    // The 40 by 40 mm box starts at 20 + 10 = 30 and 30 + 10 = 40. A 200 by 100 picture fits as 40
    // by 20, and half of the spare 20 mm moves its top to 50.
    QVERIFY(qAbs(fitted.left() - 30) < 1e-6 && qAbs(fitted.top() - 50) < 1e-6);
    QVERIFY(qAbs(fitted.width() - 40) < 1e-6 && qAbs(fitted.height() - 20) < 1e-6);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("images.pdf"));
    QVERIFY(PdfExporter::exportToFile(report.preparedDocument(), path, {}));
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    QVERIFY(p.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The list opens with two heading lines, then has one line per image.
    QCOMPARE(lines.size() - 2, images);
}

void TestReportPdf::unwritableTargetIsAnError()
{
    Report report;
    report.addPage();
    report.prepare();
    QString error;
    QVERIFY(!PdfExporter::exportToFile(report.preparedDocument(), QStringLiteral("/nonexistent/x.pdf"), {}, &error));
    QVERIFY(error.startsWith(QStringLiteral("Не удалось записать файл \"/nonexistent/x.pdf\"")));
}

// Measuring and painting text need a GUI application, which this macro creates.
QTEST_MAIN(TestReportPdf)
#include "test_report_pdf.moc"
