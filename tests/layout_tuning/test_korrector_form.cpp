/*
 * Drives the corrector text window with real clicks and compares three things: its controls, the
 * layout file on disk and what the fake host recorded. Opening fills the controls from the layout
 * file, or from the built-in layout when there is none; Button1 writes them to the file and then
 * asks the host for a preview, and Button2 hands the report to the host's designer and reads the
 * file again. A test therefore sets up the file, the folder setting or the designer callback
 * first, then opens, clicks, and loads the result into a fresh report.
 */
#include "TuningFixture.h"

#include "help/ApplicationHelp.h"
#include "layout_tuning/CorrectorLayout.h"
#include "layout_tuning/TKorrectorForm.h"
#include "report/FontResolver.h"
#include "report/ReportMemo.h"
#include "report/ReportPage.h"
#include "report/ReportUnits.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {
const int Corrector = DocumentKinds::Corrector;

struct CorrectorWindow {
    // The order of the members matters. The folder redirects the per-user store before the form
    // exists, and the form works on references to prompter and host, so both are built before it
    // and destroyed after it.
    TuningFolder folder;
    ScriptedPrompter prompter;
    FakeTuningHost host;
    TKorrectorForm form{prompter, host};

    CorrectorWindow() { form.setFonts({"Arial", "Times New Roman"}); }
    // Must return void, because QVERIFY leaves a function with a bare return. It leaves this
    // helper alone: a failure is recorded, but the calling test goes on.
    void open()
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    QList<int> place() const
    {
        return {form.XEdit->value(), form.YEdit->value(), form.WEdit->value(), form.HEdit->value()};
    }
    QString layoutPath() const { return folder.layout(Corrector); }
    // Reads the file into a new report, so a check sees what reached the disk and not what the
    // form still holds in memory.
    std::unique_ptr<Report> saved() const
    {
        auto report = std::make_unique<Report>();
        report->load(layoutPath());
        return report;
    }
};
} // namespace

class TestKorrectorForm : public QObject {
    Q_OBJECT

private slots:
    void firstOpeningShowsTheBuiltInLayout()
    {
        CorrectorWindow c;
        c.open();
        QCOMPARE(c.place(), (QList<int>{39, 41, 52, 13}));
        QVERIFY(c.form.KorrMemo->toPlainText().isEmpty());
        QCOMPARE(c.form.FontBox->currentText(), QStringLiteral("Arial"));
        QCOMPARE(c.form.FontSizeEdit->value(), 10);
        QVERIFY(!QFileInfo::exists(c.layoutPath()));   // nothing is written by opening
        // Places left of or above the sheet's origin are allowed. With the usual minimum of 0 a
        // spin box would turn the -5 of the next test into 0.
        QCOMPARE(c.form.XEdit->minimum(), INT_MIN);
    }

    void printWritesTheControlsIntoTheLayoutFile()
    {
        CorrectorWindow c;
        c.open();
        c.form.KorrMemo->setPlainText("первая\nвторая\n[Student.\"ФИО\"]");
        c.form.XEdit->setValue(-5);
        c.form.YEdit->setValue(100);
        c.form.FontSizeEdit->setValue(14);
        c.form.FontBox->setCurrentText("Times New Roman");
        QTest::mouseClick(c.form.Button1, Qt::LeftButton);
        QCOMPARE(c.host.reportPreviews, 1);
        const auto saved = c.saved();
        const ReportMemo *memo = CorrectorLayout::memo(*saved);
        QVERIFY(memo);
        QCOMPARE(memo->text, QStringLiteral("первая\nвторая\n[Student.\"ФИО\"]"));
        QCOMPARE(memo->left(), -5 * ReportUnits::unitsPerMm);
        QCOMPARE(memo->top(), 100 * ReportUnits::unitsPerMm);
        QCOMPARE(memo->font.family, QStringLiteral("Times New Roman"));
        QCOMPARE(memo->font.pointSize, 14.0);

        // The next opening comes back with what was printed.
        c.form.hide();
        // Spoils the control on purpose: -5 can come back below only if opening reads the file
        // again. Width and height were not touched and keep the built-in 52 and 13.
        c.form.XEdit->setValue(0);
        c.open();
        QCOMPARE(c.place(), (QList<int>{-5, 100, 52, 13}));
        QCOMPARE(c.form.KorrMemo->toPlainText().split('\n').size(), 3);
    }

    void storedPlacesAreTruncatedAndUnknownFontsUnselected()
    {
        CorrectorWindow c;
        Report stored;
        CorrectorLayout::build(stored);
        ReportMemo *memo = CorrectorLayout::memo(stored);
        // At 3.7795 units to the millimetre, 150 units are 39.69 mm. The whole-number control must
        // show 39; rounding would give 40.
        memo->setLeft(150);   // 39.69 mm
        memo->font.family = "Нет такого шрифта";
        QVERIFY(stored.save(c.layoutPath()));
        c.open();
        QCOMPARE(c.form.XEdit->value(), 39);
        QCOMPARE(c.form.FontBox->currentIndex(), -1);
        QTest::mouseClick(c.form.Button1, Qt::LeftButton);
        // With nothing selected in the font box, printing stores an empty family, so the unknown
        // name is not carried over. The temporary report lives until the comparison is done, which
        // keeps the memo pointer valid.
        QCOMPARE(CorrectorLayout::memo(*c.saved())->font.family, QString());
    }

    // The sheets of the documents and the fonts of their layouts are offered.
    void offersTheDocumentsSheetsAndFonts()
    {
        CorrectorWindow c;
        c.open();
        QCOMPARE(c.form.PageBox->currentText(), QStringLiteral("A4: 210 × 297 мм, книжная"));
        const QString title = QStringLiteral("%1: 290 × 205 мм, альбомная")
                                  .arg(DocumentKinds::DocumentName(DocumentKinds::SpoDiploma2023));
        const int titleIndex = c.form.PageBox->findText(title);
        // Refuses both -1, not found, and 0, the first entry.
        QVERIFY2(titleIndex > 0, qPrintable(title));
        // The constructor passed Arial first, so this order is made by the form and not taken from
        // the list it was given.
        QCOMPARE(c.form.FontBox->itemText(0), QStringLiteral("Times New Roman"));
        QCOMPARE(c.form.FontBox->findText("Times New Roman"), 0);   // listed once
        QVERIFY(c.form.FontBox->findText("Arial") > 0);
        // Depends on the machine: the tip is expected only where the resolver puts another font in
        // place of this one.
        if (FontResolver::instance().resolve("Times New Roman") != QStringLiteral("Times New Roman"))
            QVERIFY(c.form.FontBox->itemData(0, Qt::ToolTipRole).toString().contains("печатается шрифтом"));

        c.form.PageBox->setCurrentIndex(titleIndex);
        c.form.FontBox->setCurrentIndex(0);
        c.form.KorrMemo->setPlainText("Исправленному верить");
        QTest::mouseClick(c.form.Button1, Qt::LeftButton);
        QCOMPARE(c.host.reportPreviews, 1);
        const auto saved = c.saved();
        // The paper size is kept short side first even for a landscape sheet. The box shows 290 ×
        // 205, the file holds 205 × 290 plus the orientation.
        QCOMPARE(saved->page(0)->paperSizeMm, QSizeF(205, 290));
        QCOMPARE(saved->page(0)->orientation, ReportPage::Orientation::Landscape);
        QCOMPARE(CorrectorLayout::memo(*saved)->font.family, QStringLiteral("Times New Roman"));

        // The next opening is on the same sheet.
        c.form.accept();
        c.open();
        QCOMPARE(c.form.PageBox->currentText(), title);
    }

    void designerChangesShowWhenItCloses()
    {
        CorrectorWindow c;
        c.open();
        c.host.designer = [&c](Report &report) {
            CorrectorLayout::memo(report)->setTop(ReportUnits::fromMm(77));
            report.save(c.layoutPath());
        };
        QTest::mouseClick(c.form.Button2, Qt::LeftButton);
        QCOMPARE(c.host.designerRuns, 1);
        QCOMPARE(c.form.YEdit->value(), 77);
        // This change stays in the report in memory. The form must go back to the file, which
        // still says 77.
        c.host.designer = [](Report &report) { CorrectorLayout::memo(report)->setTop(0); };   // not saved
        QTest::mouseClick(c.form.Button2, Qt::LeftButton);
        QCOMPARE(c.form.YEdit->value(), 77);
    }

    void windowPicture()
    {
        const QString folder = qEnvironmentVariable("GRADIX_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("GRADIX_SCREENSHOTS names no folder");
        CorrectorWindow c;
        c.form.setFonts({});
        ApplicationHelp::setHelpFile(GRADIX_BIN_DIR "/GradixExpress.qch");
        c.open();
        // Matched by its beginning, since the sheet's size follows the document name in each
        // entry.
        c.form.PageBox->setCurrentIndex(c.form.PageBox->findText(
            DocumentKinds::DocumentName(DocumentKinds::SpoDiploma2023), Qt::MatchStartsWith));
        c.form.FontBox->setCurrentIndex(c.form.FontBox->findText("Times New Roman"));
        c.form.FontSizeEdit->setValue(12);
        c.form.KorrMemo->setPlainText("Исправленному верить");
        QTest::qWait(200);
        QVERIFY(c.form.grab().save(folder + "/korrector.png"));
    }

    void unreadableLayoutFileIsToldAndLeftAlone()
    {
        CorrectorWindow c;
        c.open();
        c.form.hide();
        // XML cut off in the middle of a tag. The window falls back to the built-in places, and
        // the bytes must survive for the user to rescue.
        TuningFolder::write(c.layoutPath(), "<report version=\"1\"><page");
        c.open();
        QCOMPARE(c.prompter.messages().size(), 1);
        QCOMPARE(c.place(), (QList<int>{39, 41, 52, 13}));
        QCOMPARE(TuningFolder::read(c.layoutPath()), QByteArray("<report version=\"1\"><page"));
    }

    void unwritableFolderStopsBeforeThePreview()
    {
        CorrectorWindow c;
        // The user data folder named is a file, so no layouts folder can be made in it.
        TuningFolder::write(c.folder.data.filePath("plain"), "a file");
        // The form is already built, so it has to look the folder up later than its construction.
        // The temporary QSettings writes the value out when the statement ends.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, UserDataFolder::organization,
                  UserDataFolder::application)
            .setValue(UserDataFolder::valueName, c.folder.data.filePath("plain") + "/");
        c.open();
        QTest::mouseClick(c.form.Button1, Qt::LeftButton);
        QCOMPARE(c.host.reportPreviews, 0);
        QCOMPARE(c.prompter.messages().size(), 1);
        QVERIFY(c.prompter.messages()[0].startsWith(QStringLiteral("Не удалось сохранить файл макета")));
    }
};

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestKorrectorForm)
#include "test_korrector_form.moc"
