// A field moved in the parameters dialog moves by as much on the printed document.
#include "TuningFixture.h"
#include "cli/CliRun.h"
#include "printing/PrintJournal.h"
#include "report/PdfText.h"

#include "layout_tuning/HeaderSpinButton.h"
#include "layout_tuning/LayoutFieldTable.h"
#include "layout_tuning/TSettingsForm.h"
#include "report/ReportMemo.h"
#include "report/ReportPage.h"
#include "report/ReportUnits.h"
#include "report/ui/ReportPrintJob.h"

#include <QPrinter>
#include <QPushButton>
#include <QToolButton>

namespace {
// A PDF point is 1/72 inch and an inch is 25.4 mm, so one millimetre is about 2.835 points. Word
// boxes are measured in points and are divided by this before they are compared with grid values.
constexpr double ptPerMm = 72.0 / 25.4;
}

// Both tests judge a layout by where a word lands in a finished PDF, not by what the form or
// report says about itself. One prints through the command line before and after a grid edit; the
// other prints an in-memory report directly. They share the folder m_install, so each PDF needs
// its own file name.
class TestTunedPrint : public QObject {
    Q_OBJECT

    QTemporaryDir m_install;
    QTemporaryDir m_store;
    QString m_journal;

    // Journal, document and rows are the same for each call, so two PDFs can differ only through
    // the layout found on disk. The caller checks the exit code.
    CliRun print(const QString &pdf) const
    {
        return CliRun::of({"print", m_journal, "--document", QString::number(DocumentKinds::Diploma), "--rows",
                           "1", "--out", pdf});
    }

    // The text must equal one whole word, and the first match wins. A missing word gives a null
    // rectangle, so callers test isEmpty() before they measure; otherwise a lost word would count
    // as one at position 0.
    static QRectF wordBox(const QString &pdf, const QString &text)
    {
        for (const PdfText::Word &word : PdfText::words(pdf))
            if (word.text == text)
                return word.box;
        return {};
    }

private slots:
    void initTestCase()
    {
        // Russian number format writes decimals with a comma, as in the "12,0" typed into a row
        // below.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        InstallFolder::setPath(m_install.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store.path());
        QVERIFY(QFile::copy(GRADIX_BIN_DIR "/sql.ini", m_install.filePath("sql.ini")));
        m_journal = m_install.filePath("group.db3");
        QVERIFY(PrintJournal::create(m_journal, 1, 5));
    }
    // The temporary folder is deleted along with this object, so the global path must not keep
    // pointing at it.
    void cleanupTestCase() { InstallFolder::setPath({}); }

    void fieldMovedInTheGridMovesOnPaper()
    {
        const QString before = m_install.filePath("before.pdf");
        QCOMPARE(print(before).code, 0);   // also puts the shipped layouts in place
        const QString surname = PrintJournal::surnames[0];
        const QRectF was = wordBox(before, surname);
        QVERIFY(!was.isEmpty());

        ScriptedPrompter prompter;
        FakeTuningHost host;
        Report report;
        TSettingsForm form(report, prompter, host);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        LayoutFieldTable *grid = form.ComponentsGrid;
        // Stays -1 if no row carries the caption, which the check after the loop catches before
        // the row is used.
        int row = -1;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, LayoutFieldGrid::FieldColumn)->text() == QStringLiteral("Фамилия, имя, отчество"))
                row = r;
        QVERIFY(row >= 0);
        grid->setCurrentCell(row, LayoutFieldGrid::XColumn);
        // Twenty clicks are expected to move the field 2.0 mm, which is 0.1 mm a click.
        for (int i = 0; i < 20; ++i)
            QTest::mouseClick(grid->spinButton(LayoutFieldGrid::XColumn)->upButton(), Qt::LeftButton);
        // The second print receives only the journal and document, not this form's report, so the
        // new position must have reached the disk by then.
        QTest::mouseClick(form.Button4, Qt::LeftButton);
        QVERIFY(prompter.messages().isEmpty());

        const QString after = m_install.filePath("after.pdf");
        QCOMPARE(print(after).code, 0);
        const QRectF now = wordBox(after, surname);
        QVERIFY(!now.isEmpty());
        const double movedMm = (now.left() - was.left()) / ptPerMm;
        QVERIFY2(qAbs(movedMm - 2.0) <= 0.1, qPrintable(QString::number(movedMm)));
        // Only X was changed, so the height on the page must stay put.
        QVERIFY(qAbs(now.top() - was.top()) / ptPerMm <= 0.1);
    }

    // The printer's own offset comes on top of the grid's positions: a layout tuned
    // once serves every printer.
    void printerOffsetAddsToTheGrid()
    {
        Report report;
        ReportPage *page = report.addPage();
        auto memo = std::make_unique<ReportMemo>();
        memo->setName("mmoMark");
        memo->text = "Отметка";
        memo->setRect(QRectF(ReportUnits::fromMm(10), ReportUnits::fromMm(10), ReportUnits::fromMm(40),
                             ReportUnits::fromMm(8)));
        page->add(std::move(memo));

        // Captures the report by reference and prepares it anew on each call, so a grid change
        // made between two calls shows in the second PDF. The offset travels only in the print
        // options.
        auto printed = [&report, this](const QString &name, QPointF offsetMm) {
            report.prepare(false);
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            const QString pdf = m_install.filePath(name);
            printer.setOutputFileName(pdf);
            ReportPrintJob::Options options;
            options.offsetMm = offsetMm;
            ReportPrintJob::print(report.preparedDocument(), printer, options);
            return wordBox(pdf, "Отметка");
        };
        const QRectF plain = printed("plain.pdf", {});

        LayoutFieldGrid grid{QLocale(QLocale::Russian, QLocale::Russia)};
        QList<LayoutFieldRow> rows = grid.read(report);
        rows[0].x = "12,0";
        QString error;
        QVERIFY(grid.apply(rows, report, &error));
        const QRectF tuned = printed("tuned.pdf", QPointF(1.5, -1));
        QVERIFY(!plain.isEmpty() && !tuned.isEmpty());
        // The grid moves the memo from 10 to 12 mm and the printer adds 1.5, so the shift is 2 +
        // 1.5 = 3.5 mm.
        QVERIFY(qAbs((tuned.left() - plain.left()) / ptPerMm - 3.5) <= 0.1);
        // Y stays at 10 mm in the grid, so only the offset of -1 acts: the word rises by 1 mm and
        // the sum is near 0.
        QVERIFY(qAbs((tuned.top() - plain.top()) / ptPerMm + 1) <= 0.1);
    }
};

QTEST_MAIN(TestTunedPrint)
#include "test_tuned_print.moc"
