/*
 * Gives the cells of the card lists recognisable values and follows them through the code that
 * handles them. cardValue() decides the value from the list, the cell and its kind, and fullCard()
 * puts one such row into each list. The store test and the printing test both start from that card
 * and compare what comes out with cardValue() again, each allowing for the form its target uses.
 * The other two tests compare descriptions alone: keys, grids and input rules in one, database
 * columns in the other.
 */
#include "PrintFixture.h"
#include "ScratchJournal.h"
#include "cards/CardSamples.h"

#include "cards/CardKeys.h"
#include "cards/CardStore.h"
#include "cards/CellInputRules.h"
#include "journal/CardListTables.h"
#include "journal/JournalSchema.h"
#include "printing/ListSources.h"

#include <QTest>

using namespace CardListTables;

// Walks the one description of the card lists and checks that every part reading the
// lists knows every cell of it: the journal's tables, the card keys and the editor's
// grids, the card store both ways, and printing's list sources. A new list column that
// one of them misses fails here.
class TestCardListTables : public QObject {
    Q_OBJECT

    // A value per cell, distinct across every list, in the card's form.
    static QString cardValue(int list, const ListTable &t, int cell)
    {
        // Cells are numbered from 1 and stored from 0. Mixing the list number into the value shows
        // which list was read by mistake: in the second list, list = 1, a whole number in cell 3
        // is 203, a real is "2,5" and a mark is firstMarkCode + 2.
        switch (t.cells.at(cell - 1).kind) {
        case CellKind::Text: return cell == nameCell ? QStringLiteral("%1 строка").arg(t.table) : QString::number(10 + list);
        case CellKind::Whole: return QString::number(100 * (list + 1) + cell);
        case CellKind::Real: return QStringLiteral("%1,5").arg(list + 1);
        case CellKind::Mark: return QString::number(CardKeys::firstMarkCode + 1 + list);
        }
        return {};
    }
    // The card of one graduate with one row in every list.
    static TSettings fullCard()
    {
        TSettings card;
        for (int l = 0; l < all().size(); ++l) {
            const ListTable &t = all().at(l);
            // The count must be 1 to match the single row written below.
            card.SetValue(QLatin1String(t.countKey), "1");
            for (int c = 1; c <= t.cellCount(); ++c)
                card.SetValue(CardKeys::cellKey(t.id, 1, c), cardValue(l, t, c));
        }
        return card;
    }

private slots:
    void keysAndGridsKnowEveryCell()
    {
        QCOMPARE(CardKeys::cardLists().size(), all().size());
        for (const ListTable &t : all()) {
            const CardKeys::CardList &keys = CardKeys::cardList(t.id);
            QCOMPARE(QLatin1String(keys.countKey), QLatin1String(t.countKey));
            QCOMPARE(QLatin1String(keys.prefix), QLatin1String(t.prefix));
            QCOMPARE(QLatin1String(keys.table), QLatin1String(t.table));
            QCOMPARE(keys.columns, t.cellCount());
            // Because of that extra header, headers.at(c) belongs to cells.at(c - 1) in the loop
            // below.
            QCOMPARE(keys.headers.size(), t.cellCount() + 1); // and the row number before them
            QCOMPARE(keys.widths.size(), t.cellCount() + 1);
            for (int c = 1; c <= t.cellCount(); ++c)
                QCOMPARE(keys.headers.at(c), QString::fromUtf8(t.cells.at(c - 1).header));
            QCOMPARE(CardKeys::markColumn(t.id), t.markCell());
            // The editor lets no letter into a cell of numbers.
            for (int c = 1; c <= t.cellCount(); ++c)
                if (t.cells.at(c - 1).kind != CellKind::Text)
                    QVERIFY2(!CellInputRules::acceptsKey(t.id, c, u'x', QString()),
                             qPrintable(QString("%1.%2").arg(t.table, t.cells.at(c - 1).column)));
            // The prefix of the keys in a loaded card may differ from the usual one in case, but
            // in nothing else.
            QVERIFY(QString::fromLatin1(t.loadedPrefix).compare(QLatin1String(t.prefix), Qt::CaseInsensitive) == 0);
        }
    }

    void journalHoldsEveryCell()
    {
        ScratchJournal j;
        // The schema has to be brought up to date before the columns are read, or columns added by
        // the upgrade would be missing.
        UpgradeJournalSchema(*j.db);
        for (const ListTable &t : all()) {
            const QStringList columns = j.column(QString("select name from pragma_table_info('%1')").arg(t.table));
            QVERIFY2(columns.contains("student_id"), t.table);
            for (const Cell &c : t.cells)
                QVERIFY2(columns.contains(QLatin1String(c.column)), qPrintable(QString("%1.%2").arg(t.table, c.column)));
        }
    }

    void storeKeepsEveryCell()
    {
        ScratchJournal j;
        UpgradeJournalSchema(*j.db);
        CardStore store(*j.q);
        // A complete sample card comes first, and the list rows of this class's own fullCard() are
        // then laid over it, so the card also has its fields outside the lists.
        TSettings card = CardSamples::fullCard();
        const TSettings lists = fullCard();
        for (int i = 0; i < lists.count(); ++i)
            card.SetValue(lists.name(i), lists.value(i));
        const QString id = store.SaveCard({}, card);
        const TSettings loaded = store.LoadCard(id);
        for (int l = 0; l < all().size(); ++l) {
            const ListTable &t = all().at(l);
            QCOMPARE(loaded.GetValue(QLatin1String(t.countKey)), QString("1"));
            for (int c = 1; c <= t.cellCount(); ++c) {
                const QString key = CardKeys::cellKey(t.id, 1, c);
                QCOMPARE(loaded.GetValue(key), cardValue(l, t, c));
                // The lookup above uses the usual key, while this compares the raw line and so
                // pins the exact spelling of the loaded prefix.
                QVERIFY2(loaded.lines().contains(QStringLiteral("%1_1_%2=%3").arg(t.loadedPrefix).arg(c).arg(cardValue(l, t, c))),
                         qPrintable(key));
                // Stored in its own column, a real with the decimal point.
                const QString stored = j.scalar(QString("select %1 from %2 where student_id=%3")
                                                    .arg(t.cells.at(c - 1).column, t.table, id));
                // "2,5" on the card must be stored as "2.5". The values of the other kinds hold no
                // comma, so the replacement leaves them alone.
                QCOMPARE(stored, QString(cardValue(l, t, c)).replace(u',', u'.'));
            }
        }
        store.DeleteCard(id);
        // Deleting the card must also clear its rows in the list tables, or they would stay behind
        // under an id with no graduate.
        for (const RowTable &t : rowTables())
            QCOMPARE(j.scalar(QString("select count(*) from %1 where student_id=%2").arg(t.table, id)), QString("0"));
    }

    // Each cell reaches a layout through some field of printing's list sources.
    void printingReadsEveryCell()
    {
        PrintFixture f;
        // One graduate at position 1, which the fixture's loader turns into cards[0].
        f.setRows({"id"}, {{1}}, {fullCard()});
        f.properties.SetValue("pract_units", "0");
        // The loader points back at `f`, so the fixture must outlive this card.
        LoadedCard card(f.students, f.loader());
        card.load(1);
        ListSources lists(card, f.properties, f.marks);
        QStringList printed;
        for (int s = 0; s < ListSources::SourceCount; ++s) {
            UserDataSet &set = lists.dataSet(ListSources::Source(s));
            // Each list has one row, so the first row of a source holds everything to be collected
            // from it.
            set.first();
            for (const QString &field : set.fieldNames())
                printed << set.value(field).toString();
        }
        for (int l = 0; l < all().size(); ++l) {
            const ListTable &t = all().at(l);
            for (int c = 1; c <= t.cellCount(); ++c) {
                QString expected = cardValue(l, t, c);
                // A mark is printed as words, found by its distance from the first code: in list 0
                // the code is firstMarkCode + 1, which picks entry 1 of the marks, "3.
                // удовлетворительно". The fixture has eight marks, enough for seven lists.
                if (t.cells.at(c - 1).kind == CellKind::Mark)
                    expected = CardKeys::entryWords(f.marks.at(expected.toInt() - CardKeys::firstMarkCode));
                else if (t.cells.at(c - 1).kind == CellKind::Real)
                    expected.replace(u',', u'.');
                // Compares whole field values, so a cell printed only as part of a longer text
                // does not count as found.
                QVERIFY2(printed.contains(expected),
                         qPrintable(QString("%1.%2 (%3)").arg(t.table, t.cells.at(c - 1).column, expected)));
            }
        }
    }
};

// Runs with a QCoreApplication, so nothing tested here may need fonts or widgets.
QTEST_GUILESS_MAIN(TestCardListTables)
#include "test_card_list_tables.moc"
