/*
 * Exercises the report preview, per-printer offsets and printing with Qt Test, using a small
 * diploma layout that prepares into two pages. The fixtures feed that layout from memory and hand
 * the prepared report to a preview dialog or straight to a print job. Printed results go to PDF
 * files in a temporary directory and are read back as words, page sizes and image counts, so the
 * checks are on the output itself. A scripted prompter stands in for the user, recording messages
 * and answering the file dialog. Some checks run the external programs pdfimages and pdfinfo.
 */
#include "SampleLayout.h"

#include "core/ScriptedPrompter.h"
#include "report/PdfText.h"
#include "report/PreparedDocument.h"
#include "report/ReportMemo.h"
#include "report/ReportPage.h"
#include "report/UserDataSet.h"
#include "report/ui/PreviewNavigator.h"
#include "report/ui/PreviewPageWidget.h"
#include "report/ui/PrinterOffsetDialog.h"
#include "report/ui/PrinterOffsets.h"
#include "report/ui/ReportPreviewDialog.h"
#include "report/ui/ReportPrintJob.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <type_traits>
#include <QTimer>

using ReportUnits::fromMm;

namespace {
// Rows of the sample layout's list band.
struct Disciplines {
    QList<QStringList> rows{{QStringLiteral("Математика"), QStringLiteral("отлично")},
                            {QStringLiteral("Физика"), QStringLiteral("хорошо")},
                            {QStringLiteral("История"), QStringLiteral("зачтено")}};
    // Index of the current record, shared by the four callbacks. It ends at rows.size(), which is
    // 3 here, and that value means end of data.
    int row = 0;
    UserDataSet dataSet{QStringLiteral("Дисциплины"), {QStringLiteral("Наименование"), QStringLiteral("Оценка")}};

    Disciplines()
    {
        dataSet.onFirst = [this] { row = 0; };
        dataSet.onNext = [this] { ++row; };
        dataSet.onCheckEOF = [this](bool &eof) { eof = row >= rows.size(); };
        // There is no range check, so a value may be asked for only while onCheckEOF reports
        // false. The subject name comes from column 0, and a field of any other name gets column
        // 1, the mark.
        dataSet.onGetValue = [this](const QString &field, QVariant &v) {
            v = rows[row][field == QStringLiteral("Наименование") ? 0 : 1];
        };
    }
};

// The report is given the address of the data set, and some tests prepare again later, so
// disciplines has to stay alive as long as the report is prepared.
void prepareSample(Report &report, Disciplines &disciplines)
{
    buildSampleLayout(report);
    report.addDataSet(&disciplines.dataSet);
    // A name not listed here leaves value as the report passed it in.
    report.setVariableCallback([](const QString &name, QVariant &value) {
        if (name == QStringLiteral("Фамилия")) value = QStringLiteral("Иванова");
        else if (name == QStringLiteral("Имя")) value = QStringLiteral("Мария");
        else if (name == QStringLiteral("Отчество")) value = QStringLiteral("Петровна");
        else if (name == QStringLiteral("Дата_выдачи")) value = QStringLiteral("30 июня 2026 года");
        else if (name == QStringLiteral("Руководитель")) value = QStringLiteral("С. С. Сидоров");
    });
    // With false the pages of an earlier preparation are dropped; with true the new ones are added
    // after them. The sample gives two pages.
    report.prepare(false);
}

// The prepared sample with what a preview window needs beside it.
struct SamplePreview {
    Report report;
    Disciplines disciplines;
    QSettings settings;
    PrinterOffsets offsets;
    ScriptedPrompter prompter;

    // Tests pass a settings file name of their own, so offsets stored by one do not show up in
    // another.
    explicit SamplePreview(const QString &settingsFile)
        : settings(settingsFile, QSettings::IniFormat), offsets(&settings)
    {
        prepareSample(report, disciplines);
    }
};

using Word = PdfText::Word;

// Returns the box of the first word that matches exactly, case included. Without a match the
// result is a null rectangle, which callers detect with isNull().
QRectF wordBox(const QList<Word> &words, const QString &text)
{
    for (const Word &w : words) {
        if (w.text == text)
            return w.box;
    }
    return {};
}

// Counts the lines of the pdfimages listing less its two header lines: a file without images gives
// 2 - 2 = 0. If the program cannot run there is no output and the result is -2, so a comparison
// with 0 fails instead of passing by accident.
int pdfImageCount(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    p.waitForFinished(30000);
    return int(QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) - 2;
}

// A point is 1/72 inch and an inch is 25.4 mm, so 1 mm is about 2.835 pt. PDF word boxes are in
// points, offsets and layout in millimetres.
constexpr double ptPerMm = 72.0 / 25.4;
} // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase first, and calls a
// test once for each row its _data slot adds. The tests share nothing but the temporary directory,
// so file names in it must not clash.
class TestReportPreview : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void navigationStaysInsideTheDocument();
    void zoomSteps_data();
    void zoomSteps();
    void fittingZoomFollowsTheViewport();
    void previewOpensAtFullSizeOnTheFirstPage();
    void previewNavigatesAndZooms();
    void nextPreviewKeepsTheChosenZoom();
    void blankBackgroundWithoutScanSaysHowToAddOne();
    void warningsLineOpensTheList();
    void findGoesToTheTextAndWraps();
    void offsetsAreKeptPerPrinter();
    void offsetDialogSaysItIsOnTheDocumentAsRead();
    void printingMovesEverythingByTheOffset_data();
    void printingMovesEverythingByTheOffset();
    void printingFromThePreviewUsesThePrintersOffset();
    void copiesIntoAFile_data();
    void copiesIntoAFile();
    void prepareAndShowPreviewDiscardsEarlierPages();
    void savingAsPdf();
    void windowPictures();

private:
    // Holds the settings files and PDFs of the run and is deleted with its contents when the test
    // object goes.
    QTemporaryDir m_dir;
};

void TestReportPreview::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Keep the per-user settings of this run apart from the user's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    // A QSettings made without arguments finds its store through these two names, so they have to
    // be set before a test creates one.
    QCoreApplication::setOrganizationName(QStringLiteral("GradixTest"));
    QCoreApplication::setApplicationName(QStringLiteral("test_report_preview"));
}

// Page numbers in the navigator count from 0. Requests outside the document are clamped to the
// nearest page instead of being refused.
void TestReportPreview::navigationStaysInsideTheDocument()
{
    PreviewNavigator nav;
    QCOMPARE(nav.currentPage(), 0);
    nav.previousPage();
    QCOMPARE(nav.currentPage(), 0);     // no pages: nowhere to go
    // Gaining pages leaves the position at 0, so only forward movement is possible.
    nav.setPageCount(3);
    QVERIFY(!nav.canGoBack());
    QVERIFY(nav.canGoForward());
    nav.lastPage();
    QCOMPARE(nav.currentPage(), 2);
    nav.nextPage();
    QCOMPARE(nav.currentPage(), 2);
    QVERIFY(!nav.canGoForward());
    nav.setCurrentPage(-5);
    QCOMPARE(nav.currentPage(), 0);
    nav.setCurrentPage(1);
    // Page 1 no longer exists once the count is 1, so the current page has to be pulled back to 0.
    nav.setPageCount(1);                // fewer pages than before
    QCOMPARE(nav.currentPage(), 0);
}

// Each row gives a starting zoom, a direction and the zoom expected after one step. A start
// between two steps, such as 0.6, goes to the neighbour in that direction, 0.75 or 0.5, and the
// ends of the range stay put.
void TestReportPreview::zoomSteps_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<bool>("in");
    QTest::addColumn<double>("expected");
    QTest::newRow("100 % in") << 1.0 << true << 1.25;
    QTest::newRow("100 % out") << 1.0 << false << 0.75;
    QTest::newRow("between steps in") << 0.6 << true << 0.75;
    QTest::newRow("between steps out") << 0.6 << false << 0.5;
    QTest::newRow("largest in") << 8.0 << true << 8.0;
    QTest::newRow("smallest out") << 0.1 << false << 0.1;
}

void TestReportPreview::zoomSteps()
{
    QFETCH(double, from);
    QFETCH(bool, in);
    QFETCH(double, expected);
    PreviewNavigator nav;
    nav.setZoomFactor(from);
    in ? nav.zoomIn() : nav.zoomOut();
    // No viewport has been set: with a fixed factor the result does not depend on how the sheet
    // would fit.
    QCOMPARE(nav.effectiveZoom({210, 297}), expected);
    QCOMPARE(nav.zoomMode(), PreviewNavigator::ZoomMode::Factor);
}

void TestReportPreview::fittingZoomFollowsTheViewport()
{
    PreviewNavigator nav;
    // The fit leaves 16 px free on each side: 832 - 32 = 800 and 632 - 32 = 600. The second
    // argument is the number of pixels per millimetre at 100 %.
    nav.setViewport(QSizeF(832, 632), 2.0);     // 800 x 600 px inside the fit margins
    const QSizeF a4(210, 297);
    nav.setZoomMode(PreviewNavigator::ZoomMode::WholePage);
    // The height is the tighter limit: 600 / 594 is about 1.01, while the width alone would allow
    // 800 / 420, about 1.90.
    QCOMPARE(nav.effectiveZoom(a4), 600.0 / (297 * 2.0));
    nav.setZoomMode(PreviewNavigator::ZoomMode::PageWidth);
    QCOMPARE(nav.effectiveZoom(a4), 800.0 / (210 * 2.0));
    // Zooming in from a fitted page goes to the next step above what is shown.
    nav.setCurrentSheet(a4);
    nav.zoomIn();
    QCOMPARE(nav.effectiveZoom(a4), 2.0);
    QCOMPARE(nav.zoomMode(), PreviewNavigator::ZoomMode::Factor);
}

// Checks the state straight after construction, without showing the window: title, page count,
// zoom and which page actions are enabled.
void TestReportPreview::previewOpensAtFullSizeOnTheFirstPage()
{
    SamplePreview sample(m_dir.filePath(QStringLiteral("open.ini")));
    Report &report = sample.report;
    PrinterOffsets &offsets = sample.offsets;
    ScriptedPrompter &prompter = sample.prompter;
    report.name = QStringLiteral("Диплом ФГОС ВПО - Иванова Мария Петровна");
    ReportPreviewDialog dialog(report, offsets, prompter);

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Предварительный просмотр - Диплом ФГОС ВПО - Иванова Мария Петровна"));
    QCOMPARE(dialog.navigator().currentPage(), 0);
    QCOMPARE(dialog.navigator().pageCount(), 2);
    QCOMPARE(dialog.navigator().zoomMode(), PreviewNavigator::ZoomMode::Factor);
    // The first sheet of the sample is 205 x 290 mm.
    QCOMPARE(dialog.navigator().effectiveZoom({205, 290}), 1.0);
    QCOMPARE(dialog.zoomBox()->currentText(), QStringLiteral("100 %"));
    // The widget is wider than the sheet by 24 px in total. The sheet's width is cut to whole
    // pixels before that is added.
    QCOMPARE(dialog.pageWidget().width(), int(205 * dialog.pageWidget().pxPerMm()) + 24);
    // Actions are looked up by their visible text, so a changed caption breaks these tests too.
    QVERIFY(!dialog.action(QStringLiteral("Предыдущая страница"))->isEnabled());
    QVERIFY(dialog.action(QStringLiteral("Следующая страница"))->isEnabled());
}

// Each dialog is destroyed before the next one is built, so the zoom has to outlive the dialog in
// which it was chosen. Both kinds of choice are covered, a fixed factor and a fitting mode.
void TestReportPreview::nextPreviewKeepsTheChosenZoom()
{
    SamplePreview sample(m_dir.filePath(QStringLiteral("zoom.ini")));
    Report &report = sample.report;
    PrinterOffsets &offsets = sample.offsets;
    ScriptedPrompter &prompter = sample.prompter;
    {
        ReportPreviewDialog dialog(report, offsets, prompter);
        dialog.zoomBox()->setCurrentIndex(dialog.zoomBox()->findText(QStringLiteral("150 %")));
        // setCurrentIndex() does not emit activated, which QComboBox sends only when a user picks
        // an entry, so the test sends it itself.
        emit dialog.zoomBox()->activated(dialog.zoomBox()->currentIndex());
        QCOMPARE(dialog.navigator().effectiveZoom({205, 290}), 1.5);
    }
    {
        ReportPreviewDialog dialog(report, offsets, prompter);
        QCOMPARE(dialog.zoomBox()->currentText(), QStringLiteral("150 %"));
        dialog.action(QStringLiteral("Страница целиком"))->trigger();
    }
    ReportPreviewDialog dialog(report, offsets, prompter);
    QCOMPARE(dialog.navigator().zoomMode(), PreviewNavigator::ZoomMode::WholePage);
}

void TestReportPreview::blankBackgroundWithoutScanSaysHowToAddOne()
{
    SamplePreview sample(m_dir.filePath(QStringLiteral("scan.ini")));
    Report &report = sample.report;
    PrinterOffsets &offsets = sample.offsets;
    ScriptedPrompter &prompter = sample.prompter;
    // Pages without the blank's scan.
    for (PreparedPage &page : report.preparedDocument().pages)
        std::erase_if(page.items, [](const PreparedItem &item) {
            // get_if gives null for an item of another kind, so only images marked previewOnly are
            // removed and the rest of the page stays.
            const auto *image = std::get_if<PreparedImage>(&item);
            return image && image->previewOnly;
        });
    // Built after the scan is removed, because the background action's state is checked as soon as
    // the dialog exists.
    ReportPreviewDialog dialog(report, offsets, prompter);
    QAction *background = dialog.action(QStringLiteral("Фон бланка"));
    QVERIFY(!background->isChecked());   // nothing to show
    // Triggering a checkable action toggles it first, so the dialog has to clear the check again
    // after showing its message.
    background->trigger();
    QCOMPARE(prompter.messages(), QStringList{ReportPreviewDialog::noScanText()});
    QVERIFY(prompter.messages().first().contains(QStringLiteral("Загрузить скан бланка")));
    QVERIFY(!background->isChecked());
}

void TestReportPreview::previewNavigatesAndZooms()
{
    SamplePreview sample(m_dir.filePath(QStringLiteral("nav.ini")));
    Report &report = sample.report;
    PrinterOffsets &offsets = sample.offsets;
    ScriptedPrompter &prompter = sample.prompter;
    ReportPreviewDialog dialog(report, offsets, prompter);
    // The fitting modes depend on the real viewport size, so the window gets a fixed size and must
    // be on screen before they are measured.
    dialog.resize(900, 700);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    dialog.action(QStringLiteral("Следующая страница"))->trigger();
    QCOMPARE(dialog.navigator().currentPage(), 1);
    // The page box counts from 1 for the user, the navigator from 0, so page index 1 shows as 2.
    QCOMPARE(dialog.pageBox()->value(), 2);
    QVERIFY(!dialog.action(QStringLiteral("Последняя страница"))->isEnabled());
    // Typing a page number goes there.
    dialog.pageBox()->setValue(1);
    QCOMPARE(dialog.navigator().currentPage(), 0);
    dialog.action(QStringLiteral("Последняя страница"))->trigger();
    QCOMPARE(dialog.navigator().currentPage(), 1);
    dialog.action(QStringLiteral("Первая страница"))->trigger();
    QCOMPARE(dialog.navigator().currentPage(), 0);

    dialog.action(QStringLiteral("Увеличить"))->trigger();
    // A combo box shows its placeholder when no entry is current. That is how a zoom reached by
    // stepping, such as 125 %, is displayed.
    QCOMPARE(dialog.zoomBox()->placeholderText(), QStringLiteral("125 %"));
    QCOMPARE(dialog.navigator().effectiveZoom({205, 290}), 1.25);
    dialog.action(QStringLiteral("Страница целиком"))->trigger();
    QCOMPARE(dialog.zoomBox()->currentText(), QStringLiteral("Страница целиком"));
    // The whole sheet fits into what the window shows of it.
    const QWidget *viewport = dialog.pageWidget().parentWidget();
    QVERIFY(dialog.pageWidget().height() <= viewport->height());
    QVERIFY(dialog.pageWidget().width() <= viewport->width());
    dialog.action(QStringLiteral("По ширине страницы"))->trigger();
    QVERIFY(dialog.pageWidget().width() <= viewport->width());
    // Being no wider than the viewport is not enough, since a tiny page would pass. The page must
    // also fill the width to within 40 px.
    QVERIFY(dialog.pageWidget().width() >= viewport->width() - 40);
    dialog.action(QStringLiteral("100 %"))->trigger();
    QCOMPARE(dialog.navigator().effectiveZoom({205, 290}), 1.0);
}

void TestReportPreview::warningsLineOpensTheList()
{
    SamplePreview sample(m_dir.filePath(QStringLiteral("preview-warnings.ini")));
    Report &report = sample.report;
    PrinterOffsets &offsets = sample.offsets;
    ScriptedPrompter &prompter = sample.prompter;
    // The page takes ownership of the memo through the unique_ptr; memo is only a borrowed pointer
    // for setting it up.
    auto *memo = report.page(0)->add(std::make_unique<ReportMemo>());
    memo->setName(QStringLiteral("Ошибочный"));
    // This one memo causes two separate kinds of fault: the division by zero counts as an error,
    // the unknown font as a substitution.
    memo->text = QStringLiteral("[1 / 0]");
    memo->font.family = QStringLiteral("Шрифт, которого нет");
    memo->setRect(QRectF(0, 0, 100, 20));
    // The memo was added after the fixture had prepared the report, so its faults are recorded
    // only by preparing again.
    report.prepare(false);

    ReportPreviewDialog dialog(report, offsets, prompter);
    // isVisible() is false for a child of a window that is not shown, so the dialog must be shown
    // before the line is checked.
    dialog.show();
    QPushButton *line = dialog.warningsLine();
    QVERIFY(line->isVisible());
    QVERIFY2(line->text().contains(QStringLiteral("ошибок в макете и данных: 1")), qPrintable(line->text()));
    // The number is left open, because which fonts get replaced depends on those installed on the
    // machine.
    QVERIFY2(line->text().contains(QStringLiteral("заменено шрифтов:")), qPrintable(line->text()));
    // Under the tool bar, above the pages.
    QVERIFY(line->mapTo(&dialog, QPoint()).y() < dialog.pageWidget().mapTo(&dialog, QPoint()).y());

    QTest::mouseClick(line, Qt::LeftButton);
    QCOMPARE(prompter.messages().size(), 1);
    const QString list = prompter.messages().first();
    QVERIFY2(list.contains(QStringLiteral("«Шрифт, которого нет» → ")), qPrintable(list));
    QVERIFY2(list.contains(QStringLiteral("Ошибочный: [1 / 0]: деление на ноль")), qPrintable(list));

    // A preparation without faults shows no line.
    report.preparedDocument().warnings.clear();
    report.preparedDocument().fontSubstitutions.clear();
    ReportPreviewDialog clean(report, offsets, prompter);
    // Shown on purpose: in a hidden window the line would count as invisible whatever the warnings
    // were.
    clean.show();
    QVERIFY(!clean.warningsLine()->isVisible());
}

void TestReportPreview::findGoesToTheTextAndWraps()
{
    SamplePreview sample(m_dir.filePath(QStringLiteral("find.ini")));
    Report &report = sample.report;
    PrinterOffsets &offsets = sample.offsets;
    ScriptedPrompter &prompter = sample.prompter;
    ReportPreviewDialog dialog(report, offsets, prompter);

    // "Иванова" stands on both pages: the name on the first, the back side on the second.
    dialog.findEdit()->setText(QStringLiteral("иванова"));
    dialog.action(QStringLiteral("Найти далее"))->trigger();
    QCOMPARE(dialog.lastHit().page, 0);
    QVERIFY(qAbs(dialog.lastHit().boxMm.left() - 45) < 0.01);    // 5 mm margin + 40 mm
    dialog.action(QStringLiteral("Найти далее"))->trigger();
    QCOMPARE(dialog.lastHit().page, 1);
    QCOMPARE(dialog.navigator().currentPage(), 1);
    dialog.action(QStringLiteral("Найти далее"))->trigger();
    QCOMPARE(dialog.lastHit().page, 0);     // wrapped around
    QCOMPARE(dialog.navigator().currentPage(), 0);

    dialog.findEdit()->setText(QStringLiteral("нет такого"));
    dialog.action(QStringLiteral("Найти далее"))->trigger();
    QVERIFY(!dialog.lastHit().found());
    // A search without a match must leave the reader on the page already shown.
    QCOMPARE(dialog.navigator().currentPage(), 0);
}

// Stores offsets through one settings object and reads them back through a second one on the same
// file. A printer without a stored value has the offset (0, 0).
void TestReportPreview::offsetsAreKeptPerPrinter()
{
    // A copy would share, and delete a second time, the settings store it made.
    static_assert(!std::is_copy_constructible_v<PrinterOffsets> && !std::is_copy_assignable_v<PrinterOffsets>);
    { PrinterOffsets ownStore; }

    const QString file = m_dir.filePath(QStringLiteral("offsets.ini"));
    {
        QSettings settings(file, QSettings::IniFormat);
        PrinterOffsets offsets(&settings);
        QCOMPARE(offsets.offsetMm(QStringLiteral("HP LaserJet")), QPointF(0, 0));
        offsets.setOffsetMm(QStringLiteral("HP LaserJet"), QPointF(1.5, -0.7));
        // QSettings treats slashes in a key as separators of groups, so a network printer's name
        // cannot serve as a key unchanged. It must come back intact, and the shorter name checked
        // at the end must not pick up its value.
        offsets.setOffsetMm(QStringLiteral("\\\\server\\Canon/2"), QPointF(-2, 3));
    }
    QSettings settings(file, QSettings::IniFormat);
    PrinterOffsets offsets(&settings);
    QCOMPARE(offsets.offsetMm(QStringLiteral("HP LaserJet")), QPointF(1.5, -0.7));
    QCOMPARE(offsets.offsetMm(QStringLiteral("\\\\server\\Canon/2")), QPointF(-2, 3));
    QCOMPARE(offsets.offsetMm(QStringLiteral("\\\\server\\Canon")), QPointF(0, 0));
}

// Checks that the hint explains the directions, that the picture is displayed, and that accepting
// the dialog stores both values under the printer's name.
void TestReportPreview::offsetDialogSaysItIsOnTheDocumentAsRead()
{
    QSettings settings(m_dir.filePath(QStringLiteral("offset-dialog.ini")), QSettings::IniFormat);
    PrinterOffsets offsets(&settings);
    PrinterOffsetDialog dialog(offsets, QStringLiteral("HP LaserJet"));
    const QString hint = dialog.hint()->text();
    QVERIFY2(hint.contains(QStringLiteral("как документ читают")) && hint.contains(QStringLiteral("к нижнему краю"))
                 && hint.contains(QStringLiteral("альбомных")),
             qPrintable(hint));
    QVERIFY(dialog.picture());
    dialog.xBox()->setValue(2);
    dialog.yBox()->setValue(3);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.picture()->isVisible() && dialog.picture()->width() > 100);
    const QString dir = qEnvironmentVariable("GRADIX_SCREENSHOTS");
    // The picture is written only if the environment variable names a directory; the other checks
    // run either way.
    if (!dir.isEmpty())
        QVERIFY(dialog.grab().save(dir + QStringLiteral("/printer-offset.png")));
    dialog.accept();
    QCOMPARE(offsets.offsetMm(QStringLiteral("HP LaserJet")), QPointF(2, 3));
}

// Positive values move right and down, negative ones left and up. The landscape row makes sure the
// offset is not turned along with the sheet.
void TestReportPreview::printingMovesEverythingByTheOffset_data()
{
    QTest::addColumn<QPointF>("offsetMm");
    QTest::addColumn<bool>("landscape");
    QTest::newRow("right and down") << QPointF(3.5, 2.0) << false;
    QTest::newRow("left and up") << QPointF(-1.2, -4.0) << false;
    QTest::newRow("landscape sheet") << QPointF(2.0, 1.0) << true;
}

void TestReportPreview::printingMovesEverythingByTheOffset()
{
    QFETCH(QPointF, offsetMm);
    QFETCH(bool, landscape);

    Report report;
    Disciplines disciplines;
    prepareSample(report, disciplines);
    if (landscape) {
        report.page(1)->orientation = ReportPage::Orientation::Landscape;
        // The orientation was changed after the first preparation, so the pages must be made anew
        // to take it up.
        report.prepare(false);
    }
    // Prints to a PDF in the temporary directory and returns its path. A failure is only logged
    // here; the checks that follow then find no words, or an image count that does not match.
    auto printTo = [&](const QString &name, QPointF offset, bool background) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path = m_dir.filePath(name);
        printer.setOutputFileName(path);
        ReportPrintJob::Options options;
        options.title = QStringLiteral("Диплом");
        options.offsetMm = offset;
        options.withBackground = background;
        QString error;
        if (!ReportPrintJob::print(report.preparedDocument(), printer, options, &error))
            qWarning() << error;
        return path;
    };
    const QString plain = printTo(QStringLiteral("plain.pdf"), {}, false);
    const QString moved = printTo(QStringLiteral("moved.pdf"), offsetMm, false);
    const QList<Word> before = PdfText::words(plain);
    const QList<Word> after = PdfText::words(moved);
    QVERIFY(!before.isEmpty());
    // Words are compared by index below, so both files must hold the same number.
    QCOMPARE(after.size(), before.size());

    // Every word on every page moves by exactly the offset on the sheet as it is read,
    // the landscape second sheet of the landscape case included.
    for (qsizetype i = 0; i < before.size(); ++i) {
        QCOMPARE(after[i].text, before[i].text);
        const QPointF expected = offsetMm;
        // For the first row the shift to the right is 3.5 mm * 2.835, about 9.92 pt. The tolerance
        // of 0.02 pt is roughly 0.007 mm.
        QVERIFY2(qAbs(after[i].box.left() - before[i].box.left() - expected.x() * ptPerMm) < 0.02
                     && qAbs(after[i].box.top() - before[i].box.top() - expected.y() * ptPerMm) < 0.02,
                 qPrintable(after[i].text));
    }
    // Full-page mode: the name's memo starts 45 mm from the sheet's edge (5 mm margin + 40 mm).
    const QRectF name = wordBox(before, QStringLiteral("Иванова"));
    QVERIFY(!name.isNull());
    QVERIFY2(name.left() / ptPerMm > 45 && name.left() / ptPerMm < 100, qPrintable(QString::number(name.left())));

    // Sheets keep their own size and orientation.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                          QStringLiteral("2"), moved});
    info.waitForFinished();
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    // 205 x 290 mm is about 581 x 822 pt; the pattern accepts decimals after the whole number.
    QVERIFY2(out.contains(QRegularExpression(QStringLiteral(R"(Page\s+1 size:\s+581(\.\d+)? x 822(\.\d+)? pts)"))), qPrintable(out));
    // The second sheet is A4, about 595 x 842 pt. In landscape the page itself must be wider than
    // high.
    const QString second = landscape ? QStringLiteral(R"(Page\s+2 size:\s+842(\.\d+)? x 595(\.\d+)? pts)")
                                     : QStringLiteral(R"(Page\s+2 size:\s+595(\.\d+)? x 842(\.\d+)? pts)");
    QVERIFY2(out.contains(QRegularExpression(second)), qPrintable(out));

    // The scanned blank is left out unless a proof with it is asked for.
    QCOMPARE(pdfImageCount(moved), 0);
    // The count covers the whole document: one image on its two pages.
    QCOMPARE(pdfImageCount(printTo(QStringLiteral("proof.pdf"), offsetMm, true)), 1);
}

void TestReportPreview::printingFromThePreviewUsesThePrintersOffset()
{
    SamplePreview sample(m_dir.filePath(QStringLiteral("preview-print.ini")));
    Report &report = sample.report;
    PrinterOffsets &offsets = sample.offsets;
    ScriptedPrompter &prompter = sample.prompter;
    report.name = QStringLiteral("Диплом - Иванова");
    ReportPreviewDialog dialog(report, offsets, prompter);

    auto print = [&](const QString &name) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir.filePath(name));
        // The offset is filed under the name of the printer about to be used, and must be stored
        // before printTo() looks it up. Both runs use the same name, so b.pdf overwrites the zero
        // offset of a.pdf.
        offsets.setOffsetMm(printer.printerName(), name == QStringLiteral("b.pdf") ? QPointF(10, 5) : QPointF());
        if (!dialog.printTo(printer))
            return QRectF();
        // Read while printer still exists, so the job must have finished the file by the time
        // printTo() returns.
        return wordBox(PdfText::words(m_dir.filePath(name)), QStringLiteral("Иванова"));
    };
    const QRectF a = print(QStringLiteral("a.pdf"));
    const QRectF b = print(QStringLiteral("b.pdf"));
    QVERIFY(!a.isNull());
    // 10 mm is about 28.35 pt. If the second print failed, b would be a null rectangle and this
    // difference would be far off.
    QVERIFY(qAbs(b.left() - a.left() - 10 * ptPerMm) < 0.02);
    QVERIFY(qAbs(b.top() - a.top() - 5 * ptPerMm) < 0.02);
    QVERIFY(prompter.messages().isEmpty());

    // The report's name is the print job's title.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {m_dir.filePath(QStringLiteral("a.pdf"))});
    info.waitForFinished();
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("Диплом - Иванова")));
}

void TestReportPreview::copiesIntoAFile_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QList<int>>("sheets");     // which prepared page each printed sheet is
    QTest::newRow("one") << 1 << true << QList<int>{0, 1};
    QTest::newRow("two collated") << 2 << true << QList<int>{0, 1, 0, 1};
    // Uncollated means a page's copies come out together: sheets 0 to 2 repeat page 0, sheets 3 to
    // 5 repeat page 1.
    QTest::newRow("three uncollated") << 3 << false << QList<int>{0, 0, 0, 1, 1, 1};
}

void TestReportPreview::copiesIntoAFile()
{
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(QList<int>, sheets);

    Report report;
    Disciplines disciplines;
    prepareSample(report, disciplines);
    // Returns an empty list if the printer claims to make copies itself or if printing fails,
    // which the size checks then catch. The job has to repeat the pages on its own.
    auto print = [&](const QString &name, int count) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir.filePath(name));
        printer.setCopyCount(count);
        printer.setCollateCopies(collate);
        // A file cannot make copies itself.
        if (printer.supportsMultipleCopies() || !ReportPrintJob::print(report.preparedDocument(), printer, {}))
            return QList<PdfText::Page>();
        return PdfText::read(m_dir.filePath(name));
    };
    const QList<PdfText::Page> once = print(QStringLiteral("once.pdf"), 1);
    const QList<PdfText::Page> printed = print(QStringLiteral("copies.pdf"), copies);
    QCOMPARE(once.size(), 2);
    QCOMPARE(printed.size(), sheets.size());
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        // The two pages differ in size, 205 x 290 mm against A4, so a sheet in the wrong place is
        // noticed here.
        QCOMPARE(printed[i].size, once[sheets[i]].size);
        QCOMPARE(printed[i].words.size(), once[sheets[i]].words.size());
        QCOMPARE(printed[i].words.first().text, once[sheets[i]].words.first().text);
    }
}

void TestReportPreview::prepareAndShowPreviewDiscardsEarlierPages()
{
    Report report;
    Disciplines disciplines;
    prepareSample(report, disciplines);
    // Keeps the two pages already there and adds two more, which gives the document earlier pages
    // to discard.
    report.prepare(true);
    QCOMPARE(report.preparedDocument().pages.size(), 4);
    ScriptedPrompter prompter;
    QSettings settings(m_dir.filePath(QStringLiteral("facade.ini")), QSettings::IniFormat);
    PrinterOffsets offsets(&settings);
    report.name = QStringLiteral("Список");

    // Stays at -1 if the callback never finds a preview, which cannot be mistaken for a page
    // count.
    int shownPages = -1;
    QString shownTitle;
    // exec() blocks until the dialog closes, so the check is queued beforehand and runs in the
    // dialog's own event loop. Its reject() ends exec(). The locals captured by reference are
    // still alive then.
    QTimer::singleShot(0, [&] {
        auto *preview = qobject_cast<ReportPreviewDialog *>(QApplication::activeModalWidget());
        if (preview) {
            shownPages = preview->navigator().pageCount();
            shownTitle = preview->windowTitle();
            preview->reject();
        }
    });
    // Preparing again without keeping the pages, as each print does, then the preview.
    report.prepare(false);
    ReportPreviewDialog(report, offsets, prompter).exec();
    QCOMPARE(shownPages, 2);
    QCOMPARE(shownTitle, QStringLiteral("Предварительный просмотр - Список"));
}

void TestReportPreview::savingAsPdf()
{
    SamplePreview sample(m_dir.filePath(QStringLiteral("pdf.ini")));
    Report &report = sample.report;
    PrinterOffsets &offsets = sample.offsets;
    ScriptedPrompter &prompter = sample.prompter;
    // The document's and graduate's name, without what a file name cannot hold.
    report.name = QStringLiteral("Диплом - Иванова: Мария/Петровна");
    const QString target = m_dir.filePath(QStringLiteral("сохранённый"));
    // The answer must be ready before the action is triggered, because the file dialog is asked
    // for during trigger().
    prompter.chooseSaveFile(target);
    ReportPreviewDialog dialog(report, offsets, prompter);
    dialog.action(QStringLiteral("Сохранить в PDF…"))->trigger();
    QCOMPARE(prompter.fileDialogs().size(), 1);
    // The colon and the slash do not reach the proposed name, the words stay one space apart, and
    // the extension is added.
    QCOMPARE(prompter.fileDialogs().front().proposed, QStringLiteral("Диплом - Иванова Мария Петровна.pdf"));
    // The chosen name had no extension, so the dialog must have added .pdf when writing the file.
    const QList<Word> words = PdfText::words(target + QStringLiteral(".pdf"));
    QVERIFY(!wordBox(words, QStringLiteral("Иванова")).isNull());
    QVERIFY(prompter.messages().isEmpty());
}

// Under Xvfb, with GRADIX_SCREENSHOTS set, writes what a user sees.
void TestReportPreview::windowPictures()
{
    const QString dir = qEnvironmentVariable("GRADIX_SCREENSHOTS");
    // Skipped rather than failed, since the pictures are for people to look at and nothing is
    // compared with them.
    if (dir.isEmpty())
        QSKIP("GRADIX_SCREENSHOTS not set");
    SamplePreview sample(m_dir.filePath(QStringLiteral("shot.ini")));
    Report &report = sample.report;
    PrinterOffsets &offsets = sample.offsets;
    ScriptedPrompter &prompter = sample.prompter;
    report.name = QStringLiteral("Диплом ФГОС ВПО - Иванова Мария Петровна");
    ReportPreviewDialog dialog(report, offsets, prompter);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Gives the event loop time to finish layout and painting before the window is captured.
    QTest::qWait(200);
    QVERIFY(dialog.grab().save(dir + QStringLiteral("/preview-100.png")));
    dialog.action(QStringLiteral("Страница целиком"))->trigger();
    dialog.findEdit()->setText(QStringLiteral("Иванова"));
    dialog.action(QStringLiteral("Найти далее"))->trigger();
    QTest::qWait(200);
    QVERIFY(dialog.grab().save(dir + QStringLiteral("/preview-whole.png")));
}

// Creates the application object and runs the test class. The moc file is included after it
// because a class with Q_OBJECT defined in a .cpp needs its generated code in the same file.
QTEST_MAIN(TestReportPreview)
#include "test_report_preview.moc"
