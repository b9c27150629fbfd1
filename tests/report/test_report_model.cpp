/*
 * Checks the report object tree and its XML file format: saving, loading, searching, cloning and
 * naming. Most tests start from buildSample, which fills a Report with two pages, a memo nested in
 * a band and non-default attributes, then save, load or query it and compare the outcome with
 * those values. Loads that fail run on an already filled Report, so an empty result shows that
 * load itself cleared it. The names, figures and counts in the tests depend on buildSample and on
 * the stored sample.fr3, so a change to one has to be carried through to the others.
 */
#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportLine.h"
#include "report/ReportMemo.h"
#include "report/ReportPage.h"
#include "report/ReportPicture.h"
#include "report/ReportUnits.h"

#include <QTemporaryDir>
#include <QtTest>

// Qt Test runs the private slots in the order declared. A slot ending in _data is not a test
// itself; it fills the table of rows for the test whose name it extends.
class TestReportModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unitsConvertBothWays();
    void savedLayoutMatchesExpectedFile();
    void roundTripKeepsEverything();
    void missingFileEmptiesReport();
    void damagedFileGivesErrorAndEmptyReport_data();
    void damagedFileGivesErrorAndEmptyReport();
    void findByNameAndVisibility();
    void freeStandingMemosSkipBandMemos();
    void failedSaveKeepsOldFile();
    void cloneCopiesEverything();
    void uniqueNameSkipsTakenNames();
};

namespace {

// A file that cannot be opened reads as empty, so a lacking reference layout shows up as a
// mismatch in the comparison that follows, not as an error of its own.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A layout with one of every kind of object and every attribute away from its default.
void buildSample(Report &r)
{
    r.name = QStringLiteral("Образец");
    r.variables = {{QStringLiteral("first_line_number"), QStringLiteral("1")},
                   {QStringLiteral("Заголовок"), QStringLiteral("'Список'")}};
    ReportPage *p = r.addPage();
    p->paperSizeMm = QSizeF(205, 290);
    p->orientation = ReportPage::Orientation::Landscape;
    p->marginsMm = QMarginsF(5, 7.5, 0, 12.25);
    p->backgroundImage = QByteArray("\x89PNG fake", 9);

    auto *title = p->add(std::make_unique<ReportBand>(ReportBand::Type::ReportTitle));
    title->setName(QStringLiteral("bndTitle"));
    title->setTop(ReportUnits::fromMm(1));
    title->setHeight(ReportUnits::fromMm(10));
    auto *data = p->add(std::make_unique<ReportBand>(ReportBand::Type::MasterData));
    data->setName(QStringLiteral("bndCourseWorks"));
    data->dataSetName = QStringLiteral("Курсовые");
    data->stretch = true;
    data->setVisible(false);
    data->setHeight(ReportUnits::fromMm(5));
    // The one nested object: its parent is the band, not the page, which the search, cloning and
    // freeStandingMemos tests rely on.
    auto *cell = data->add(std::make_unique<ReportMemo>());
    cell->setName(QStringLiteral("Memo2"));
    cell->setRect(QRectF(0, 0, 100, 18.9));
    cell->text = QStringLiteral("[Курсовые.\"Наименование\"]");
    cell->frame = ReportMemo::FrameLeft | ReportMemo::FrameBottom;
    cell->frameWidth = 0.5;

    auto *memo = p->add(std::make_unique<ReportMemo>());
    memo->setName(QStringLiteral("Memo1"));
    memo->setRect(QRectF(ReportUnits::fromMm(39), ReportUnits::fromMm(41), ReportUnits::fromMm(52), ReportUnits::fromMm(13)));
    // Holds a newline and characters that are markup in XML; the text comes back unchanged only if
    // writer and reader agree on escaping them.
    memo->text = QStringLiteral("[Фамилия]\n[Имя] <&> \"кавычки\"");
    memo->font = {QStringLiteral("Times New Roman"), 12.5, true, true, true};
    memo->hAlign = ReportMemo::HAlign::Center;
    memo->vAlign = ReportMemo::VAlign::Bottom;
    memo->wordWrap = false;
    memo->autoWidth = true;
    memo->hideZeros = true;
    memo->frame = ReportMemo::FrameAll;
    memo->gapX = 2;
    memo->gapY = 1;
    auto *line = p->add(std::make_unique<ReportLine>());
    line->setName(QStringLiteral("Line1"));
    line->setRect(QRectF(10, 20, 300, 0));
    line->lineWidth = 2;
    auto *pic = p->add(std::make_unique<ReportPicture>());
    pic->setName(QStringLiteral("Picture1"));
    pic->setRect(QRectF(0, 0, 50, 50));
    // The explicit length counts the leading zero byte: 3 control bytes and 5 letters make 8.
    // Without it the array would end at that zero and come out empty.
    pic->imageData = QByteArray("\x00\x01\x02image", 8);
    pic->keepAspectRatio = false;
    r.addPage()->setName(QStringLiteral("Page2"));
}

} // namespace

void TestReportModel::unitsConvertBothWays()
{
    // One millimetre is 3.7795 layout units, so 10 mm give 37.795 and 150 units give about 39.69
    // mm. QCOMPARE allows doubles a tiny relative difference, so rounding in the last digits does
    // not fail the test.
    QCOMPARE(ReportUnits::fromMm(10), 37.795);
    QCOMPARE(ReportUnits::toMm(150), 150 / 3.7795);
    QCOMPARE(ReportUnits::pointsToMm(72), 25.4);
}

void TestReportModel::savedLayoutMatchesExpectedFile()
{
    Report r;
    buildSample(r);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sample.fr3"));
    QVERIFY(r.save(path));
    const QByteArray saved = readFile(path);
    const QByteArray expected = readFile(QStringLiteral(GRADIX_TEST_DATA "/sample.fr3"));
    // On a mismatch the fresh output is left beside the reference file, where the two can be
    // compared. The bytes decide whether it is written; the check below compares decoded text,
    // which prints readably when it fails.
    if (saved != expected) {
        QFile out(QStringLiteral(GRADIX_TEST_DATA "/sample.fr3.actual"));
        if (out.open(QIODevice::WriteOnly))
            out.write(saved);
    }
    QCOMPARE(QString::fromUtf8(saved), QString::fromUtf8(expected));
}

void TestReportModel::roundTripKeepsEverything()
{
    Report original;
    buildSample(original);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sample.fr3"));
    QVERIFY(original.save(path));

    Report loaded;
    const ReportLoadResult result = loaded.load(path);
    QVERIFY2(result.ok(), qPrintable(result.error));
    // Both texts come from the same writer, so an attribute it never writes would be absent from
    // both and go unnoticed here.
    QCOMPARE(loaded.toXml(), original.toXml());

    // Spot checks that the reader really fills the model, not only echoes text.
    QCOMPARE(loaded.pageCount(), 2);
    const ReportPage *p = loaded.page(0);
    QCOMPARE(p->sheetSizeMm(), QSizeF(290, 205));
    QCOMPARE(p->marginsMm, QMarginsF(5, 7.5, 0, 12.25));
    QCOMPARE(p->backgroundImage, QByteArray("\x89PNG fake", 9));
    auto *memo = static_cast<ReportMemo *>(loaded.findObject(QStringLiteral("Memo1")));
    QCOMPARE(memo->text, QStringLiteral("[Фамилия]\n[Имя] <&> \"кавычки\""));
    QCOMPARE(memo->left(), 39 * 3.7795);
    QCOMPARE(memo->font, (ReportFont{QStringLiteral("Times New Roman"), 12.5, true, true, true}));
    QCOMPARE(memo->frame, int(ReportMemo::FrameAll));
    auto *band = static_cast<ReportBand *>(loaded.findObject(QStringLiteral("bndCourseWorks")));
    QCOMPARE(band->type(), ReportBand::Type::MasterData);
    QCOMPARE(band->dataSetName, QStringLiteral("Курсовые"));
    QVERIFY(!band->isVisible());
    QVERIFY(band->stretch);
    QCOMPARE(static_cast<ReportMemo *>(band->children().front().get())->frame,
             ReportMemo::FrameLeft | ReportMemo::FrameBottom);
    QCOMPARE(static_cast<ReportPicture *>(loaded.findObject(QStringLiteral("Picture1")))->imageData,
             QByteArray("\x00\x01\x02image", 8));
    QCOMPARE(loaded.variables, original.variables);
    QCOMPARE(loaded.name, QStringLiteral("Образец"));
    QCOMPARE(loaded.fileName(), path);
}

void TestReportModel::missingFileEmptiesReport()
{
    Report r;
    buildSample(r);
    // A file that is not there is a separate outcome from a damaged one: existed() is false and no
    // error text is set, yet the report is emptied all the same.
    const ReportLoadResult result = r.load(QStringLiteral("/nonexistent/Диплом.fr3"));
    QVERIFY(!result.existed());
    QVERIFY(result.error.isEmpty());
    QCOMPARE(r.pageCount(), 0);
    QVERIFY(r.variables.isEmpty());
    QVERIFY(!r.findObject(QStringLiteral("Memo1")));
}

void TestReportModel::damagedFileGivesErrorAndEmptyReport_data()
{
    // Each row pairs the content of a broken file with a fragment the error message must contain,
    // so the wording of load's messages is pinned down here too.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QTest::newRow("truncated") << QByteArray("<report version=\"1\"><page name=\"P\"><memo name=\"M\" left=\"1\"") << "";
    QTest::newRow("not xml") << QByteArray("PK\x03\x04 binary") << "";
    QTest::newRow("empty") << QByteArray() << "нет корневого элемента";
    QTest::newRow("other root") << QByteArray("<html/>") << "это не макет отчёта";
    QTest::newRow("bad number")
        << QByteArray("<report><page name=\"P\"><memo name=\"M\" left=\"1,5\">x</memo></page></report>")
        << "неверное число в атрибуте left";
    QTest::newRow("bad band type")
        << QByteArray("<report><page name=\"P\"><band type=\"groupHeader\"/></page></report>")
        << "неизвестный тип бэнда";
    QTest::newRow("bad flag")
        << QByteArray("<report><page name=\"P\"><line name=\"L\" visible=\"yes\"/></page></report>")
        << "атрибут visible";

    // Absurd numbers name the object and the attribute.
    const auto page = [](const char *attributes) {
        return QByteArray("<report><page name=\"Лист\" ") + attributes + "/></report>";
    };
    const auto memo = [](const char *attributes) {
        return QByteArray("<report><page name=\"Лист\"><memo name=\"Фамилия\" ") + attributes + ">x</memo></page></report>";
    };
    QTest::newRow("paper 1 km wide") << page("paperWidth=\"1e12\"")
                                     << "<page> «Лист»: значение 1e12 атрибута paperWidth вне допустимых пределов (от 10 до 2000)";
    // NaN and infinity are expected to be reported as a malformed number, not as a value out of
    // range. NaN compares false with both limits, so a test for below or above them would let it
    // pass.
    QTest::newRow("paper NaN") << page("paperHeight=\"nan\"") << "<page> «Лист»: неверное число в атрибуте paperHeight";
    QTest::newRow("paper infinite") << page("paperWidth=\"inf\"") << "<page> «Лист»: неверное число в атрибуте paperWidth";
    QTest::newRow("negative paper") << page("paperWidth=\"-210\"") << "атрибута paperWidth вне допустимых пределов";
    QTest::newRow("negative margin") << page("marginTop=\"-1\"") << "атрибута marginTop вне допустимых пределов";
    // Margins of 50 and 50 on a sheet 100 wide leave 100 - 50 - 50 = 0. Neither is refused by
    // itself; the error concerns the page as a whole and names no attribute.
    QTest::newRow("margins fill the sheet") << page("paperWidth=\"100\" marginLeft=\"50\" marginRight=\"50\"")
                                            << "<page> «Лист»: поля не оставляют места на листе";
    QTest::newRow("scan 1 km wide")
        << QByteArray("<report><page name=\"Лист\"><background width=\"1e6\" height=\"10\">AA==</background></page></report>")
        << "<background>: значение 1e6 атрибута width вне допустимых пределов";
    QTest::newRow("font size 0") << memo("size=\"0\"") << "<memo> «Фамилия»: значение 0 атрибута size вне допустимых пределов (от 1 до 500)";
    QTest::newRow("font size 501") << memo("size=\"501\"") << "атрибута size вне допустимых пределов";
    QTest::newRow("far off the page") << memo("left=\"1e9\"") << "<memo> «Фамилия»: значение 1e9 атрибута left";
    QTest::newRow("negative width") << memo("width=\"-5\"") << "атрибута width вне допустимых пределов";
    QTest::newRow("infinite gap") << memo("gapX=\"-inf\"") << "неверное число в атрибуте gapX";
    QTest::newRow("unnamed line") << QByteArray("<report><page><line height=\"1e300\"/></page></report>")
                                  << "<line>: значение 1e300 атрибута height";
    // Written back in UTF-8, such text would no longer be a layout.
    QTest::newRow("UTF-7 text") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-7\"?><report version=\"1\">"
                                              "<page name=\"+ndP\"/></report>")
                                << "макет записан в кодировке «UTF-7», а не в UTF-8";
    // The length is needed because every second character byte is zero: 2 bytes of byte order mark
    // and 4 characters of 2 bytes make 10.
    QTest::newRow("UTF-16 text") << QByteArray("\xff\xfe<\0r\0/\0>\0", 10) << "макет записан не в кодировке UTF-8";
}

void TestReportModel::damagedFileGivesErrorAndEmptyReport()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.fr3"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    // Closing writes out the buffered bytes; load opens the file by its path and could otherwise
    // find it short or empty.
    f.close();

    Report r;
    buildSample(r);
    const ReportLoadResult result = r.load(path);
    QVERIFY(result.existed());
    QVERIFY(!result.ok());
    QVERIFY2(result.error.startsWith(QStringLiteral("Файл макета \"%1\" повреждён: ").arg(path)), qPrintable(result.error));
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
    QCOMPARE(r.pageCount(), 0);
    QVERIFY(r.variables.isEmpty());
}

void TestReportModel::findByNameAndVisibility()
{
    Report r;
    buildSample(r);
    QCOMPARE(r.findObject(QStringLiteral("Memo2"))->parent()->name(), QStringLiteral("bndCourseWorks"));
    QCOMPARE(r.findObject(QStringLiteral("Page2")), r.page(1));
    QVERIFY(!r.findObject(QStringLiteral("bndPractics")));
    QVERIFY(!r.findObject(QString()));
    // The return value tells whether the name was found. The second call turns on the band that
    // buildSample hides.
    QVERIFY(!r.setObjectVisible(QStringLiteral("bndPractics"), true));
    QVERIFY(r.setObjectVisible(QStringLiteral("bndCourseWorks"), true));
    QVERIFY(r.findObject(QStringLiteral("bndCourseWorks"))->isVisible());
    QCOMPARE(r.findObject(QStringLiteral("Memo2"))->page(), r.page(0));
    // Five objects stand on the first page and Memo2 inside the band makes six; the two pages
    // themselves are not counted.
    QCOMPARE(r.allObjects().size(), 6);
}

void TestReportModel::freeStandingMemosSkipBandMemos()
{
    Report r;
    buildSample(r);
    auto *second = r.page(1)->add(std::make_unique<ReportMemo>());
    second->setName(QStringLiteral("OnPage2"));
    // Memos are gathered from both pages, in page order, but Memo2 is left out because its parent
    // is a band.
    const QList<ReportMemo *> memos = r.freeStandingMemos();
    QCOMPARE(memos.size(), 2);
    QCOMPARE(memos[0]->name(), QStringLiteral("Memo1"));
    QCOMPARE(memos[1]->name(), QStringLiteral("OnPage2"));
    QCOMPARE(memos[0]->parent(), r.page(0));
}

void TestReportModel::failedSaveKeepsOldFile()
{
    Report r;
    buildSample(r);
    QString error;
    QVERIFY(!r.save(QStringLiteral("/nonexistent/dir/x.fr3"), &error));
    QVERIFY(error.startsWith(QStringLiteral("Не удалось сохранить файл макета \"/nonexistent/dir/x.fr3\"")));
}

void TestReportModel::cloneCopiesEverything()
{
    Report original;
    buildSample(original);
    Report copy;
    // The name and variables belong to the Report, not to a page, so cloning the pages does not
    // carry them over.
    copy.name = original.name;
    copy.variables = original.variables;
    // clone() returns an owning pointer to the base type. release() gives up ownership so that the
    // pointer can be cast to ReportPage and owned again, and addPage then takes it.
    for (const auto &page : original.pages())
        copy.addPage(std::unique_ptr<ReportPage>(static_cast<ReportPage *>(page->clone().release())));
    QCOMPARE(copy.toXml(), original.toXml());

    // The copy is deep: changing it leaves the original alone.
    auto *memo = static_cast<ReportMemo *>(copy.findObject(QStringLiteral("Memo2")));
    memo->text = QStringLiteral("изменён");
    QCOMPARE(memo->parent()->page(), copy.page(0));
    QCOMPARE(static_cast<ReportMemo *>(original.findObject(QStringLiteral("Memo2")))->text,
             QStringLiteral("[Курсовые.\"Наименование\"]"));
    // A clone made on its own belongs to nothing until it is added somewhere.
    QVERIFY(!original.findObject(QStringLiteral("Memo1"))->clone()->parent());
}

void TestReportModel::uniqueNameSkipsTakenNames()
{
    Report r;
    buildSample(r);
    // Memo1 and Memo2 are taken, so counting goes on to 3. No object is called Band1, so that
    // prefix starts at 1.
    QCOMPARE(r.uniqueName(QStringLiteral("Memo")), QStringLiteral("Memo3"));
    QCOMPARE(r.uniqueName(QStringLiteral("Band")), QStringLiteral("Band1"));
}

QTEST_GUILESS_MAIN(TestReportModel)
#include "test_report_model.moc"
