/*
 * Checks the card logic that works on plain settings and strings, with no journal and no window.
 * The tests cover key names and value formats, then list rows loaded from a card, edited and
 * written back, then the filtering of typed and pasted cell text. The last ones cover the mark
 * lists a journal may override and the merging of a template into a card. Each test builds its own
 * settings entries, so none relies on another having run first.
 */
#include "cards/CardKeys.h"
#include "core/JournalDate.h"
#include "cards/CardListRows.h"
#include "cards/CellInputRules.h"
#include "cards/JournalMarkLists.h"
#include "cards/TemplateMerge.h"

#include <QtTest>

using namespace CardKeys;

// Needed for the ListId columns in the data tables below.
Q_DECLARE_METATYPE(CardKeys::ListId)

class TestCardRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keyScheme();
    void rowsFromAndToCard();
    void rowCommands();
    void deletingTheOnlyRowEmptiesIt();
    void typedKeys_data();
    void typedKeys();
    void changeCheck_data();
    void changeCheck();
    void journalMarkLists();
    void disciplineMarksKeptByExactName();
    void applyTemplateToCard();
};

void TestCardRules::keyScheme()
{
    // Pins the size and both ends of the field table; adding, removing or moving a field at either
    // end means updating these three lines.
    QCOMPARE(studentFields().size(), 42);
    QCOMPARE(QString(studentFields().first().key), QString("BirthDayEdit"));
    QCOMPARE(QString(studentFields().last().key), QString("DiplomOEdit"));
    // The lookup ignores letter case: the field's own key is "FIOEdit".
    QVERIFY(studentField("fioedit"));
    QCOMPARE(cellKey(ListId::FacDisc, 3, 5), QString("FacDisc_3_5"));
    QCOMPARE(markKey(9), QString("m9"));
    QCOMPARE(entranceKey(1), QString("ii1"));
    // Group bits: kind 2 hides groups with bit 4, kind 3 those with bit 8.
    QVERIFY(groupHides(4, 2) && !groupHides(4, 3));
    QVERIFY(groupHides(8, 3) && !groupHides(8, 2));
    // Groups are sums of bits: 3 is 1 + 2, so kind 1 hides it as it hides 2. Group 0 carries no
    // bit and stays visible.
    QVERIFY(groupHides(2, 1) && groupHides(3, 1) && !groupHides(0, 1));
    // The values 3 and 2 differ only in bit 1, and only 3 is personal.
    QVERIFY(groupIsPersonal(3) && !groupIsPersonal(2));
    // Reals get a decimal comma and no trailing zeros, whatever the locale of the machine: 2.0
    // becomes "2".
    QCOMPARE(formatReal(1.5), QString("1,5"));
    QCOMPARE(formatReal(2.0), QString("2"));
    QCOMPARE(formatReal(0.25), QString("0,25"));
    QCOMPARE(JournalDate::storedToCard("2011-06-25"), QString("25.06.2011"));
    // The leading number and its dot are cut off, leaving the words alone.
    QCOMPARE(entryWords("5. отлично"), QString("отлично"));
}

void TestCardRules::rowsFromAndToCard()
{
    TSettings card;
    card.SetValue("DiscCount", "2");
    card.SetValue("Disc_1_1", "Математика");
    card.SetValue("Disc_1_5", "4");
    // The second row has units but no name, and the first row below has a name and a mark with
    // nothing in between. Both gaps must survive the trip.
    card.SetValue("Disc_2_2", "1,5");
    CardListRows rows(ListId::Disc);
    QVERIFY(rows.loadFromCard(card));
    QCOMPARE(rows.rowCount(), 2);
    // Cells absent from the card read as empty strings, not as the defaults of a new row.
    QCOMPARE(rows.row(1), QStringList({"Математика", "", "", "", "4"}));

    // Rows after the first count even with an empty name; empty cells have no entry.
    TSettings out;
    rows.appendToCard(out);
    // The order of the lines is checked as well: the count comes first, then the cells row by row.
    QCOMPARE(out.lines(), QStringList({"DiscCount=2", "Disc_1_1=Математика", "Disc_1_5=4", "Disc_2_2=1,5"}));

    // An absent or broken count leaves the rows; a count of 0 gives the new-row state.
    TSettings broken;
    broken.SetValue("DiscCount", "два");
    // A failed load returns false and must leave the two rows from before, which the row count
    // below confirms.
    QVERIFY(!rows.loadFromCard(broken));
    QVERIFY(!rows.loadFromCard(TSettings()));
    QCOMPARE(rows.rowCount(), 2);
    TSettings zero;
    zero.SetValue("DiscCount", "0");
    QVERIFY(rows.loadFromCard(zero));
    // A count of 0 still leaves one row to edit, filled with the new-row defaults: no name, zeros
    // and a mark of 5.
    QCOMPARE(rows.row(1), QStringList({"", "0", "0", "0", "5"}));

    // A first row without a name is written as no list at all.
    TSettings none;
    rows.appendToCard(none);
    // The row still holds "0", "0", "0" and "5", but without a name none of these is written and
    // the count drops to 0.
    QCOMPARE(none.lines(), QStringList({"DiscCount=0"}));

    // The new-row state depends on the list: a note is a single empty cell, a course work has an
    // empty name and the mark 5.
    CardListRows notes(ListId::Prim);
    QCOMPARE(notes.row(1), QStringList({""}));
    CardListRows kurs(ListId::Kurs);
    QCOMPARE(kurs.row(1), QStringList({"", "5"}));
}

void TestCardRules::rowCommands()
{
    CardListRows rows(ListId::Kurs);
    TSettings card;
    card.SetValue("KursCount", "5");
    // Numbered names let the checks below follow each row as it moves.
    for (int r = 1; r <= 5; ++r)
        card.SetValue(cellKey(ListId::Kurs, r, 1), QString("Работа %1").arg(r));
    rows.loadFromCard(card);

    // A row added while the third is selected becomes the fourth, in the new-row state.
    QCOMPARE(rows.addRow(3), 4);
    QCOMPARE(rows.rowCount(), 6);
    QCOMPARE(rows.row(4), QStringList({"", "5"}));
    // The old fourth row has been pushed down to fifth.
    QCOMPARE(rows.cell(5, 1), QString("Работа 4"));

    // The first row cannot go up nor the last one down; the call returns false. The last row is 6
    // here because of the row just added.
    QVERIFY(!rows.moveUp(1));
    QVERIFY(!rows.moveDown(6));
    QVERIFY(rows.moveUp(2));
    QCOMPARE(rows.cell(1, 1), QString("Работа 2"));
    // Undoes the move above, so the deletion below starts from the original order.
    QVERIFY(rows.moveDown(1));
    QCOMPARE(rows.cell(1, 1), QString("Работа 1"));

    // Removes the blank row added earlier, and "Работа 4" moves back from fifth to fourth place.
    rows.deleteRow(4);
    QCOMPARE(rows.rowCount(), 5);
    QCOMPARE(rows.cell(4, 1), QString("Работа 4"));
}

void TestCardRules::deletingTheOnlyRowEmptiesIt()
{
    CardListRows rows(ListId::Disc);
    // Works without adding a row first, because a fresh list already has one.
    rows.setCell(1, 1, "Математика");
    rows.deleteRow(1);
    // The list never shrinks below one row here: deleting the last one clears its cells and keeps
    // the row.
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(rows.row(1), QStringList({"", "", "", "", ""})); // the mark is empty, not 5
}

// The text column is what the cell holds before the key is pressed, since some keys are allowed
// only after certain content.
void TestCardRules::typedKeys_data()
{
    QTest::addColumn<ListId>("list");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("disc mark 4") << ListId::Disc << 5 << "5" << QChar('4') << true;
    // A zero is refused as a discipline mark but accepted further down as a practice mark, so the
    // allowed digits depend on the list.
    QTest::newRow("disc mark 0") << ListId::Disc << 5 << "5" << QChar('0') << false;
    QTest::newRow("disc mark letter") << ListId::FacDisc << 5 << "" << QChar(u'а') << false;
    QTest::newRow("disc hours 0") << ListId::Disc << 3 << "1" << QChar('0') << true;
    QTest::newRow("disc hours comma") << ListId::Disc << 4 << "1" << QChar(',') << false;
    // A comma needs a digit before it and may occur once: it is accepted after "1", refused after
    // "1,5" and refused in an empty cell.
    QTest::newRow("units comma after digit") << ListId::Disc << 2 << "1" << QChar(',') << true;
    QTest::newRow("units second comma") << ListId::Disc << 2 << "1,5" << QChar(',') << false;
    QTest::newRow("units comma into empty") << ListId::FacDisc << 2 << "" << QChar(',') << false;
    QTest::newRow("units point") << ListId::Disc << 2 << "1" << QChar('.') << false;
    // Code 8 is the Backspace character. It has to pass even in a digits-only column, or the user
    // could not erase.
    QTest::newRow("backspace") << ListId::Disc << 5 << "5" << QChar(8) << true;
    QTest::newRow("disc name") << ListId::Disc << 1 << "" << QChar(u'Ж') << true;
    // In the practice list the comma belongs to column 3, and column 2 refuses it; in the
    // discipline list column 2 is the one that takes it.
    QTest::newRow("pract duration comma") << ListId::Pract << 3 << "2" << QChar(',') << true;
    QTest::newRow("pract units comma") << ListId::Pract << 2 << "2" << QChar(',') << false;
    QTest::newRow("pract mark 0") << ListId::Pract << 4 << "" << QChar('0') << true;
    QTest::newRow("kurs mark letter") << ListId::Kurs << 2 << "5" << QChar(u'б') << false;
    // Course work marks stop at 8: the 9 is refused here and the 8 accepted in the next row.
    QTest::newRow("kurs mark 9") << ListId::Kurs << 2 << "5" << QChar('9') << false;
    QTest::newRow("kurs mark 8") << ListId::Kurs << 2 << "5" << QChar('8') << true;
    QTest::newRow("gos mark 1") << ListId::Gos << 2 << "" << QChar('1') << false;
    QTest::newRow("note") << ListId::Prim << 1 << "" << QChar('!') << true;
}

void TestCardRules::typedKeys()
{
    QFETCH(ListId, list);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QChar, key);
    QFETCH(bool, accepted);
    QCOMPARE(CellInputRules::acceptsKey(list, column, key, text), accepted);
}

// Checks the whole text of a cell instead of one key, which also covers pasted text. Empty text
// passes, so a cell can be cleared.
void TestCardRules::changeCheck_data()
{
    QTest::addColumn<ListId>("list");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("hours pasted with letter") << ListId::Disc << 3 << "12а" << false;
    QTest::newRow("hours empty") << ListId::Disc << 4 << "" << true;
    // Each character of "10" is a digit, but the value as a whole is too large for a mark.
    QTest::newRow("mark 10") << ListId::FacDisc << 5 << "10" << false;
    QTest::newRow("mark 9") << ListId::Disc << 5 << "9" << true;
    QTest::newRow("pract mark 12") << ListId::Pract << 4 << "12" << false;
    QTest::newRow("units free") << ListId::Disc << 2 << "1,5" << true;
    // The key filter refuses letters in this column, yet the whole-text check lets "x" through, so
    // the two checks do not cover the same columns.
    QTest::newRow("kurs not checked") << ListId::Kurs << 2 << "x" << true;
}

void TestCardRules::changeCheck()
{
    QFETCH(ListId, list);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(CellInputRules::acceptsText(list, column, text), accepted);
}

void TestCardRules::journalMarkLists()
{
    JournalMarkLists lists;
    // Before anything is loaded the built-in lists apply.
    QCOMPARE(lists.markList(), defaultMarkList());
    QCOMPARE(lists.markWords(5), QString("отлично"));
    QCOMPARE(lists.entranceEntry(3), QString("3. не предусмотрены"));

    TSettings templ;
    // A complete mark list runs from code 2 to 9 and a complete entrance list from 1 to 3; the
    // fallback below depends on every code being present.
    for (int code = 2; code <= 9; ++code)
        templ.SetValue(markKey(code), QString("%1. оценка %1").arg(code));
    for (int code = 1; code <= 3; ++code)
        templ.SetValue(entranceKey(code), QString("%1. испытание %1").arg(code));
    lists.LoadJournalMarkLists(templ);
    QCOMPARE(lists.markWords(7), QString("оценка 7"));
    QCOMPARE(lists.entranceList().size(), 3);

    // One entry missing: that whole list falls back, the other stays.
    templ.SetValue(markKey(6), QString());
    lists.LoadJournalMarkLists(templ);
    QCOMPARE(lists.markList(), defaultMarkList());
    QCOMPARE(lists.entranceEntry(2), QString("2. испытание 2"));
    // Loading empty settings brings back the defaults, so entries from the journal loaded before
    // do not linger.
    lists.LoadJournalMarkLists(TSettings());
    QCOMPARE(lists.entranceList(), defaultEntranceList());
}

void TestCardRules::disciplineMarksKeptByExactName()
{
    TSettings templ;
    templ.SetValue("DiscCount", "3");
    templ.SetValue("Disc_1_1", "Математика");
    templ.SetValue("Disc_1_5", "5");
    templ.SetValue("Disc_2_1", "Физика");
    templ.SetValue("Disc_2_5", "5");
    templ.SetValue("Disc_3_1", "История");
    templ.SetValue("Disc_3_5", "5");
    TSettings card;
    card.SetValue("DiscCount", "4");
    card.SetValue("Disc_1_1", "Математика");
    card.SetValue("Disc_1_5", "4");
    card.SetValue("Disc_2_1", "физика"); // another letter case does not match
    card.SetValue("Disc_2_5", "3");
    card.SetValue("Disc_3_1", "История"); // an empty mark removes the template's mark
    card.SetValue("Disc_4_1", "Математика"); // a later match wins
    card.SetValue("Disc_4_5", "6");
    // Changes the first argument in place: the template's disciplines stay, and marks from the
    // card replace theirs where the names match.
    TemplateMerge::keepDisciplineMarks(templ, card);
    // "Математика" occurs twice in the card, with 4 in row 1 and 6 in row 4, so the template's 5
    // ends up as 6.
    QCOMPARE(templ.GetValue("Disc_1_5"), QString("6"));
    QCOMPARE(templ.GetValue("Disc_2_5"), QString("5"));
    // The entry itself has to be gone; an empty value left under the key would fail here.
    QVERIFY(!templ.contains("Disc_3_5"));
}

void TestCardRules::applyTemplateToCard()
{
    TSettings card;
    card.SetValue("m5", "5. отлично");
    card.SetValue("FIOEdit", "Иванов");
    card.SetValue("ExcellentCB", "1");
    card.SetValue("SpecialnostEdit", "Старая");
    card.SetValue("KvalifyEdit", "Бухгалтер");
    card.SetValue("VKRBallEdit", "3");
    card.SetValue("DiscCount", "1");
    card.SetValue("Disc_1_1", "Математика");
    card.SetValue("Disc_1_5", "4");
    card.SetValue("KursCount", "1");
    card.SetValue("Kurs_1_1", "Курсовая карточки");
    TSettings templ;
    templ.SetValue("SpecialnostEdit", "Экономика");
    // The template's value is not a number, and the card's mark 3 has to survive it.
    templ.SetValue("VKRBallEdit", "не число");
    templ.SetValue("DiscCount", "2");
    templ.SetValue("Disc_1_1", "Математика");
    templ.SetValue("Disc_1_5", "5");
    templ.SetValue("Disc_2_1", "Право");
    templ.SetValue("Disc_2_5", "5");

    // The merged card is returned as a new object, which starts from the card's entries and takes
    // over what the template holds.
    const TSettings result = TemplateMerge::applyTemplate(card, templ);
    QCOMPARE(result.GetValue("FIOEdit"), QString("Иванов"));
    QCOMPARE(result.GetValue("ExcellentCB"), QString("1"));
    QCOMPARE(result.GetValue("SpecialnostEdit"), QString("Экономика"));
    // The template has no entry for this key, so the card's value stays.
    QCOMPARE(result.GetValue("KvalifyEdit"), QString("Бухгалтер"));
    QCOMPARE(result.GetValue("VKRBallEdit"), QString("3"));
    QCOMPARE(result.GetValue("m5"), QString("5. отлично"));
    // The list comes from the template with its two rows, while the mark 4 for "Математика" is
    // carried over from the card.
    QCOMPARE(result.GetValue("DiscCount"), QString("2"));
    QCOMPARE(result.GetValue("Disc_1_5"), QString("4"));
    QCOMPARE(result.GetValue("Disc_2_1"), QString("Право"));
    // A list the template does not hold stays the card's.
    QCOMPARE(result.GetValue("KursCount"), QString("1"));
    QCOMPARE(result.GetValue("Kurs_1_1"), QString("Курсовая карточки"));
}

// Creates a core application without a GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(TestCardRules)
#include "test_card_rules.moc"
