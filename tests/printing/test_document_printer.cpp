/*
 * Prints real layouts through DocumentPrinter and checks what comes out: the text dump of the
 * prepared pages, the report's name, the errors kept by the printer and the silence of the
 * prompter. Before each test init() rebuilds the fixture with five graduates, writes the layout
 * file and clears the report and the prompter. A test then adjusts the settings, properties or
 * cards, makes a printer over that shared state and prints by row index. The last tests check the
 * installing of the factory layouts and the table of document kinds, without a printer.
 */
#include "PrintFixture.h"

#include "core/ScriptedPrompter.h"
#include "printing/DocumentPrinter.h"
#include "printing/FactoryLayouts.h"
#include "printing/DocumentKinds.h"
#include "report/PreparedDocument.h"
#include "report/Report.h"

#include <QTemporaryDir>
#include <QFileInfo>
#include <QTest>

namespace {
// A layout naming the graduate on its one page, with a course-work band on the reverse.
const char layoutXml[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
 <page name="Page1" paperWidth="210" paperHeight="297">
  <memo name="mmoName" left="0" top="0" width="600" height="20" wordWrap="0">Имя: [Фамилия_Именительный]; [kurs_stolb]</memo>
  <band type="header" name="bndHeaderCourseWorks" top="0" height="20">
   <memo name="mmoCaption" left="0" top="0" width="600" height="20" wordWrap="0">Курсовые работы</memo>
  </band>
  <band type="masterData" name="bndCourseWorks" top="0" height="20" dataSet="Курсовые">
   <memo name="mmoWork" left="0" top="0" width="600" height="20" wordWrap="0">Работа: [Курсовые."Наименование"]</memo>
  </band>
 </page>
</report>
)";
}

class TestDocumentPrinter : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Replaced as a whole by init(), so the cards, settings and properties changed by one test do
    // not reach the next.
    PrintFixture f;
    // Records what would be shown to the user. The printing tests expect it to stay empty even
    // when a value fails, because errors are fetched with takeErrors().
    ScriptedPrompter prompter;
    // Outlives the printers, so its pages stay after a run; nothingToPrint() relies on this.
    Report report;
    // The path of the layout file written by init(), not its XML.
    QString layout;

    // Makes a new printer for the calling test, so the kept errors and the loaded card start
    // afresh.
    std::unique_ptr<DocumentPrinter> printer()
    {
        return std::make_unique<DocumentPrinter>(
            report, DocumentPrinter::Inputs{f.students, f.loader(), f.properties, f.settings, f.marks, f.entranceTests},
            prompter);
    }
    // WriteOnly truncates, so init() can write the same name before every test. The QFile closes
    // on return, which puts the bytes on disk before a printer opens the path.
    QString write(const QString &name, const QByteArray &xml)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(xml);
        return path;
    }
    QString dump() const { return report.preparedDocument().dump(); }

private slots:
    void init()
    {
        f = PrintFixture();
        QList<QVariantList> rows;
        QList<TSettings> cards;
        // Record ids run from 1 while rows count from 0: row 4 holds id 5, "Выпускник5" and
        // "Курсовая5". The numbers in the names show whose card a document was filled from.
        for (int i = 1; i <= 5; ++i) {
            rows << QVariantList{i, QStringLiteral("Выпускник%1").arg(i)};
            // The row holds the surname alone and the card the full name, so initials or a full
            // name in the results must come from the card. The mark is a code: "5" prints as
            // "отлично".
            cards << PrintFixture::card({{"FIOEdit", QStringLiteral("Выпускник%1 Имя Отчество").arg(i)},
                                         {"KursCount", "1"},
                                         {"Kurs_1_1", QStringLiteral("Курсовая%1").arg(i)},
                                         {"Kurs_1_2", "5"}});
        }
        f.setRows({"id", "FIO"}, rows, cards);
        layout = write("layout.fr3", layoutXml);
        prompter.clearRecords();
        report.clear();
    }

    void rowsToPrint()
    {
        // The ticked rows {4, 0, 2} and the selected row 3 are merged and sorted, whatever the
        // order of ticking.
        QCOMPARE(DocumentPrinter::rowsToPrint(6, {4, 0, 2}, 3), (QList<int>{0, 2, 3, 4}));
        // Row 2 is both ticked and selected and still appears once.
        QCOMPARE(DocumentPrinter::rowsToPrint(6, {1, 2}, 2), (QList<int>{1, 2}));
        // A selected row of -1 adds nothing, so the result is empty.
        QCOMPARE(DocumentPrinter::rowsToPrint(6, {}, -1), QList<int>());
    }

    // Three ticked and one selected: four documents in list order, each with its own card.
    void fourDocumentsInListOrder()
    {
        auto p = printer();
        // Rows 0, 1, 2 and 4 are printed, that is graduates 1, 2, 3 and 5. Row 3 is the gap that
        // the checks below look for.
        QVERIFY(p->PrintSelected(layout, DocumentPrinter::rowsToPrint(5, {4, 0, 2}, 1)));
        const QString text = dump();
        QCOMPARE(report.preparedDocument().pages.size(), 4);
        // Holds the position of each graduate's name in the dump, as text. indexOf() gives -1 for
        // a name that is absent, hence the "-1" expected for graduate 4.
        QStringList order;
        for (int i = 1; i <= 5; ++i)
            order << QString::number(text.indexOf(QStringLiteral("Имя: Выпускник%1;").arg(i)));
        QCOMPARE(text.count(QStringLiteral("Имя: ")), 4);
        QCOMPARE(order[3], QStringLiteral("-1"));
        QVERIFY(order[0].toInt() < order[1].toInt() && order[1].toInt() < order[2].toInt()
                && order[2].toInt() < order[4].toInt());
        // The name and the course work carry the same number, so the card was changed along with
        // the row.
        QVERIFY(text.contains(QStringLiteral("Имя: Выпускник5; Курсовая5, отлично")));
        QCOMPARE(report.name, QFileInfo(layout).completeBaseName());   // several graduates: the document's name
        QCOMPARE(prompter.messages(), QStringList());
    }

    void nothingToPrint()
    {
        auto p = printer();
        // Leaves a page in the report, so that the empty run after it has something to remove.
        // Printing no rows counts as success.
        QVERIFY(p->PrintSelected(layout, {0}));
        QVERIFY(p->PrintSelected(layout, {}));
        QVERIFY(report.preparedDocument().pages.isEmpty());   // no pages of an earlier run
    }

    void missingOrDamagedLayout()
    {
        auto p = printer();
        const QString missing = m_dir.filePath("нет.fr3");
        QVERIFY(!p->PrintSelected(missing, {0}));
        // Taking the errors also empties the printer's list. The checks for exactly one error
        // after the next two failures depend on that.
        QCOMPARE(p->takeErrors(),
                 QStringList{QStringLiteral("Файл \"%1\" не найден, переустановите приложение").arg(missing)});
        QVERIFY(!p->PrintJournal(missing));
        QCOMPARE(p->takeErrors().size(), 1);
        // The XML breaks off inside a tag: the file exists but cannot be parsed, which is also a
        // failure with one error.
        QVERIFY(!p->PrintSelected(write("bad.fr3", "<report><page"), {0}));
        QCOMPARE(p->takeErrors().size(), 1);
        // Kept for the caller to tell once; nothing shown meanwhile.
        QVERIFY(prompter.messages().isEmpty());
        QVERIFY(report.preparedDocument().pages.isEmpty());
    }

    // A layout with TotalPages# is prepared twice; its faulty value is told once.
    void faultyValueToldOncePerDocument()
    {
        // "x" is not a mark code. The card is changed after init() and before printing, when the
        // printer reads it.
        f.cards[0].SetValue(QStringLiteral("Kurs_1_2"), QStringLiteral("x"));
        // The closing tag is part of the searched text, so the page count goes at the end of the
        // name memo.
        const QString twoPass = write("pages.fr3", QByteArray(layoutXml).replace(
            "[kurs_stolb]</memo>", "[kurs_stolb] из [TotalPages#]</memo>"));
        auto p = printer();
        // A faulty value does not make printing fail: the call returns true and the fault is found
        // in takeErrors().
        QVERIFY(p->PrintSelected(twoPass, {0}));
        QVERIFY(prompter.messages().isEmpty());
        const QStringList errors = p->takeErrors();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(QStringLiteral("Выпускник1 И. О.: Оценки курсовых работ: строка 1")),
                 qPrintable(errors.first()));
        // With a single graduate the full name from the card is added to the layout's base name;
        // with several, as in fourDocumentsInListOrder(), the base name stands alone.
        QCOMPARE(report.name, QFileInfo(twoPass).completeBaseName() + QStringLiteral(" - Выпускник1 Имя Отчество"));
    }

    // The reverse-side bands follow KursOborot at every preparation.
    void reverseSideBands_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("onReverse");
        // "1" is the one value here that moves the course works to the reverse side; "0", empty
        // and "yes" leave them on the front.
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("other") << "yes" << false;
    }
    void reverseSideBands()
    {
        QFETCH(QString, value);
        QFETCH(bool, onReverse);
        f.settings.SetValue("KursOborot", value);
        auto p = printer();
        // Two graduates are printed, so that the bands are checked on the second document as well
        // as on the first.
        QVERIFY(p->PrintSelected(layout, {1, 2}));
        const QString text = dump();
        // The front and the reverse exclude each other: with "1" the memo refers to the reverse
        // side and the bands print, otherwise the memo lists the works and both bands, header
        // included, are hidden.
        QCOMPARE(text.contains(QStringLiteral("Приведены на обороте")), onReverse);
        QCOMPARE(text.contains(QStringLiteral("Работа: Курсовая2")), onReverse);
        QCOMPARE(text.contains(QStringLiteral("Работа: Курсовая3")), onReverse);
        QCOMPARE(text.contains(QStringLiteral("Курсовые работы")), onReverse);
        QCOMPARE(text.contains(QStringLiteral("Курсовая2, отлично")), !onReverse);
        // The layout in memory changes, its file does not.
        QVERIFY(!QFile(layout).readAll().contains("visible"));
    }

    // Every document reads its card once; a layout without the bands is fine.
    void eachDocumentReadsItsCardOnce()
    {
        auto p = printer();
        // Reset after the printer is made, so that the count covers the printing alone.
        f.loads = 0;
        QVERIFY(p->PrintSelected(layout, {0, 1, 2}));
        // Each document asks for the name and for the course works, yet three documents cost three
        // loads.
        QCOMPARE(f.loads, 3);
        // loadedRecord() gives the record id, not the row: the last row printed is 2 and its id is
        // 3.
        QCOMPARE(p->loadedCard().loadedRecord(), 3);
        f.settings.SetValue("PractOborot", "1");
        Report plain;
        QVERIFY(!plain.setObjectVisible("bndPractics", true));
    }

    // The register book over the whole journal numbers its lines from first_number.
    void registerBookNumbersFromFirstNumber()
    {
        f.properties.SetValue("first_number", "41");
        auto p = printer();
        f.students.setCurrentRow(3);
        QVERIFY(p->PrintJournal(write("book.fr3", FactoryLayouts::layout(DocumentKinds::RegisterBook))));
        const QString text = dump();
        // Five graduates take the numbers 41 to 45. The quotes in the searched text stop "41" from
        // matching inside a longer number, and the absence of "46" shows that no line was added.
        for (int i = 0; i < 5; ++i)
            QVERIFY2(text.contains(QStringLiteral("\"%1\"").arg(41 + i)), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("\"46\"")));
        QVERIFY(text.indexOf(QStringLiteral("Выпускник1")) < text.indexOf(QStringLiteral("Выпускник5")));
        // Dates missing in these rows: kept, one for each graduate.
        QVERIFY(!p->takeErrors().isEmpty());
        QVERIFY(prompter.messages().isEmpty());
    }

    void factoryLayoutsInstallWithoutReplacing()
    {
        // The base path must end with a separator, because LayoutPath() appends "Blanks" straight
        // to it.
        const QString base = m_dir.filePath("data") + QLatin1Char('/');
        // The Blanks directory alone is made here; its Defaults subdirectory is left to install().
        QDir().mkpath(base + "Blanks");
        const QString tuned = DocumentKinds::LayoutPath(base, DocumentKinds::Diploma);
        QFile file(tuned);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("tuned");
        file.close();
        // An empty list is the result of success, also when a layout is already in place.
        QCOMPARE(FactoryLayouts::install(base), QStringList());
        // Each kind gets two files: a working layout, kept if it exists, and a factory copy that
        // holds the shipped bytes.
        for (int n : DocumentKinds::factoryKinds()) {
            QVERIFY(QFile::exists(DocumentKinds::LayoutPath(base, n)));
            QFile factory(DocumentKinds::FactoryLayoutPath(base, n));
            QVERIFY(factory.open(QIODevice::ReadOnly));
            QCOMPARE(factory.readAll(), FactoryLayouts::layout(n));
            // Every shipped layout loads.
            Report r;
            QVERIFY(r.loadXml(FactoryLayouts::layout(n)).ok());
        }
        // The layout written before install() still holds its own text, so the working copy was
        // not overwritten.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("tuned"));
    }

    void documentKinds()
    {
        // -1 is a kind with a name of its own, while a number outside the table, such as 24, gives
        // an empty string.
        QCOMPARE(DocumentKinds::DocumentName(-1), QStringLiteral("Корректор"));
        QCOMPARE(DocumentKinds::DocumentName(9), QStringLiteral("Приложение к диплому ФГОС ВПО (лицевая сторона)"));
        QCOMPARE(DocumentKinds::DocumentName(21), QStringLiteral("Список выпускников"));
        QCOMPARE(DocumentKinds::DocumentName(22),
                 QStringLiteral("Диплом о среднем профессиональном образовании (образец 2023 года)"));
        QCOMPARE(DocumentKinds::DocumentName(24), QString());
        QVERIFY(DocumentKinds::isPerGraduate(23) && !DocumentKinds::isPerGraduate(20) &&
                !DocumentKinds::isPerGraduate(17));
        // The base keeps its own separators and the rest is joined with QDir::separator(), so the
        // expected text is built the same way to hold on every platform.
        QCOMPARE(DocumentKinds::LayoutPath("D:\\data\\", 19), QStringLiteral("D:\\data\\Blanks") + QDir::separator()
                                                                  + QStringLiteral("Контрольный черновик.fr3"));
        QCOMPARE(DocumentKinds::FactoryLayoutPath("/u/", 20),
                 QStringLiteral("/u/Blanks") + QDir::separator() + "Defaults" + QDir::separator()
                     + QStringLiteral("Книга регистрации.fr3"));
        QVERIFY(DocumentKinds::isOffered(13) && !DocumentKinds::isOffered(3));
    }
};

QTEST_MAIN(TestDocumentPrinter)
#include "test_document_printer.moc"
