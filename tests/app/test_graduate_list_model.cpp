/*
 * Tests the model behind the main list without a window or a journal: small cell sources stand in
 * for the database and record which ids they are asked for. The model gets all ids at once through
 * setIds and calls the source only when a cell's text is wanted, so the tests check both the texts
 * and the number and content of the requests. Ticks are kept by the model apart from the cells:
 * they survive forgetCells but not setIds.
 */
#include "app/GraduateListModel.h"
#include "journal/JournalError.h"

#include <QtTest>

// The rows of the main list: ids at once, cells a block at a time when asked for.
class TestGraduateListModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cellsAreReadInBlocksWhenAsked();
    void ticksBelongToRowsAndGoWithANewList();
    void unreadableCellsStayEmpty();
    void othersChangesReadOnlyTheirRowsAgain();
};

namespace {
QList<qint64> idsFrom(qint64 first, int count)
{
    QList<qint64> ids;
    for (int i = 0; i < count; ++i)
        ids << first + i;
    return ids;
}

// Serves "Выпускник <id>" for every id but 13, which the journal no longer holds.
struct Source {
    // One entry per call, so its size counts the reads and an entry shows exactly which ids were
    // requested.
    QList<QList<qint64>> asked;
    GraduateListModel::CellSource function()
    {
        // The function captures this, so a Source must outlive the model using it; the test
        // declares it first for that reason. The row for id 13 is left out entirely, not returned
        // empty, so the model has to match rows by id and not by position.
        return [this](const QList<qint64> &ids) {
            asked << ids;
            QList<GraduateListRow> rows;
            for (qint64 id : ids)
                if (id != 13)
                    rows << GraduateListRow{id, {QString("Выпускник %1").arg(id), "01.02.2003"}};
            return rows;
        };
    }
};
} // namespace

void TestGraduateListModel::cellsAreReadInBlocksWhenAsked()
{
    Source source;
    GraduateListModel model({"№ п/п", "ФИО", "Дата"});
    model.setCellSource(source.function());
    // Row r holds id 10 + r, so the last row, 4999, holds 5009. The offset makes a mix-up of row
    // and id visible.
    model.setIds(idsFrom(10, 5000));
    QCOMPARE(model.rowCount(), 5000);
    QCOMPARE(model.id(4999), qint64(5009));
    QVERIFY(source.asked.isEmpty());

    // The row number needs no reading; a cell reads its row's block only.
    QCOMPARE(model.cellText(4000, 0), "4001");
    QVERIFY(source.asked.isEmpty());
    const int b = GraduateListModel::blockSize;
    // Row b + 1 lies in the second block, which covers rows b to 2b - 1. The request must name
    // precisely those b ids, starting at 10 + b.
    QCOMPARE(model.data(model.index(b + 1, 1), Qt::DisplayRole).toString(), QString("Выпускник %1").arg(10 + b + 1));
    QCOMPARE(source.asked, QList<QList<qint64>>({idsFrom(10 + b, b)}));
    // This is the last row of the block just read, so no second request may follow.
    QCOMPARE(model.cellText(2 * b - 1, 2), "01.02.2003");
    QCOMPARE(source.asked.size(), 1);

    // The last block is short; a graduate gone from the journal shows empty cells.
    QCOMPARE(model.cellText(4999, 1), "Выпускник 5009");
    QCOMPARE(source.asked.last().size(), 5000 % b);
    // Row 3 holds the missing id 13. The next row must still show 14: filling cells by position
    // would move every later name up by one.
    QCOMPARE(model.cellText(3, 1), "");
    QCOMPARE(model.cellText(3, 0), "4");
    QCOMPARE(model.cellText(4, 1), "Выпускник 14");
    // A row or column just past the end gives an empty text and not an error: valid rows end at
    // 4999 and columns at 2.
    QCOMPARE(model.cellText(5000, 1), "");
    QCOMPARE(model.cellText(0, 3), "");

    // A new list reads afresh.
    model.setIds({77});
    QCOMPARE(model.cellText(0, 1), "Выпускник 77");
    QCOMPARE(source.asked.last(), QList<qint64>({77}));
}

void TestGraduateListModel::ticksBelongToRowsAndGoWithANewList()
{
    GraduateListModel model({"№ п/п", "ФИО"});
    model.setIds(idsFrom(1, 300));
    QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
    QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable));
    QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // A click on the check box arrives as setData.
    QVERIFY(model.setData(model.index(250, 0), Qt::Checked, Qt::CheckStateRole));
    model.setChecked(7, true);
    // Repeating a tick is no change and sends no signal. The 2 signals counted below come from row
    // 250 and from the first tick of row 7.
    model.setChecked(7, true);
    QVERIFY(!model.setData(model.index(5, 1), Qt::Checked, Qt::CheckStateRole));
    // The rows come back in ascending order, although 250 was ticked before 7.
    QCOMPARE(model.checkedRows(), QList<int>({7, 250}));
    QCOMPARE(model.data(model.index(7, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(model.data(model.index(8, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(changed.size(), 2);
    model.setChecked(250, false);
    QCOMPARE(model.checkedRows(), QList<int>({7}));

    // The ids are the same as before, yet the ticks go: a new list clears them without comparing
    // contents.
    model.setIds(idsFrom(1, 300));
    QVERIFY(model.checkedRows().isEmpty());
    model.clear();
    QCOMPARE(model.rowCount(), 0);
    // Asking about a row that no longer exists answers false.
    QVERIFY(!model.isChecked(7));
}

void TestGraduateListModel::unreadableCellsStayEmpty()
{
    int calls = 0;
    GraduateListModel model({"№ п/п", "ФИО"});
    // The return type is written out because the body only throws; otherwise it would be deduced
    // as void and would not fit a source that returns rows.
    model.setCellSource([&calls](const QList<qint64> &) -> QList<GraduateListRow> {
        ++calls;
        throw JournalError("database disk image is malformed");
    });
    model.setIds(idsFrom(1, 10));
    // The error stays inside the model. Rows 2 and 3 share a block, and after the failed read that
    // block counts as read, so the second cell causes no new call.
    QCOMPARE(model.cellText(2, 1), "");
    QCOMPARE(model.cellText(3, 1), "");
    QCOMPARE(calls, 1);   // painting does not ask the damaged journal again and again
    QCOMPARE(model.cellText(3, 0), "4");
}

void TestGraduateListModel::othersChangesReadOnlyTheirRowsAgain()
{
    // The source reads this table by reference, so changing an entry later acts like an edit made
    // in the journal by someone else.
    QHash<qint64, QString> names{{1, "Анна"}, {2, "Борис"}, {3, "Вера"}};
    QList<QList<qint64>> asked;
    GraduateListModel model({"№ п/п", "ФИО"});
    model.setCellSource([&](const QList<qint64> &ids) {
        asked << ids;
        QList<GraduateListRow> rows;
        for (qint64 id : ids)
            rows << GraduateListRow{id, {names.value(id)}};
        return rows;
    });
    model.setIds({1, 2, 3});
    model.setChecked(0, true);
    model.setChecked(2, true);
    // Reads the block with all three rows, so the later requests show what was forgotten and not
    // what was never loaded.
    QCOMPARE(model.cellText(1, 1), "Борис");
    asked.clear();

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    names[2] = "Борис Петрович";
    // Id 99 is not in the list and is ignored, so the one signal concerns row 1, where id 2
    // stands.
    model.forgetCells({2, 99});
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
    QCOMPARE(model.cellText(1, 1), "Борис Петрович");
    // Only the forgotten id is requested again, not its whole block.
    QCOMPARE(asked, QList<QList<qint64>>({{2}}));
    // A model reset would make attached views drop their selection and current row, so a refresh
    // has to do without one.
    QCOMPARE(reset.size(), 0);
    QCOMPARE(model.checkedRows(), QList<int>({0, 2}));

    // Not knowing which: every row is read again, the ticks stay.
    names[1] = "Анна Ивановна";
    names[3] = "Вера Павловна";
    model.forgetCells({});
    QCOMPARE(model.cellText(0, 1), "Анна Ивановна");
    QCOMPARE(model.cellText(2, 1), "Вера Павловна");
    QCOMPARE(model.checkedRows(), QList<int>({0, 2}));
    QCOMPARE(reset.size(), 0);
}

// The model needs no widgets, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestGraduateListModel)
#include "test_graduate_list_model.moc"
