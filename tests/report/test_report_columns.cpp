/*
 * Loads a small two-column layout, saves and reloads it to see that the column settings survive,
 * then prepares it with seven rows from a callback-driven data set. The left edge of chosen rows
 * shows which column and sheet each one reached.
 */
#include "report/PreparedDocument.h"
#include "report/Report.h"
#include "report/ReportPage.h"
#include "report/UserDataSet.h"

#include <QGuiApplication>
#include <QTest>

// Data bands running down the left half of a sheet, then down the right half.
class TestReportColumns : public QObject {
    Q_OBJECT
private slots:
    void bandsFillColumnsBeforeANewSheet()
    {
        // Columns start 50 mm apart from the 5 mm left margin, so the second begins at 55. A band
        // height of 37.795 units is 10 mm.
        const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
 <page name="Page1" paperWidth="100" paperHeight="60" marginLeft="5" marginTop="10" marginRight="55" marginBottom="10" columns="2" columnWidth="50">
  <band type="header" name="bndHead" top="0" height="37.795">
   <memo name="Head" left="0" top="0" width="150" height="37.795" wordWrap="0">Шапка</memo>
  </band>
  <band type="masterData" name="bndRows" top="0" height="37.795" dataSet="Строки">
   <memo name="Row" left="0" top="0" width="150" height="37.795" wordWrap="0">Строка [Line#]</memo>
  </band>
 </page>
</report>
)";
        Report report;
        QVERIFY(report.loadXml(xml).ok());
        QCOMPARE(report.page(0)->columns, 2);
        QCOMPARE(report.page(0)->columnWidthMm, 50.0);
        // Written back the same.
        Report copy;
        QVERIFY(copy.loadXml(report.toXml()).ok());
        QCOMPARE(copy.page(0)->columns, 2);
        QCOMPARE(copy.page(0)->columnWidthMm, 50.0);

        // `row` counts from 0 and the end is reported at 7, so rows 0 to 6 print as "Строка 1" to
        // "Строка 7".
        int row = 0;
        UserDataSet rows(QStringLiteral("Строки"), {});
        rows.onFirst = [&] { row = 0; };
        rows.onNext = [&] { ++row; };
        rows.onCheckEOF = [&](bool &eof) { eof = row >= 7; };
        report.addDataSet(&rows);
        report.prepare();
        // 40 mm of area, 10 mm bands: the header and three rows per column, two columns per sheet.
        const PreparedDocument &doc = report.preparedDocument();
        QCOMPARE(doc.pages.size(), 2);
        // Gives -1 when no item's first line is exactly this text, which no expected edge equals.
        auto leftOf = [&](int page, const QString &text) -> double {
            for (const PreparedItem &item : doc.pages[page].items)
                if (const auto *t = std::get_if<PreparedText>(&item))
                    if (!t->lines.isEmpty() && t->lines.first().text == text)
                        return t->boxMm.left();
            return -1;
        };
        // Rows 1 to 3 fill the left column and 4 to 6 the right one. Row 7 finds both full and
        // opens the second sheet, back at the left edge.
        QCOMPARE(leftOf(0, QStringLiteral("Строка 1")), 5.0);
        QCOMPARE(leftOf(0, QStringLiteral("Строка 4")), 55.0);
        QCOMPARE(leftOf(1, QStringLiteral("Строка 7")), 5.0);
        QCOMPARE(doc.pages[0].items.size() > 0, true);
    }
};

QTEST_MAIN(TestReportColumns)
#include "test_report_columns.moc"
