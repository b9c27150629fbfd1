/*
 * Checks the rules behind the layout grid without a window: how a report's memos become rows of
 * text, how edited rows are written back, and how typing and spin buttons change a cell. Most data
 * takes one path, from the fields.fr3 report through read() into rows, through edits of those rows
 * into apply(), and back out of the report's listed fields. Rows and fields are matched by the
 * field's text and not by position, which decides what happens to fields with equal text. The last
 * tests check the same number rules for the settings dialog's values as they pass to and from
 * TSettings.
 */
#include "core/TSettings.h"
#include "layout_tuning/LayoutFieldGrid.h"
#include "layout_tuning/LayoutFieldNames.h"
#include "layout_tuning/SettingsDialogValues.h"
#include "report/Report.h"
#include "report/ReportMemo.h"
#include "report/ReportUnits.h"

#include <QTest>

namespace {
// A fixed locale with a decimal comma, so the expected texts do not depend on the machine's
// settings.
const QLocale Russian(QLocale::Russian, QLocale::Russia);

// Builds an expected or replacement row from cell texts. What has no parameter here, such as the
// mark, stays as in a default row.
LayoutFieldRow rowOf(const QString &field, const QString &x, const QString &y, const QString &w, const QString &h,
                     const QString &font, const QString &size, const QString &wrap)
{
    LayoutFieldRow row;
    row.field = field;
    row.x = x;
    row.y = y;
    row.width = w;
    row.height = h;
    row.font = font;
    row.size = size;
    row.wrap = wrap;
    return row;
}
} // namespace

// Qt Test runs all the tests on one object, so they share this grid. Rows and reports are local to
// the tests, and one test's edits do not reach the next.
class TestLayoutFieldGrid : public QObject {
    Q_OBJECT

    LayoutFieldGrid grid{Russian};

    // Static and void for QVERIFY's bare return: a failed load is recorded, but the calling test
    // carries on with the report it has.
    static void loadFields(Report &report)
    {
        QVERIFY(report.load(GRADIX_TEST_DATA "/fields.fr3").ok());
    }

private slots:
    void readsFreeStandingMemosInLayoutOrder()
    {
        Report report;
        loadFields(report);
        const QList<LayoutFieldRow> rows = grid.read(report);
        QCOMPARE(rows.size(), 4);   // the memo inside the band is not listed
        QCOMPARE(rows[0], rowOf("[Student.\"ФИО\"]", "10,0", "20,0", "50,0", "5,0", "Arial", "12", "Да"));
        // The memo's own text has a line break between the two names. The row drops it, so
        // matching rows to fields has to treat the break the same way.
        QCOMPARE(rows[1].field, QStringLiteral("[A][B]"));
        QCOMPARE(rows[1].wrap, QStringLiteral("Нет"));
        QCOMPARE(rows[1].font, QStringLiteral("Courier New"));
        // Two fields with equal text, the pair that the apply test uses for its last-row-wins
        // check.
        QCOMPARE(rows[2].field, rows[3].field);
        QCOMPARE(rows[3].x, QStringLiteral("10,6"));
        QCOMPARE(LayoutFieldGrid::margins(report), QMarginsF(5, 7, 5, 7));
    }

    void printedNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("qrCode");
        QTest::addColumn<QString>("name");
        // A text that is one name alone is shown as the plain printed name. Different names may
        // stand for the same thing, as the next case shows.
        QTest::newRow("variable") << "[vuz_full_name]" << false << "Наименование учебного заведения";
        QTest::newRow("same, other name") << "[Учебное_заведение]" << false << "Наименование учебного заведения";
        QTest::newRow("card field") << "[Student.\"Диплом_рег_номер\"]" << false << "Регистрационный номер";
        // Among other words the names are put in « », so that the reader can tell what is filled
        // in from what is fixed.
        QTest::newRow("with words") << "Протокол № [Номер_протокола] от [Дата_решения] года" << false
                                    << "Протокол № «Номер протокола ГЭК» от «Дата решения ГЭК» года";
        // A name without a known title loses its brackets, and its underscores become spaces.
        QTest::newRow("unknown name") << "[Доп_сведения_1]" << false << "Доп сведения 1";
        QTest::newRow("plain words") << "Книга регистрации" << false << "Книга регистрации";
        // The code's own variable gives just "QR-код". Another text in a code is named after that
        // prefix, as in the next case.
        QTest::newRow("qr code") << "[QR_код]" << true << "QR-код";
        QTest::newRow("qr of a text") << "[Student.\"ФИО\"]" << true << "QR-код: Фамилия, имя, отчество";
    }

    void printedNames()
    {
        QFETCH(QString, text);
        QFETCH(bool, qrCode);
        QFETCH(QString, name);
        QCOMPARE(LayoutFieldNames::printedName(text, qrCode), name);
    }

    void layoutWithoutFieldsGivesOneEmptyRow()
    {
        Report report;
        report.addPage();
        QCOMPARE(grid.read(report), QList<LayoutFieldRow>{LayoutFieldRow()});
        // A report without a single page must not fail either; it gives the same single empty row
        // as a page without memos.
        Report empty;
        QCOMPARE(grid.read(empty).size(), 1);
        QList<LayoutFieldRow> rows = grid.read(report);
        QString error;
        // An empty size would stop the apply if this row matched a field. Success with the row
        // still empty shows that matching comes before the cells are filled or checked.
        QVERIFY(grid.apply(rows, report, &error));
        QCOMPARE(rows, QList<LayoutFieldRow>{LayoutFieldRow()});   // nothing matched, nothing filled
    }

    void millimetresAndUnits_data()
    {
        QTest::addColumn<double>("units");
        QTest::addColumn<QString>("shown");
        // 37.795 units are 10 mm at 3.7795 units to the millimetre, so 150 units are 39.688 mm and
        // show as 39,7.
        QTest::newRow("10 mm") << 37.795 << "10,0";
        QTest::newRow("rounds") << 150.0 << "39,7";
        QTest::newRow("zero") << 0.0 << "0,0";
        // -0.1 units are about -0.026 mm, which rounds to zero with its minus sign still attached
        // unless the sign is dropped.
        QTest::newRow("tiny negative is no -0,0") << -0.1 << "0,0";
        QTest::newRow("negative") << -3.7795 << "-1,0";
        // The Russian locale would normally split the thousands with a space.
        QTest::newRow("no group separator") << 3779.5 << "1000,0";
    }
    void millimetresAndUnits()
    {
        QFETCH(double, units);
        QFETCH(QString, shown);
        QCOMPARE(grid.formatUnits(units), shown);
    }

    void applyWritesRowsIntoMatchingFields()
    {
        Report report;
        loadFields(report);
        QList<LayoutFieldRow> rows = grid.read(report);
        rows[0].x = "10";
        rows[0].y = "2.5";   // accepted with a point as typed
        rows[0].font = "Times New Roman";
        rows[0].size = "14";
        rows[0].wrap = "Нет";
        // The two rows for the same text get different values in every cell but the field, so the
        // checks can tell which row won.
        rows[2] = rowOf(rows[2].field, "1", "1", "1", "1", "Arial", "7", "Да");
        rows[3] = rowOf(rows[3].field, "2", "3", "4", "5", "Verdana", "9", "Нет");
        // Width and font may be emptied and turn into "0". Size may not: an empty size stops the
        // apply, as the next test shows.
        rows[1].width.clear();
        rows[1].font.clear();
        QString error;
        QVERIFY(grid.apply(rows, report, &error));

        const QList<ReportMemo *> fields = LayoutFieldGrid::listedFields(report);
        QCOMPARE(fields[0]->left(), 37.795);
        // Compared with a tolerance, because 2.5 goes through text and a multiplication before it
        // is stored.
        QVERIFY(qAbs(fields[0]->top() - 2.5 * ReportUnits::unitsPerMm) < 1e-9);
        QCOMPARE(fields[0]->font.family, QStringLiteral("Times New Roman"));
        QCOMPARE(fields[0]->font.pointSize, 14.0);
        QVERIFY(!fields[0]->wordWrap);
        // Empty cells become "0" in the grid and in the field.
        QCOMPARE(rows[1].width, QStringLiteral("0"));
        QCOMPARE(rows[1].font, QStringLiteral("0"));
        QCOMPARE(fields[1]->width(), 0.0);
        // Two fields with the same text both take the last matching row.
        for (ReportMemo *same : {fields[2], fields[3]}) {
            // 2 mm and 5 mm come from rows[3]; rows[2] asked for 1 mm in both cells.
            QCOMPARE(same->left(), 2 * ReportUnits::unitsPerMm);
            QCOMPARE(same->height(), 5 * ReportUnits::unitsPerMm);
            QCOMPARE(same->font.family, QStringLiteral("Verdana"));
            QVERIFY(!same->wordWrap);
        }
        // The memo inside the band is left alone.
        QCOMPARE(static_cast<ReportMemo *>(report.findObject("mmoRow"))->width(), 377.95);
        // Read back, the moved field shows what was typed.
        QCOMPARE(grid.read(report)[0].x, QStringLiteral("10,0"));
        QCOMPARE(grid.read(report)[0].y, QStringLiteral("2,5"));
    }

    void sizeThatIsNoNumberStopsTheApply_data()
    {
        QTest::addColumn<QString>("size");
        QTest::newRow("empty") << "";
        QTest::newRow("decimal") << "12,5";
        QTest::newRow("text") << "abc";
    }
    // apply() works row by row and takes nothing back. After false the report is partly changed,
    // so a caller must not save it as if nothing had happened.
    void sizeThatIsNoNumberStopsTheApply()
    {
        QFETCH(QString, size);
        Report report;
        loadFields(report);
        QList<LayoutFieldRow> rows = grid.read(report);
        rows[0].x = "1,0";
        rows[1].x = "2,0";
        rows[1].size = size;
        rows[2].x = "3,0";
        QString error;
        QVERIFY(!grid.apply(rows, report, &error));
        QVERIFY(error.contains(QStringLiteral("не является целым числом")));
        const QList<ReportMemo *> fields = LayoutFieldGrid::listedFields(report);
        QCOMPARE(fields[0]->left(), ReportUnits::fromMm(1));   // before the faulty row: changed
        // Row 2 asked for 3 mm, which would be about 11.34 units. The field still has the 10 units
        // it was loaded with.
        QCOMPARE(fields[2]->left(), 10.0);                     // after it: untouched
    }

    void cellTexts_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("comma") << int(LayoutFieldGrid::XColumn) << "2,5" << true;
        QTest::newRow("point") << int(LayoutFieldGrid::HeightColumn) << "2.5" << true;
        QTest::newRow("negative") << int(LayoutFieldGrid::YColumn) << "-0,5" << true;
        QTest::newRow("letters") << int(LayoutFieldGrid::WidthColumn) << "2,5a" << false;
        QTest::newRow("two separators") << int(LayoutFieldGrid::XColumn) << "2,5,1" << false;
        // False means only that the text is no number. The grid still lets a cell be emptied.
        QTest::newRow("empty is kept, not accepted") << int(LayoutFieldGrid::XColumn) << "" << false;
        QTest::newRow("whole size") << int(LayoutFieldGrid::SizeColumn) << "12" << true;
        QTest::newRow("size with a fraction") << int(LayoutFieldGrid::SizeColumn) << "12,5" << false;
    }
    void cellTexts()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(grid.acceptsText(column, text), accepted);
    }

    void typedSeparatorsBecomeTheLocaleOne()
    {
        QCOMPARE(grid.typedCharacter(LayoutFieldGrid::HeightColumn, '.'), QChar(','));
        QCOMPARE(grid.typedCharacter(LayoutFieldGrid::XColumn, ','), QChar(','));
        // A size is a whole number, so its point is not turned into a comma. It stays a point,
        // which the size column then refuses.
        QCOMPARE(grid.typedCharacter(LayoutFieldGrid::SizeColumn, '.'), QChar('.'));
        LayoutFieldGrid pointGrid{QLocale::c()};
        QCOMPARE(pointGrid.typedCharacter(LayoutFieldGrid::XColumn, ','), QChar('.'));
    }

    void spinSteps_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("result");
        const int x = LayoutFieldGrid::XColumn;
        const int size = LayoutFieldGrid::SizeColumn;
        // One step is a tenth of a millimetre, or a whole point in the size column.
        QTest::newRow("up") << x << "1,0" << false << true << "1,1";
        QTest::newRow("down") << x << "1,0" << false << false << "0,9";
        // A row that is only selected stops at zero, while a marked one may go negative. Sizes
        // stop at zero either way.
        QTest::newRow("selected row stops at zero") << x << "0,0" << false << false << "0,0";
        QTest::newRow("marked row goes below zero") << x << "0,0" << true << false << "-0,1";
        QTest::newRow("marked row back to zero") << x << "-0,1" << true << true << "0,0";
        QTest::newRow("typed with a point") << x << "2.5" << false << true << "2,6";
        // Text that cannot be read as a number is kept as it is and not replaced by 0,1.
        QTest::newRow("not a number kept") << x << "abc" << false << true << "abc";
        QTest::newRow("size up") << size << "12" << false << true << "13";
        QTest::newRow("size zero stays") << size << "0" << false << false << "0";
        QTest::newRow("marked size zero stays") << size << "0" << true << false << "0";
    }
    void spinSteps()
    {
        QFETCH(int, column);
        QFETCH(QString, start);
        QFETCH(bool, marked);
        QFETCH(bool, up);
        QFETCH(QString, result);
        QList<LayoutFieldRow> rows(3);
        rows[1].setCell(column, start);
        rows[1].marked = marked;
        // In the marked cases the selection is put on row 2, which must then be passed over: its
        // empty cell would show any step that reached it.
        grid.step(rows, column, up, marked ? 2 : 1);
        QCOMPARE(rows[1].cell(column), result);
        QVERIFY(rows[2].cell(column).isEmpty());   // neither marked nor, with marks, selected
    }

    void marksOverrideTheSelection()
    {
        QList<LayoutFieldRow> rows(3);
        for (LayoutFieldRow &row : rows)
            row.y = "5,0";
        rows[0].marked = rows[2].marked = true;
        // Row 1 is the selected one, yet it keeps 5,0 because other rows are marked.
        grid.step(rows, LayoutFieldGrid::YColumn, true, 1);
        QCOMPARE(rows[0].y, QStringLiteral("5,1"));
        QCOMPARE(rows[1].y, QStringLiteral("5,0"));
        QCOMPARE(rows[2].y, QStringLiteral("5,1"));
    }

    void settingsKeysSurviveTheDialog()
    {
        TSettings settings;
        settings.SetValue("DiscZLW", "2,5");
        settings.SetValue("AutoDisc", "1");
        settings.SetValue("KursOborot", "yes");
        SettingsDialogValues values;
        values.read(settings, Russian);
        QVERIFY(values.general[1]);
        // "yes" counts as off, and writing the values back stores it as "0". The dialog therefore
        // normalises such a value and does not preserve it.
        QVERIFY(!values.general[6]);   // only "1" is on
        QCOMPARE(values.zNumbers[0], 2.5);
        values.write(settings, Russian);
        QCOMPARE(settings.GetValue("DiscZLW"), QStringLiteral("2,5"));
        QCOMPARE(settings.GetValue("KursOborot"), QStringLiteral("0"));

        TSettings none;
        SettingsDialogValues().write(none, Russian);
        // Writing fills in every key even when the store was empty, with "0" for what is off or
        // unset.
        QCOMPARE(none.count(), 24);
        for (const auto *table : {&SettingsDialogValues::zFillSwitches(), &SettingsDialogValues::zFillNumbers()})
            for (const SettingsDialogValues::Key &key : *table)
                QCOMPARE(none.GetValue(key.key), QStringLiteral("0"));
    }

    void numbersStopAtTheFirstThatIsNone()
    {
        TSettings settings;
        settings.SetValue("DiscZLW", "1,5");
        settings.SetValue("DiscZLH", "много");
        settings.SetValue("DiscZLT", "3");
        SettingsDialogValues values;
        // 9 is a marker: it tells a number that was left alone from one that was read as zero.
        values.zNumbers.fill(9);
        values.read(settings, Russian);
        QCOMPARE(values.zNumbers[0], 1.5);
        QCOMPARE(values.zNumbers[1], 9.0);
        // "3" is a valid number but comes after the one that is not, so it is not read at all.
        QCOMPARE(values.zNumbers[2], 9.0);
    }
};

// Runs on QCoreApplication alone, so no test here may create a widget.
QTEST_GUILESS_MAIN(TestLayoutFieldGrid)
#include "test_layout_field_grid.moc"
