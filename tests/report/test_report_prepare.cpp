/*
 * Prepares small reports and checks the documents that come out. A layout is read from a test
 * file, parsed from XML text or assembled in code; data sets and callbacks are then attached,
 * prepare() is run, and preparedDocument() is compared as a text dump or examined item by item.
 * The lists of disciplines are served by DisciplineRows, whose callbacks share one cursor that
 * preparation moves from outside. The data sets are handed over by address and the handlers
 * capture locals by reference, so these objects are declared in the same scope as the report and
 * stay alive through prepare().
 */
#include "report/PreparedDocument.h"
#include "report/QueryDataSet.h"
#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportMemo.h"
#include "report/ReportPage.h"
#include "report/ReportUnits.h"
#include "report/TableRowSource.h"
#include "report/UserDataSet.h"

#include <QtTest>

// QtTest runs the private slots one by one. A slot whose name ends in _data fills the table first,
// and the slot of the same name without the suffix then runs once for each row of it.
class TestReportPrepare : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dumpMatchesExpected_data();
    void dumpMatchesExpected();
    void beginDocumentRunsBeforeAnyValue();
    void eachErrorShownOncePerPreparation();
    void hiddenBandTakesNoSpace();
    void appendingKeepsEarlierDocuments();
    void registerBookNumbersLinesFromVariable();
    void endlessDataSetStops();
    void headingInColumns_data();
    void headingInColumns();
};

namespace {

// The rows of a card's list as the program supplies them: through callbacks.
class DisciplineRows {
public:
    // The callbacks capture this, so a copied or moved object would carry callbacks that still
    // point at the old one. Tests therefore create it in place and pass only the address of its
    // set.
    explicit DisciplineRows(QList<QPair<QString, QVariant>> rows) : m_rows(std::move(rows))
    {
        // The cursor counts from 1, so the first row is 1 and the row index is the cursor minus
        // one.
        set.onFirst = [this] { m_cursor = 1; };
        set.onNext = [this] { ++m_cursor; };
        // Stepping back stops at the first row, so the index passed to m_rows cannot become
        // negative this way.
        set.onPrior = [this] { if (m_cursor > 1) --m_cursor; };
        // End of data means the cursor has passed the last row. With an empty list, onFirst puts
        // the cursor at 1, 1 > 0 holds at once and no row is offered. The flag is only raised
        // here, so the caller has to pass it in as false.
        set.onCheckEOF = [this](bool &eof) { if (m_cursor > m_rows.size()) eof = true; };
        // An unknown field leaves the value as it came. A cursor outside the list is harmless,
        // because QList::value gives a default pair instead of asserting.
        set.onGetValue = [this](const QString &field, QVariant &value) {
            if (field == QStringLiteral("Название"))
                value = m_rows.value(m_cursor - 1).first;
            else if (field == QStringLiteral("Оценка"))
                value = m_rows.value(m_cursor - 1).second;
            else if (field == QStringLiteral("Всего"))
                value = int(m_rows.size());
        };
    }
    // Public, because a test hands its address to Report::addDataSet. The name and field names
    // must match those written in the layouts, such as [Дисциплины."Название"].
    UserDataSet set{QStringLiteral("Дисциплины"),
                    {QStringLiteral("Название"), QStringLiteral("Оценка"), QStringLiteral("Всего")}};

private:
    QList<QPair<QString, QVariant>> m_rows;
    // Number of the current row counted from 1; 0 until onFirst has been called.
    int m_cursor = 0;
};

// A file that cannot be opened gives a null string, so a missing expected dump shows up as a
// failed comparison with any dump that has text.
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

void TestReportPrepare::dumpMatchesExpected_data()
{
    QTest::addColumn<QString>("layout");
    // How many disciplines to supply. The test has three fixed ones and makes up the rest.
    QTest::addColumn<int>("rows");
    // Every band type in shuffled file order, headers and footers, hidden zeros, TotalPages#.
    QTest::newRow("band order") << "bands" << 3;
    // Rows that overflow the sheet: page header, table header repeated, page numbers.
    QTest::newRow("page overflow") << "overflow" << 8;
    // A stretching band with word-wrapped text, invisible band and memo, CR line breaks, landscape.
    QTest::newRow("stretch") << "stretch" << 3;
}

void TestReportPrepare::dumpMatchesExpected()
{
    QFETCH(QString, layout);
    QFETCH(int, rows);
    // The three fixed rows cover a plain mark, a name too long for one line together with a zero
    // mark, and a mark given as text instead of a number.
    QList<QPair<QString, QVariant>> all = {
        {QStringLiteral("История"), 5},
        {QStringLiteral("Очень длинное название дисциплины, которое не помещается в одну строку"), 0},
        {QStringLiteral("Физика"), QStringLiteral("хорошо")},
    };
    // Fills up with numbered rows: for 8 rows this appends "Дисциплина 4" to "Дисциплина 8", since
    // the size is read before the append.
    while (all.size() < rows)
        all.append({QStringLiteral("Дисциплина %1").arg(all.size() + 1), 4});
    DisciplineRows disciplines(all.mid(0, rows));

    Report report;
    // The macro has to expand to a string literal, as it is joined with the file name at compile
    // time.
    const ReportLoadResult loaded = report.load(QStringLiteral(GRADIX_TEST_DATA "/%1.fr3").arg(layout));
    QVERIFY2(loaded.ok(), qPrintable(loaded.error));
    report.addDataSet(&disciplines.set);
    // Variables not named here keep the value they came with. The text for Список mixes a lone CR
    // with CR LF, and both have to end a line, giving three lines.
    report.setVariableCallback([](const QString &name, QVariant &value) {
        if (name == QStringLiteral("Фамилия"))
            value = QStringLiteral("Иванов");
        else if (name == QStringLiteral("Список"))
            value = QStringLiteral("первая строка\rвторая, длиннее\r\nтретья");
    });
    report.prepare();

    const QString expectedPath = QStringLiteral(GRADIX_TEST_DATA "/%1.txt").arg(layout);
    const QString actual = report.preparedDocument().dump();
    // Written before the comparison, because QCOMPARE leaves the function when it fails. The dump
    // lands beside the expected file with .actual added, ready to be compared or taken over as the
    // new expectation.
    if (actual != readText(expectedPath)) {
        QFile out(expectedPath + QStringLiteral(".actual"));
        if (out.open(QIODevice::WriteOnly))
            out.write(actual.toUtf8());
    }
    QCOMPARE(actual, readText(expectedPath));
}

void TestReportPrepare::beginDocumentRunsBeforeAnyValue()
{
    Report report;
    QVERIFY(report.load(QStringLiteral(GRADIX_TEST_DATA "/bands.fr3")).ok());
    DisciplineRows disciplines({{QStringLiteral("История"), 5}});
    report.addDataSet(&disciplines.set);
    // Shared by both handlers: it records in one sequence when the document begins and which
    // variables are asked for.
    QStringList events;
    report.setBeginDocumentHandler([&] {
        events << QStringLiteral("begin");
        // The handler may still change the layout: this run already sees it.
        report.setObjectVisible(QStringLiteral("bndSummary"), false);
    });
    report.setVariableCallback([&](const QString &name, QVariant &) {
        // Repeated requests for one variable in a row are stored once, so the test fixes the order
        // of the names and not how often each is evaluated.
        if (events.isEmpty() || events.last() != name)
            events << name;
    });
    report.prepare();
    // TotalPages# needs a counting run, which begins the document too.
    QCOMPARE(events.first(), QStringLiteral("begin"));
    // One for the counting run and one for the run that makes the final document.
    QCOMPARE(events.count(QStringLiteral("begin")), 2);
    // Looks only at what followed the last begin, which is the final run. The handler hid the
    // summary band, so no variable beyond these two is asked for.
    QCOMPARE(events.mid(events.lastIndexOf(QStringLiteral("begin")) + 1),
             (QStringList{QStringLiteral("Фамилия"), QStringLiteral("Заголовок")}));
    QVERIFY(!report.preparedDocument().dump().contains(QStringLiteral("Итог")));
}

void TestReportPrepare::eachErrorShownOncePerPreparation()
{
    Report report;
    // TotalPages# makes a counting run: every value is asked for twice.
    QVERIFY(report.load(QStringLiteral(GRADIX_TEST_DATA "/bands.fr3")).ok());
    DisciplineRows disciplines({{QStringLiteral("История"), 5}, {QStringLiteral("Физика"), 4}});
    report.addDataSet(&disciplines.set);
    // Counts the requests for Фамилия, to prove that the error really was raised in more than one
    // run.
    int asked = 0;
    report.setVariableCallback([&](const QString &name, QVariant &) {
        if (name == QStringLiteral("Фамилия")) {
            ++asked;
            // Reported twice per request and requested at least twice, the same message arrives
            // four times or more, yet one showing is expected. That covers repeats within a run as
            // well as between the counting run and the final one.
            report.reportError(QStringLiteral("Не заполнена дата выдачи"));
            report.reportError(QStringLiteral("Не заполнена дата выдачи"));
        }
    });
    QStringList shown;
    report.setErrorHandler([&](const QString &message) { shown << message; });

    report.prepare();
    QVERIFY(asked >= 2);
    QCOMPARE(shown, QStringList{QStringLiteral("Не заполнена дата выдачи")});
    QCOMPARE(report.preparedDocument().warnings.count(QStringLiteral("Не заполнена дата выдачи")), 1);

    // A new preparation shows the message again. The list of shown messages spans both
    // preparations and reaches 2, while the warnings belong to the newly prepared document and
    // hold it once.
    report.prepare();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(report.preparedDocument().warnings.count(QStringLiteral("Не заполнена дата выдачи")), 1);
}

void TestReportPrepare::hiddenBandTakesNoSpace()
{
    // Prepares a fresh report for each case, without any data set, and returns the top in
    // millimetres of the first text on page one that starts with "Итог". If there is none it
    // returns -1, which the check on both values below catches.
    auto summaryTop = [](bool titleVisible) {
        Report report;
        report.load(QStringLiteral(GRADIX_TEST_DATA "/bands.fr3"));
        report.setObjectVisible(QStringLiteral("bndTitle"), titleVisible);
        report.prepare();
        for (const PreparedItem &item : report.preparedDocument().pages.first().items) {
            if (auto *t = std::get_if<PreparedText>(&item); t && t->lines.first().text.startsWith(QStringLiteral("Итог")))
                return t->boxMm.top();
        }
        return -1.0;
    };
    const double shown = summaryTop(true), hidden = summaryTop(false);
    QVERIFY(shown > 0 && hidden > 0);
    // Compared in whole hundredths of a millimetre, so that rounding in the unit conversion does
    // not matter: 15.00 mm gives 1500.
    QCOMPARE(qRound((shown - hidden) * 100), 1500);     // the title band is 15 mm high
}

void TestReportPrepare::appendingKeepsEarlierDocuments()
{
    Report report;
    QVERIFY(report.load(QStringLiteral(GRADIX_TEST_DATA "/overflow.fr3")).ok());
    QList<QPair<QString, QVariant>> rows;
    for (int i = 1; i <= 8; ++i)
        rows.append({QStringLiteral("Строка %1").arg(i), i});
    DisciplineRows disciplines(rows);
    report.addDataSet(&disciplines.set);

    report.prepare();
    // The dump's note on a replaced font is taken out of both texts, since it does not belong to
    // the pages being compared. Where the note is absent, remove changes nothing.
    const QString fonts = QStringLiteral("font: «Arial» → «Liberation Sans»\n");
    const QString first = report.preparedDocument().dump().remove(fonts);
    QCOMPARE(report.preparedDocument().pages.size(), 3);
    // true appends to the prepared document instead of replacing it, so three pages become six.
    report.prepare(true);
    QCOMPARE(report.preparedDocument().pages.size(), 6);
    // The second document numbers its own pages (Page#, TotalPages#) and is otherwise the same.
    QString both = report.preparedDocument().dump().remove(fonts);
    // Pages 4 to 6 are renumbered 1 to 3 so that the second half can equal the first. The space
    // after the number keeps "page 4" from matching the start of a longer number.
    for (int page = 4; page <= 6; ++page)
        both.replace(QStringLiteral("page %1 ").arg(page), QStringLiteral("page %1 ").arg(page - 3));
    QCOMPARE(both, first + first);
    // false starts over: the six pages give way to three.
    report.prepare(false);
    QCOMPARE(report.preparedDocument().pages.size(), 3);
}

void TestReportPrepare::registerBookNumbersLinesFromVariable()
{
    // A register book over all graduates: the students' query moves with the band,
    // and the callback sees which record is being printed.
    TableRowSource students({QStringLiteral("FIO")},
                            {{QStringLiteral("Иванов")}, {QStringLiteral("Петров")}, {QStringLiteral("Сидоров")}});
    // Exposes the column FIO under the name ФИО used in the memo, and walks through all records of
    // the source. It works on the address of students, so that table has to outlive it.
    QueryDataSet list(QStringLiteral("Student_list"), &students, {{QStringLiteral("FIO"), QStringLiteral("ФИО")}},
                      QueryDataSet::Range::AllRecords);
    Report report;
    // The layout is built in code. The unique_ptr handed to add gives the object to its parent,
    // and the returned plain pointer serves only to set it up.
    ReportPage *page = report.addPage();
    auto *band = page->add(std::make_unique<ReportBand>(ReportBand::Type::MasterData));
    // The link between band and data set goes by name, so this must equal the name given to the
    // QueryDataSet.
    band->dataSetName = QStringLiteral("Student_list");
    band->setHeight(ReportUnits::fromMm(8));
    auto *memo = band->add(std::make_unique<ReportMemo>());
    memo->setRect(QRectF(0, 0, ReportUnits::fromMm(150), ReportUnits::fromMm(8)));
    // Line# counts from 1, so the first line gives 41 + 1 - 1 = 41 and the third 41 + 3 - 1 = 43.
    memo->text = QStringLiteral("[first_line_number + <Line#> - 1]. [Student_list.\"ФИО\"] ([Запись])");
    report.addDataSet(&list);
    report.setVariableCallback([&](const QString &name, QVariant &value) {
        if (name == QStringLiteral("first_line_number"))
            value = 41;
        else if (name == QStringLiteral("Запись"))
            value = students.currentRow();
    });
    report.prepare();
    QStringList printed;
    for (const PreparedItem &item : report.preparedDocument().pages.first().items)
        printed << std::get<PreparedText>(item).lines.first().text;
    QCOMPARE(printed, (QStringList{QStringLiteral("41. Иванов (0)"), QStringLiteral("42. Петров (1)"),
                                   QStringLiteral("43. Сидоров (2)")}));
}

void TestReportPrepare::endlessDataSetStops()
{
    Report report;
    ReportPage *page = report.addPage();
    auto *band = page->add(std::make_unique<ReportBand>(ReportBand::Type::MasterData));
    band->setName(QStringLiteral("bndEndless"));
    band->dataSetName = QStringLiteral("Бесконечный");
    // On an A4 sheet with 10 mm margins 277 mm are usable, so five bands of 50 mm fit and a sixth
    // does not.
    band->setHeight(ReportUnits::fromMm(50));
    UserDataSet endless(QStringLiteral("Бесконечный"), {});
    // Leaves the flag as it is, so the data never reports its end and only the limit on rows can
    // stop the preparation.
    endless.onCheckEOF = [](bool &) {};
    report.addDataSet(&endless);
    report.prepare();
    // Rows stop at 100000, five to a page, which makes 20000 pages.
    QCOMPARE(report.preparedDocument().pages.size(), 100000 / 5);
    QVERIFY(report.preparedDocument().warnings.join(' ').contains(QStringLiteral("не кончается")));
}

// A list in two columns of a sheet: its heading printed again in the next column or
// once, never left alone at the foot of a column; the rows each sheet took counted.
void TestReportPrepare::headingInColumns_data()
{
    // Attribute text spliced into the header band's tag; left empty, the band keeps its default.
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<int>("titleMm");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("headings");
    // Measured from the edge of the sheet: the first column starts at the 10 mm margin, the second
    // at 10 + 40 = 50 mm.
    QTest::addColumn<double>("headingLeftMm");
    // A column holds six bands of 10 mm. With repetition, eight rows fill heading + 5 in the first
    // column and heading + 3 in the second, all on one sheet.
    QTest::addColumn<QList<int>>("rowsPerSheet");
    // Sheet area 80 x 60 mm, two columns of 40 mm, bands of 10 mm.
    QTest::newRow("repeated in the next column") << "" << 0 << 8 << 2 << 10.0 << QList<int>{8};
    QTest::newRow("printed once") << " repeat=\"0\"" << 0 << 8 << 1 << 10.0 << QList<int>{8};
    // The 50 mm title leaves room for the heading alone. Since its first row would not fit below
    // it, both go to the second column, and the heading is found at 50 mm.
    QTest::newRow("goes on with its first row") << " repeat=\"0\"" << 50 << 3 << 1 << 50.0 << QList<int>{3};
    // Two columns give 12 places on the first sheet. One goes to the heading, 11 to rows, and the
    // other 9 rows follow on the second sheet.
    QTest::newRow("rows on a further sheet") << " repeat=\"0\"" << 0 << 20 << 1 << 10.0 << QList<int>{11, 9};
}

void TestReportPrepare::headingInColumns()
{
    QFETCH(QString, repeat);
    QFETCH(int, titleMm);
    QFETCH(int, rows);
    QFETCH(int, headings);
    QFETCH(double, headingLeftMm);
    QFETCH(QList<int>, rowsPerSheet);
    // 10 mm in layout units of 1/96 inch: 10 / 25.4 * 96 = 37.7953. Cut to three decimals it is a
    // hair less, so six bands still fit in 60 mm.
    const QString band = QStringLiteral("37.795");
    // The first arg call fills %1 with the title height. The second fills %2, which occurs several
    // times, and %3 in a single pass.
    const QString xml = QStringLiteral(
        "<report version=\"1\"><page name=\"Side\" paperWidth=\"100\" paperHeight=\"80\" orientation=\"portrait\" "
        "marginLeft=\"10\" marginTop=\"10\" marginRight=\"10\" marginBottom=\"10\" columns=\"2\" columnWidth=\"40\">"
        "<band type=\"reportTitle\" name=\"bndTitle\" top=\"0\" height=\"%1\"/>"
        "<band type=\"header\" name=\"bndHeader\" top=\"0\" height=\"%2\"%3>"
        "<memo name=\"Head\" left=\"0\" top=\"0\" width=\"151\" height=\"%2\" font=\"Arial\" size=\"10\">Заголовок</memo></band>"
        "<band type=\"masterData\" name=\"bndRows\" top=\"0\" height=\"%2\" dataSet=\"Дисциплины\">"
        "<memo name=\"Row\" left=\"0\" top=\"0\" width=\"151\" height=\"%2\" font=\"Arial\" size=\"10\">[Дисциплины.\"Название\"]</memo>"
        "</band></page></report>")
        .arg(ReportUnits::fromMm(titleMm)).arg(band, repeat);
    QList<QPair<QString, QVariant>> all;
    for (int i = 1; i <= rows; ++i)
        all.append({QStringLiteral("Строка %1").arg(i), 5});
    DisciplineRows disciplines(all);
    Report report;
    QVERIFY(report.loadXml(xml.toUtf8()).ok());
    report.addDataSet(&disciplines.set);
    report.prepare();
    const PreparedDocument &doc = report.preparedDocument();
    QList<int> counted;
    QList<double> headingsAt;
    for (const PreparedPage &page : doc.pages) {
        QCOMPARE(page.layoutPage, QStringLiteral("Side"));
        // Data rows the sheet took, gathered in sheet order for the comparison with rowsPerSheet.
        counted << page.dataRows;
        for (const PreparedItem &item : page.items)
            if (const auto *t = std::get_if<PreparedText>(&item); t && t->objectName == QLatin1String("Head"))
                headingsAt << t->boxMm.left();
    }
    QCOMPARE(counted, rowsPerSheet);
    // Checked before first() is called below: a wrong count, zero included, ends the test here.
    QCOMPARE(headingsAt.size(), headings);
    QCOMPARE(headingsAt.first(), headingLeftMm);
    // The choice survives saving the layout.
    Report saved;
    // Writes the layout out and reads it into a second report. A row without the attribute expects
    // the default, which is to repeat; the others expect false.
    QVERIFY(saved.loadXml(report.toXml()).ok());
    QCOMPARE(static_cast<ReportBand *>(saved.findObject(QStringLiteral("bndHeader")))->repeatOnNewColumn,
             repeat.isEmpty());
}

// The class with Q_OBJECT sits in a .cpp file, so the generated .moc has to be included after it;
// without it the meta-object code would be missing at link time.
QTEST_MAIN(TestReportPrepare)
#include "test_report_prepare.moc"
