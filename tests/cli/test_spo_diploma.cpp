// The diploma of secondary vocational education of the 2023 sample over a journal of
// graduates: its QR code read back from every printed title, the check before printing
// on the faults that spoil these blanks, and the register book in registration order.
#include "CliRun.h"
#include "PlantCards.h"
#include "printing/PrintJournal.h"
#include "report/QrDecode.h"

#include "journal/MainListOrder.h"
#include "cards/CardStore.h"
#include "cards/JournalMarkLists.h"
#include "core/InstallFolder.h"
#include "core/ScriptedPrompter.h"
#include "journal/JournalFile.h"
#include "journal/TGradixZQuery.h"
#include "printing/DocumentKinds.h"
#include "printing/JournalPrinting.h"
#include "printing/QrCodeText.h"
#include "print_check/JournalCheck.h"
#include "printing/RussianWording.h"
#include "report/PdfExporter.h"
#include "report/Report.h"
#include "report/ReportBarcode.h"
#include "report/ui/PrinterOffsets.h"
#include "report/ui/ReportPreviewDialog.h"
#include "report/ui/ReportPrintJob.h"

#include <QDate>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTranslator>
#include <QTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <SQLiteCpp/Database.h>

namespace {

// The 30 x 30 mm field of the title's inner side, from the sheet's top-left corner.
const QRectF qrFieldMm(10, 165, 30, 30);

} // namespace

// Each test makes its own journal of three graduates with freshJournal(), then either prepares a
// document in this process with print() or runs a command through CliRun. Graduates are counted in
// two ways: PrintJournal::card() and the rows of findings start at 0, while plantCards() and the
// rows on the command line start at 1, so card(1, 12) is the graduate planted as 2.
class TestSpoDiploma : public QObject {
    Q_OBJECT

    QTemporaryDir m_install, m_store;
    // Falls back to the temporary install folder, so without the variable the PDFs vanish with it.
    QString m_out;      // GRADIX_PRINT_PROOFS keeps the PDFs for looking at

    // Prepares document `number` for every graduate (or the whole journal) as the program does.
    bool print(const QString &journalPath, int number, const TSettings &settings, Report &report)
    {
        ScriptedPrompter prompter;
        JournalFile journal(prompter);
        if (!journal.openFile(journalPath))
            return false;
        // Needs the journal open, because the mark lists are built from its properties together
        // with the settings.
        const JournalMarkLists marks = JournalPrinting::journalMarkLists(settings, journal.properties());
        JournalPrinting printing(journal, settings, marks, report, prompter);
        const QString select = MainListOrder::selectStatement({});
        // The register book is one document over the whole journal; the other kinds are prepared
        // once per graduate. Both walk the rows of the same select statement, which fixes the
        // order of the pages.
        const bool printed = number == DocumentKinds::RegisterBook ? printing.printJournal(number, select)
                                                                   : printing.printEveryGraduate(number, select);
        // Callers read the report after this point, so the prepared pages must hold their content
        // without the journal.
        journal.CloseJournal(false);
        // Messages go to the log only; whether printing worked is told by the result alone.
        if (!prompter.messages().isEmpty())
            qWarning() << prompter.messages();
        return printed;
    }

    void keep(const Report &report, const QString &name)
    {
        QString error;
        // A failed check here returns from this helper only: the test is marked as failed, but its
        // caller goes on.
        QVERIFY2(PdfExporter::exportToFile(report.preparedDocument(), QDir(m_out).filePath(name + ".pdf"), name, &error),
                 qPrintable(error));
    }

    // Makes a journal in the install folder and returns its path, or an empty string if it could
    // not be created. firstNumber is the line number the register book starts from; tests of the
    // book pass 401 to agree with registration numbers such as РН-401.
    QString freshJournal(const QString &name, const QString &firstNumber = "41")
    {
        // Tests with data tables come here with the same name for every row, so they count on
        // create() starting afresh over the file left by the row before.
        const QString path = m_install.filePath(name);
        if (!PrintJournal::create(path, 3, 12, firstNumber))
            return {};
        {
            // A college diploma group: every volume in academic hours, the speciality with its code.
            SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
            // No where clause: the setting applies to the journal's whole properties table. The
            // block around it closes the connection before plantCards() changes the same file.
            TGradixZQuery(db).exec("update properties set listtype=3, pract_units=1");
        }
        QMap<int, QVariantMap> hours;
        // Plants the hours for all three graduates. Tests call plantCards() again with only the
        // fields they spoil, and rely on the values given here staying in place.
        for (int id = 1; id <= 3; ++id)
            hours.insert(id, {{"AllProgrammEdit", "5940"}, {"SpecKodEdit", "38.02.01"}, {"Pract_1_3", "72"},
                              {"Pract_2_3", "108"}});
        plantCards(path, hours);
        return path;
    }

private slots:
    void initTestCase()
    {
        // Both paths must be set before the first command runs, so that layouts are installed into
        // the temporary folder and user settings are neither read from nor written to the real
        // profile.
        InstallFolder::setPath(m_install.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store.path());
        QVERIFY(QFile::copy(GRADIX_BIN_DIR "/sql.ini", m_install.filePath("sql.ini")));
        m_out = qEnvironmentVariable("GRADIX_PRINT_PROOFS", m_install.path());
        QDir().mkpath(m_out);
        // The shipped layouts go into place as at start.
        QVERIFY(CliRun::of({"documents"}).code == 0);
        // Prints one document from end to end before any test. If it fails, Qt Test skips the test
        // functions, so a broken installation is reported once and not as many unrelated faults.
        QCOMPARE(CliRun::of({"print", freshJournal("install.db3"), "--document", "21", "--dump"}).code, 0);
    }
    // The folder is about to be deleted with this object, so the shared path must not go on
    // pointing at it.
    void cleanupTestCase() { InstallFolder::setPath({}); }

    void documentsAreListedByNumberAndName()
    {
        const CliRun r = CliRun::of({"documents"});
        QCOMPARE(r.code, 0);
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QVERIFY(lines.contains(QStringLiteral("22\tДиплом о среднем профессиональном образовании (образец 2023 года)")));
        QVERIFY(lines.contains(
            QStringLiteral("23\tПриложение к диплому о среднем профессиональном образовании (образец 2023 года)")));
        QVERIFY(lines.contains(QStringLiteral("5\tДиплом ФГОС ВПО")));
        QVERIFY(lines.contains(QStringLiteral("20\tКнига регистрации")));
        // Exactly one tab per line, with digits before it and a non-empty name after it, so a
        // script can split each line at the tab.
        for (const QString &l : lines)
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\t[^\\t]+$")).match(l).hasMatch(), qPrintable(l));
        // Kinds nothing prints are not offered to scripts.
        QVERIFY(!r.out.contains(QStringLiteral("коррекционного класса")));
        QCOMPARE(CliRun::of({"documents", "extra"}).code, 2);
    }

    void everyTitleCarriesItsQrCode_data()
    {
        QTest::addColumn<QString>("setting");
        // An empty setting selects the built-in text, whose five lines are assembled as the
        // expected value in the test.
        QTest::newRow("default") << QString();
        QTest::newRow("web address") << QStringLiteral("https://college.example/check_diploma?n=[Student.\"Диплом_рег_номер\"]");
    }

    void everyTitleCarriesItsQrCode()
    {
        QFETCH(QString, setting);
        const QString journal = freshJournal("title.db3");
        TSettings settings;
        // Stored through QrCodeText, not under a key written out here, so the test does not depend
        // on how the setting is kept.
        QrCodeText::store(settings, setting);
        Report report;
        QVERIFY(print(journal, DocumentKinds::SpoDiploma2023, settings, report));
        const PreparedDocument &doc = report.preparedDocument();
        // One title page for each graduate, in the order of PrintJournal::card(0) to card(2).
        QCOMPARE(doc.pages.size(), 3);
        if (setting.isEmpty())
            keep(report, QStringLiteral("spo-diploma-2023"));
        // The designer and the messages name the code as the user reads it.
        QVERIFY(dynamic_cast<ReportBarcode *>(report.findObject(QStringLiteral("QR_код_документа"))));

        for (int n = 0; n < 3; ++n) {
            const TSettings card = PrintJournal::card(n, 12);
            const QString regNumber = card.GetValue("DiplomRegNumEdit");
            // The default text is five lines: document, series and number, registration number,
            // date of issue, full name. With the web address, the bracketed field is replaced by
            // each graduate's own registration number.
            const QString expected = setting.isEmpty()
                ? QStringList{"Диплом о СПО", card.GetValue("DiplomSNEdit"), "Рег. № " + regNumber, "30.06.2012",
                              card.GetValue("FIOEdit")}
                      .join('\n')
                : "https://college.example/check_diploma?n=" + regNumber;
            const PreparedPage &page = doc.pages[n];
            QCOMPARE(page.sizeMm, QSizeF(290, 205));
            QList<const PreparedBarcode *> codes;
            // Page items are a variant; get_if gives null for the other kinds, so only barcodes
            // are collected. The pointers stay good because the prepared document is not changed
            // while they are used.
            for (const PreparedItem &item : page.items)
                if (const auto *b = std::get_if<PreparedBarcode>(&item))
                    codes << b;
            QCOMPARE(codes.size(), 1);
            // The whole code must lie inside the field, from 10 to 40 mm across and from 165 to
            // 195 mm down. The millionth of a millimetre only absorbs rounding.
            QVERIFY2(qrFieldMm.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(codes[0]->rectMm),
                     qPrintable(doc.dump().section('\n', 0, 3)));
            // First the text the code was given, then below what can be read from the drawn
            // picture: a failure here points to the wording, a failure there to the drawing.
            QCOMPARE(codes[0]->text, expected);
            // Read back as a reader reads the printed blank, at 300 dots per inch, and as a
            // phone at arm's length sees it, at 150: modules of half a millimetre or more.
            QCOMPARE(QrDecode::decode(QrDecode::render(page, 300 / 25.4)), QStringList{expected});
            // At 150 dots per inch there are about 5.9 pixels to a millimetre, so a module of 0.5
            // mm is some 3 pixels wide. The one-element list also demands that the page holds no
            // second readable code.
            QCOMPARE(QrDecode::decode(QrDecode::render(page, 150 / 25.4)), QStringList{expected});
            // Only a name of 57 letters makes the default code denser than that (the check warns).
            if (n > 0 || !setting.isEmpty())
                QVERIFY2(codes[0]->moduleMm >= QrCode::minimumModuleMm, qPrintable(QString::number(codes[0]->moduleMm)));
        }
        // The default text may bring only the warning about hard reading, owed to the long name on
        // the first page; the web address is short enough that no warning at all is accepted.
        for (const QString &w : doc.warnings)
            QVERIFY2(setting.isEmpty() && w.contains(QStringLiteral("может не читаться")), qPrintable(w));
    }

    // The check warns of a code whose modules a phone may not tell apart, naming the
    // graduate, and lets the default text pass; the parameters dialog says the same.
    void checkWarnsOfADenseQrCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("warned");     // rows
        // A name of 57 letters is too long even for the default text.
        QTest::newRow("default") << QString() << QList<int>{0};
        // Labels, the institution and the qualification are added to the name, which makes the
        // code too dense for all three graduates, even those with ordinary names.
        QTest::newRow("institution and words") << QStringList{"[vuz_full_name]", "[Наименование_документа]",
                                                              "Серия и номер: [Student.\"Диплом_номер\"]",
                                                              "Регистрационный номер: [Student.\"Диплом_рег_номер\"]",
                                                              "Дата выдачи: [Дата_выдачи] года", "[Student.\"ФИО\"]",
                                                              "Квалификация: [Квалификация]"}
                                                      .join('\n')
                                               << QList<int>{0, 1, 2};
    }
    void checkWarnsOfADenseQrCode()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, warned);
        const QString path = freshJournal("dense.db3");
        TSettings settings;
        QrCodeText::store(settings, text);
        ScriptedPrompter prompter;
        JournalFile journal(prompter);
        QVERIFY(journal.openFile(path));
        JournalCheck check(journal, settings);
        // The result tells whether the check could be carried out, not whether it found something:
        // the rows of this table expect findings and still expect true here.
        QVERIFY2(check.run(DocumentKinds::SpoDiploma2023, {}, MainListOrder::selectStatement({})), qPrintable(check.error()));
        // The findings are read after closing, so they must carry their own texts and row numbers.
        journal.CloseJournal(false);
        QList<int> rows;
        for (const PrintFinding &f : check.findings()) {
            // Other rules may report on these cards too; only findings about the QR code are
            // compared.
            if (f.rule != PrintFinding::Rule::QrCode)
                continue;
            rows << f.row;
            // A dense code is a warning, not an error, so it alone does not make a card faulty.
            // The line has to name both the limit and the graduate.
            QVERIFY2(f.line().contains(QStringLiteral("меньше 0,5 мм")) && !f.isError()
                         && f.line().contains(PrintJournal::card(f.row, 12).GetValue("FIOEdit")),
                     qPrintable(f.line()));
        }
        QCOMPARE(rows, warned);
        // The parameters dialog's sample graduate has a long name of 43 letters.
        const bool dense = warned.size() == 3;
        // Works from the settings alone, with the sample graduate. The default text fits the 43
        // letters of that name, though the 57 letters of row 0 are too many, hence dense is false
        // for a table row that still warns once.
        const QrCodeText::Density density = QrCodeText::densityOf(QrCodeText::of(settings));
        QCOMPARE(density.moduleMm < QrCode::minimumModuleMm, dense);
        QVERIFY2(QrCodeText::describe(density).contains(dense ? "телефон может не прочитать" : "читается"),
                 qPrintable(QrCodeText::describe(density)));
    }

    // Under Xvfb, with GRADIX_SCREENSHOTS set: the print dialog over the preview of the
    // title, on the title's own paper.
    void printDialogPicture()
    {
        // Takes pictures for a person to look at; the one thing checked about them is that the
        // first was saved. Without the variable the test is skipped, as it needs a real or virtual
        // screen.
        const QString dir = qEnvironmentVariable("GRADIX_SCREENSHOTS");
        if (dir.isEmpty())
            QSKIP("GRADIX_SCREENSHOTS not set");
        // Qt's own texts in Russian, as the program shows them.
        QTranslator russian;
        // Installed before the preview is built, since widgets take their captions when they are
        // created. The button search below depends on it, because it looks for a Russian caption.
        if (russian.load(GRADIX_BIN_DIR "/translations/qtbase_ru.qm"))
            QCoreApplication::installTranslator(&russian);
        Report report;
        QVERIFY(print(freshJournal("shot.db3"), DocumentKinds::SpoDiploma2023, {}, report));
        report.name = QStringLiteral("Диплом о среднем профессиональном образовании (образец 2023 года) - Иванов Иван Иванович");
        ScriptedPrompter prompter;
        // A file of its own keeps printer offsets saved elsewhere out of this test. It is declared
        // before PrinterOffsets, which keeps working through the pointer to it.
        QSettings store(m_install.filePath("offsets.ini"), QSettings::IniFormat);
        PrinterOffsets offsets(&store);
        ReportPreviewDialog preview(report, offsets, prompter);
        preview.resize(1366, 740);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        preview.navigator().setCurrentPage(1);
        bool taken = false;
        // Must be registered before the action is triggered, because the trigger returns only when
        // the print dialog has closed. For the same reason the timers may capture local variables
        // by reference.
        preview.whenPrintDialogShown([&](QDialog &dialog) {
            // The delays let the windows settle and repaint: 600 ms until the options unfold, 400
            // more until the first picture, then 600 for the properties. With the dialog as
            // context, a timer dies with it.
            QTimer::singleShot(600, &dialog, [&] {
                // The options the dialog folds away at first: the paper's size and orientation.
                for (QPushButton *b : dialog.findChildren<QPushButton *>())
                    if (b->text().endsWith(QLatin1String(">>")))
                        b->click();
                // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the
                // grandparent of the page, not its parent.
                if (auto *paper = dialog.findChild<QWidget *>(QStringLiteral("DocumentPaper")))
                    if (auto *tabs = qobject_cast<QTabWidget *>(paper->parentWidget()->parentWidget()))
                        tabs->setCurrentWidget(paper);
                QTimer::singleShot(400, &dialog, [&] {
                    // Window 0 means the whole screen, so the picture shows the preview behind the
                    // dialog as well.
                    taken = QGuiApplication::primaryScreen()->grabWindow(0).save(dir + "/print-dialog-spo-title.png");
                    // The printer's properties: the paper the dialog was given.
                    QPushButton *properties = nullptr;
                    // The ampersand marking the shortcut letter is removed before comparing. If no
                    // button matches, the pointer stays null and the click is left out.
                    for (QPushButton *b : dialog.findChildren<QPushButton *>())
                        if (b->text().remove('&') == QStringLiteral("Свойства"))
                            properties = b;
                    // Started before the click below: the properties open as a modal dialog, and
                    // the click does not return until it closes, so only a timer already running
                    // can act inside it.
                    QTimer::singleShot(600, &dialog, [&] {
                        QGuiApplication::primaryScreen()->grabWindow(0).save(dir + "/print-dialog-spo-title-paper.png");
                        // The inner dialog has to go first. If none opened, the active modal
                        // widget is the print dialog itself, which is rejected once on the next
                        // line.
                        if (QWidget *open = QApplication::activeModalWidget(); open && open != &dialog)
                            qobject_cast<QDialog *>(open)->reject();
                        dialog.reject();
                    });
                    if (properties)
                        properties->click();
                });
            });
        });
        // Blocks until the timers above have rejected the dialog, after which the pictures have
        // been taken.
        preview.action(QStringLiteral("Печать"))->trigger();
        QCoreApplication::removeTranslator(&russian);
        QVERIFY(taken);
    }

    // Printed from the preview through the print dialog, left as it opened: the title on
    // its own paper, landscape, nothing asked.
    void printDialogKeepsTheDocumentsPaper_data()
    {
        QTest::addColumn<bool>("viaProperties");
        QTest::addColumn<QString>("choice");     // A4 in this orientation chosen in the properties
        QTest::addColumn<QString>("pageSize");   // as pdfinfo tells; empty: refused
        // A pattern for the size in points, 72 to the inch: 290 mm is about 822.05 and 205 mm
        // about 581.1. The class [12] lets 821 pass too, should the size be rounded down.
        const QString title = R"(82[12](\.\d+)? x 581(\.\d+)?)";
        QTest::newRow("dialog as it opened") << false << QString() << title;
        QTest::newRow("properties opened, OK") << true << QString() << title;
        // A4 landscape is 297 × 210 mm and holds the 290 × 205 mm title; turned to portrait it is
        // only 210 mm wide, so the next row expects a refusal.
        QTest::newRow("A4 landscape chosen: the title fits") << true << "landscape" << R"(842(\.\d+)? x 595(\.\d+)?)";
        QTest::newRow("A4 portrait chosen: refused") << true << "portrait" << QString();
    }
    void printDialogKeepsTheDocumentsPaper()
    {
        QFETCH(bool, viaProperties);
        QFETCH(QString, choice);
        QFETCH(QString, pageSize);
        QSizeF propertiesShown;
        Report report;
        QVERIFY(print(freshJournal("dialog.db3"), DocumentKinds::SpoDiploma2023, {}, report));
        ScriptedPrompter prompter;
        QSettings store(m_install.filePath("offsets.ini"), QSettings::IniFormat);
        PrinterOffsets offsets(&store);
        ReportPreviewDialog preview(report, offsets, prompter);
        const QString pdf = m_install.filePath("through-dialog.pdf");
        // Each row writes to the same name. Removing the old PDF ensures that a file found later
        // was written by this run, and makes its absence proof that a refusal printed nothing.
        QFile::remove(pdf);
        // Set on the preview's own printer, so that accepting the dialog writes a file and no real
        // printer is needed.
        preview.printer().setOutputFormat(QPrinter::PdfFormat);
        preview.printer().setOutputFileName(pdf);
        QString shown;
        preview.whenPrintDialogShown([&](QDialog &dialog) {
            if (auto *paper = dialog.findChild<QLabel *>(QStringLiteral("DocumentPaper")))
                shown = paper->text();
            // Checked as the dialog opens, before anything is touched: the printer must already be
            // set to the title's sheet.
            QVERIFY(ReportPrintJob::hasSheet(preview.printer(), QSizeF(290, 205)));
            // Zero delay puts this off until the dialog's own event loop runs, so the dialog is
            // really open when it is accepted.
            QTimer::singleShot(0, &dialog, [&, viaProperties, choice] {
                // Widgets are found by object name and not by caption, so this test needs no
                // translation installed.
                QPushButton *properties = dialog.findChild<QPushButton *>("properties");
                if (viaProperties && properties) {
                    // The printer's properties show the title's paper; "ОК" there keeps it.
                    QTimer::singleShot(50, &dialog, [&] {
                        // Runs in the event loop of the properties dialog while the mouse release
                        // further down is still waiting. A failed check in here leaves only this
                        // function, not the test.
                        auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                        QVERIFY(open && open != &dialog);
                        auto *width = open->findChild<QDoubleSpinBox *>("pageWidth");
                        auto *height = open->findChild<QDoubleSpinBox *>("pageHeight");
                        auto *landscape = open->findChild<QRadioButton *>("landscape");
                        QVERIFY(width && height && landscape);
                        // Read before another size is chosen, so the title's paper is recorded for
                        // the A4 rows too and the comparison after printing holds for every row
                        // that opens the properties.
                        propertiesShown = QSizeF(width->value(), height->value());
                        QVERIFY(landscape->isChecked());
                        if (!choice.isEmpty()) {
                            auto *sizes = open->findChild<QComboBox *>("pageSizeCombo");
                            QVERIFY(sizes);
                            sizes->setCurrentIndex(sizes->findData(QVariant::fromValue(QPageSize(QPageSize::A4))));
                            // The choice is itself the object name of the orientation button,
                            // "landscape" or "portrait". It is clicked after the size is set, so
                            // that it has the last word on orientation.
                            open->findChild<QRadioButton *>(choice)->click();
                        }
                        open->accept();
                    });
                    QTest::mousePress(properties, Qt::LeftButton);
                    // The release completes the click and returns only once the properties have
                    // closed; the print dialog is therefore accepted after the paper has been
                    // chosen.
                    QTest::mouseRelease(properties, Qt::LeftButton);
                }
                dialog.accept();
            });
        });
        preview.action(QStringLiteral("Печать"))->trigger();
        QVERIFY2(shown.contains(QStringLiteral("290 × 205 мм, альбомная ориентация")), qPrintable(shown));
        // Left unset when the properties were not opened, hence the condition.
        if (viaProperties)
            QCOMPARE(propertiesShown, QSizeF(290, 205));
        // An empty size marks the refused row. It ends here, since there is no PDF for pdfinfo to
        // read.
        if (pageSize.isEmpty()) {
            // Refused with the reason, nothing printed.
            QCOMPARE(prompter.messages().size(), 1);
            QVERIFY2(prompter.messages()[0].contains(QStringLiteral("В окне печати выбрана бумага A4"))
                         && prompter.messages()[0].contains(QStringLiteral("290 × 205 мм, альбомная ориентация")),
                     qPrintable(prompter.messages()[0]));
            QVERIFY(!QFile::exists(pdf));
            return;
        }
        QVERIFY2(prompter.messages().isEmpty(), qPrintable(prompter.messages().join('\n')));
        QProcess info;
        info.start("pdfinfo", {pdf});
        QVERIFY(info.waitForFinished());
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        // The word boundary keeps 30 or 31 pages from passing as 3, one for each graduate.
        QVERIFY2(out.contains(QRegularExpression(R"(Pages:\s+3\b)")), qPrintable(out));
        QVERIFY2(out.contains(QRegularExpression(R"(Page size:\s+)" + pageSize + " pts")), qPrintable(out));
    }

    void supplementHasBothSidesInHours()
    {
        Report report;
        QVERIFY(print(freshJournal("supplement.db3"), DocumentKinds::SpoSupplement2023, {}, report));
        const PreparedDocument &doc = report.preparedDocument();
        keep(report, QStringLiteral("spo-supplement-2023"));
        QCOMPARE(doc.pages.size(), 6);      // front and reverse side of each of three graduates
        QCOMPARE(doc.pages[0].sizeMm, QSizeF(420, 297));
        const QString dump = doc.dump();
        QVERIFY(dump.contains(QStringLiteral("\"Государственная итоговая аттестация\"")));
        // Volumes appear in hours because freshJournal() sets the journal to them; a single mark
        // of credit units (з.е.) anywhere in the dump would mean that some volume ignored that
        // setting.
        QVERIFY(dump.contains(QStringLiteral("\"4320 час.\"")));
        QVERIFY(dump.contains(QStringLiteral("\"73 час.\"")));
        QVERIFY(!dump.contains(QStringLiteral("з.е.")));
        QVERIFY2(doc.warnings.isEmpty(), qPrintable(doc.warnings.join('\n')));
    }

    // Each fault spoils its blank: status 1, the graduate and the field named.
    void checkCatchesWhatSpoilsTheBlanks_data()
    {
        QTest::addColumn<int>("document");
        QTest::addColumn<QVariantMap>("card");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("says");
        // Honours are claimed and the other marks are planted to suit, so that the final work is
        // the only thing left to object to. Its mark is a position counted from 0: "2" is the
        // third entry, reported as «хорошо».
        const QVariantMap honours{{"ExcellentCB", "1"}, {"DiscCount", "1"}, {"Disc_1_5", "5"}, {"Gos_2_2", "5"},
                                  {"GAKBallEdit", "3"}, {"Kurs_1_2", "5"}};
        QVariantMap thesisGood = honours;
        thesisGood.insert("VKRBallEdit", "2");
        QTest::newRow("honours with the final work at good") << 22 << thesisGood << "С отличием"
                                                             << "выпускная квалификационная работа — «хорошо»";
        // The cards are issued on 30.06.2012. An order of 16.06.2012 allows ten days, up to
        // 26.06.2012, so the issue is four days late.
        QTest::newRow("issue 14 days after the order") << 22 << QVariantMap{{"PrikazDateEdit", "16.06.2012"}}
                                                       << "Дата выдачи" << "не позднее 26.06.2012";
        // The opposite side of the same rule: an order of 02.07.2012 comes two days after the
        // issue.
        QTest::newRow("issue before the order") << 23 << QVariantMap{{"PrikazDateEdit", "02.07.2012"}} << "Дата выдачи"
                                                << "раньше приказа об отчислении";
        QTest::newRow("empty programme total") << 23 << QVariantMap{{"AllProgrammEdit", ""}}
                                               << "Общий объём образовательной программы, академических часов"
                                               << "Объём не указан";
        // Zero is reported differently from an empty field: here a volume was given but cannot be
        // right.
        QTest::newRow("zero classroom hours") << 23 << QVariantMap{{"AllProgrammAudEdit", "0"}}
                                              << "в том числе аудиторных часов" << "равен нулю";
        QTest::newRow("attestation length in words") << 23 << QVariantMap{{"SrokGosEdit", "6 недель"}}
                                                     << "Объём итоговой аттестации, академических часов"
                                                     << "«6 недель» — не число";
        // -1 means that nothing was chosen and has its own message; a position past the end, such
        // as 12 below, is reported as entry 13, counted from 1.
        QTest::newRow("no final work mark chosen") << 23 << QVariantMap{{"VKRBallEdit", "-1"}}
                                                   << "Выпускная работа: оценка" << "Не выбрана оценка выпускной работы";
        QTest::newRow("mark beyond the list") << 23 << QVariantMap{{"VKRBallEdit", "12"}} << "Выпускная работа: оценка"
                                              << "нет оценки номер 13";
        QTest::newRow("no previous document") << 23 << QVariantMap{{"DocMemo", ""}} << "Документ"
                                              << "Документ о предыдущем образовании не указан";
        QTest::newRow("previous document of 1900") << 23 << QVariantMap{{"DYearEdit", "1900"}} << "Документ: год"
                                                   << "«1900» не может быть верным";
        // A year of 0 counts as not given, whereas 1900 counts as given and wrong.
        QTest::newRow("previous document without a year") << 23 << QVariantMap{{"DYearEdit", "0"}} << "Документ: год"
                                                          << "не указан";
    }

    void checkCatchesWhatSpoilsTheBlanks()
    {
        QFETCH(int, document);
        QFETCH(QVariantMap, card);
        QFETCH(QString, field);
        QFETCH(QString, says);
        const QString journal = freshJournal("check.db3");
        plantCards(journal, {{2, card}});
        const CliRun r = CliRun::of({"check", journal, "--document", QString::number(document), "--all"});
        // Errors set the code to 1. Warnings alone leave it at 0, so they are tolerated in the
        // lines below.
        QCOMPARE(r.code, 1);
        bool found = false;
        for (const QString &line : r.out.split('\n', Qt::SkipEmptyParts)) {
            // Field and reason must stand in the same line; found separately in two lines they
            // would not show that the reason belongs to the field.
            if (line.startsWith(QStringLiteral("строка 2: Иванов Иван Иванович: ") + field) && line.contains(says))
                found = true;
            // Only the planted graduate is faulted, and only by errors of the plant.
            QVERIFY2(line.startsWith(QStringLiteral("строка 2: ")) || line.contains(QStringLiteral("предупреждение")),
                     qPrintable(r.out));
        }
        QVERIFY2(found, qPrintable(r.out));
    }

    // The check and printing judge a mark by one rule and name its fault in the same
    // words: the position 20 is the 21st entry of the mark list, which has fewer.
    void checkAndPrintNameAMarkFaultAlike()
    {
        const QString journal = freshJournal("mark.db3");
        plantCards(journal, {{2, {{"VKRBallEdit", "20"}}}});
        const QString fault = QStringLiteral("Оценка выпускной работы: в списке оценок журнала нет оценки номер 21");
        const CliRun check = CliRun::of({"check", journal, "--document", "23", "--rows", "2"});
        QCOMPARE(check.code, 1);
        QStringList checkSays;
        for (const QString &line : check.out.split('\n', Qt::SkipEmptyParts))
            if (line.contains(QStringLiteral("Выпускная работа: оценка")))
                checkSays << line;
        // One fault, one line: the same mark must not be reported twice under different rules.
        QCOMPARE(checkSays.size(), 1);
        // The check gives the full name and the field before the shared wording; printing, below,
        // gives the surname with initials before the same wording.
        QVERIFY2(checkSays.first().contains(QStringLiteral("Иванов Иван Иванович: Выпускная работа: оценка: ошибка: ") + fault),
                 qPrintable(check.out));
        const CliRun print = CliRun::of(
            {"print", journal, "--document", "23", "--rows", "2", "--out", m_install.filePath("mark.pdf")});
        QVERIFY2(print.err.contains(QStringLiteral("Иванов И. И.: ") + fault), qPrintable(print.err));
        // The user counts entries from 1, so the stored position 20 must not appear in the
        // message.
        QVERIFY2(!print.err.contains(QStringLiteral("номер 20")), qPrintable(print.err));
    }

    void cleanCardsPass_data()
    {
        QTest::addColumn<int>("document");
        QTest::newRow("title") << 22;
        QTest::newRow("supplement") << 23;
        QTest::newRow("register book") << 20;
    }

    void cleanCardsPass()
    {
        QFETCH(int, document);
        // Starts the register book at 401, because a first line that differs from the first
        // registration number is itself an error, as the "first line" case further down shows with
        // 41.
        const QString journal = freshJournal("clean.db3", "401");
        const CliRun r = CliRun::of({"check", journal, "--document", QString::number(document), "--all"});
        QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
        // The summary goes to the error stream and counts errors apart from warnings; the long
        // name of the first graduate may still bring a warning about its QR code.
        QVERIFY2(r.err.contains(QStringLiteral("ошибок: 0")), qPrintable(r.err));
    }

    // The book lists the graduates by registration number from the first line number,
    // so each line's number is its diploma's registration number.
    void registerBookLinesAreRegistrationNumbers()
    {
        const QString journal = freshJournal("book.db3", "401");
        // Stored out of order: the journal's own order is 403, 401, 402.
        plantCards(journal, {{1, {{"DiplomRegNumEdit", "РН-403"}}}, {2, {{"DiplomRegNumEdit", "РН-401"}}},
                        {3, {{"DiplomRegNumEdit", "РН-402"}}}});
        // Numbers stored out of order are no fault: sorted, they run on from the first line
        // without a gap.
        QCOMPARE(CliRun::of({"check", journal, "--document", "20", "--all"}).code, 0);
        Report report;
        QVERIFY(print(journal, DocumentKinds::RegisterBook, {}, report));
        keep(report, QStringLiteral("register-book"));
        QStringList lines, numbers;
        // Three graduates are looked for on the first page only. Items come in the order they were
        // laid out, so the two lists also show the order of the printed lines.
        for (const PreparedItem &item : report.preparedDocument().pages.first().items) {
            const auto *t = std::get_if<PreparedText>(&item);
            if (t && t->objectName == QLatin1String("mmoNumber"))
                lines << t->lines.first().text;
            if (t && t->objectName == QLatin1String("mmoRegNumber"))
                numbers << t->lines.first().text;
        }
        QCOMPARE(lines, (QStringList{"401", "402", "403"}));
        // The second list proves the sorting, the first that line numbers start at 401 and not at
        // 1; equal positions in both show each number on its own line.
        QCOMPARE(numbers, (QStringList{"РН-401", "РН-402", "РН-403"}));
    }

    void registerBookCheckSaysWhereNumbersCannotAgree_data()
    {
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("says");
        QTest::newRow("missing") << "401" << QStringList{"РН-401", "", "РН-402"} << 2 << "Нет регистрационного номера";
        // The fault is reported at the second holder of the number, row 3, not at the first.
        QTest::newRow("repeated") << "401" << QStringList{"РН-401", "РН-402", "РН-402"} << 3 << "не у одного";
        // Judged in sorted order: 401, 402, 405. After 402 the book needs 403, so the fault falls
        // on row 2, where 405 is stored, although row 3 comes later in the journal.
        QTest::newRow("gap") << "401" << QStringList{"РН-401", "РН-405", "РН-402"} << 2 << "не подряд после 402";
        QTest::newRow("first line") << "41" << QStringList{"РН-401", "РН-402", "РН-403"} << 1
                                    << "начинается со строки 41";
        // Only the digits can be matched to a line number, so РН-А, which has none, cannot be
        // placed in the book.
        QTest::newRow("no digits") << "401" << QStringList{"РН-401", "РН-402", "РН-А"} << 3 << "нет числа";
    }

    void registerBookCheckSaysWhereNumbersCannotAgree()
    {
        QFETCH(QString, firstLine);
        QFETCH(QStringList, numbers);
        QFETCH(int, row);
        QFETCH(QString, says);
        const QString journal = freshJournal("book-faults.db3", firstLine);
        QMap<int, QVariantMap> changes;
        // Cards are planted by numbers from 1, the list is counted from 0.
        for (int i = 0; i < numbers.size(); ++i)
            changes.insert(i + 1, {{"DiplomRegNumEdit", numbers[i]}});
        plantCards(journal, changes);
        const CliRun r = CliRun::of({"check", journal, "--document", "20", "--all"});
        QCOMPARE(r.code, 1);
        // Turns the printed row, counted from 1, into the index of its card: row 3 gives card 2.
        // The remainder keeps the index within the three graduates.
        const QString name = PrintJournal::card((row - 1) % 3, 12).GetValue("FIOEdit");
        QVERIFY2(r.out.contains(QStringLiteral("строка %1: %2: Рег. номер: ошибка: ").arg(row).arg(name)), qPrintable(r.out));
        QVERIFY2(r.out.contains(says), qPrintable(r.out));
    }
};

// The preview and print dialogs are widgets, so a full QApplication is needed, not the variant
// without a GUI.
QTEST_MAIN(TestSpoDiploma)
#include "test_spo_diploma.moc"
