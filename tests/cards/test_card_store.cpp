/*
 * Checks how cards are stored in a journal database: a card goes in through SaveCard, comes back
 * through LoadCard, and its tables are also queried directly. Each test creates its own
 * ScratchJournal and a CardStore on its query object, so rows never carry over between tests. The
 * main rule under test is that a card and its lists change together: a save that fails at some
 * point must leave the database as it was, and a deletion must take all dependent rows along.
 */
#include "CardSamples.h"

#include "cards/CardKeys.h"
#include "cards/CardStore.h"
#include "journal/CardListTables.h"
#include "journal/FrdoStore.h"
#include "journal/JournalError.h"
#include "journal/RecordWriter.h"

#include <QtTest>
#include <sqlite3.h>

using namespace CardSamples;
using namespace CardKeys;

class TestCardStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fullCardRoundTrip();
    void savingAgainReplacesEveryList();
    void loaderKeysAndEmptyValues();
    void failedSaveWritesNothing();
    void failedNewCardLeavesNoRow();
    void deleteRemovesEveryChildRow();
    void deleteRemovesTheRegisterRow();
    void savingListsIsOneTransaction();
    void failedListDeleteKeepsTheOldRows();
    void preparedListSavesColumnsAndLists();
};

// Every student field and every list cell comes back as it was saved.
void TestCardStore::fullCardRoundTrip()
{
    ScratchJournal j;
    CardStore store(*j.q);
    const TSettings card = fullCard();
    // An empty id asks for a new card, and the id of the created row is returned.
    const QString id = store.SaveCard({}, card);
    QVERIFY(!id.isEmpty());

    const TSettings loaded = store.LoadCard(id);
    for (const StudentField &f : studentFields()) {
        const QString key = QString::fromLatin1(f.key);
        // The key is appended to both sides so that a failure message names the field, as in "4
        // <SomeKey>".
        QCOMPARE(loaded.GetValue(key) + " <" + key + ">", card.GetValue(key) + " <" + key + ">");
    }
    // The student fields were compared above; what remains are the list counts and cells. Only
    // entries of the saved card are looked up, so extra entries in the loaded one go unnoticed.
    for (int i = 0; i < card.count(); ++i) {
        if (studentField(card.name(i)))
            continue;
        QCOMPARE(loaded.GetValue(card.name(i)) + " <" + card.name(i) + ">", card.value(i) + " <" + card.name(i) + ">");
    }
    // Reals keep their decimal comma, whole reals lose the fraction.
    QCOMPARE(loaded.GetValue("Pract_1_3"), QString("1,5"));
    QCOMPARE(loaded.GetValue("Disc_1_2"), QString("2,5"));
    QCOMPARE(loaded.GetValue("Disc_2_2"), QString("3"));
}

void TestCardStore::savingAgainReplacesEveryList()
{
    ScratchJournal j;
    CardStore store(*j.q);
    const QString id = store.SaveCard({}, fullCard(0));
    const QString other = store.SaveCard({}, fullCard(1));
    TSettings shorter = fullCard(1);
    // The course work cells are still in the settings; only the count is 0. The count decides how
    // many rows are written, so the leftover cells must not reach the database. The second
    // discipline row is cut off in the same way.
    shorter.SetValue(kursCount, "0");
    shorter.SetValue(discCount, "1");
    shorter.SetValue("Disc_1_4", QString()); // emptied classroom hours are stored as 0
    // Saving under an existing id updates that card and returns the same id; the count of 2
    // students at the end confirms that no third row appeared.
    QCOMPARE(store.SaveCard(id, shorter), id);

    const TSettings loaded = store.LoadCard(id);
    QCOMPARE(loaded.GetValue("FIOEdit"), QString("Петров Пётр Петрович"));
    QCOMPARE(loaded.GetValue(kursCount), QString("0"));
    QCOMPARE(loaded.GetValue("Kurs_1_1"), QString());
    QCOMPARE(loaded.GetValue(discCount), QString("1"));
    QCOMPARE(loaded.GetValue("Disc_1_4"), QString("0"));
    QCOMPARE(loaded.GetValue("Disc_2_1"), QString());
    // The other card is untouched.
    QCOMPARE(store.LoadCard(other).GetValue(discCount), QString("2"));
    QCOMPARE(j.count("students"), 2);
}

void TestCardStore::loaderKeysAndEmptyValues()
{
    ScratchJournal j;
    // The row is written with plain SQL, to get empty strings and column defaults in place of
    // values prepared by a save. The birth date is not listed, so its default applies.
    j.q->exec("insert into students (FIO, dat_FIO, diplom_sn, diplom_work, gak, dok_pred, dok_pred_num, school,"
              " uz_postupil, uz_zakonchil, kvalify, specialnost, specialize, prikaz_num) values"
              " ('Сидоров', '', '', '', '', '', '', '', '', '', '', '', '', '')");
    // Has to be read before the child rows are inserted, as each further insert changes the last
    // id.
    const QString id = j.q->GetLastInserId();
    j.q->exec("insert into kursovie (name, ball, student_id) values (NULL, 4, ?)", {id.toLongLong()});
    j.q->exec("insert into praktika (name, long, long_time_f, ball, student_id) values ('Учебная', '3', 2.5, 5, ?)",
              {id.toLongLong()});
    j.q->exec("insert into notes (note, student_id) values (NULL, ?)", {id.toLongLong()});

    const TSettings card = CardStore(*j.q).LoadCard(id);
    // The loader names course-work and practice cells in lower case; keys ignore case.
    QVERIFY(card.lines().contains("kurs_1_2=4"));
    QCOMPARE(card.GetValue("Kurs_1_2"), QString("4"));
    // The stored real 2.5 comes back with a decimal comma.
    QCOMPARE(card.GetValue("Pract_1_3"), QString("2,5"));
    // NULL names and notes give empty cells; empty lists a count of 0.
    QCOMPARE(card.GetValue("Kurs_1_1"), QString());
    QCOMPARE(card.GetValue(primCount), QString("1"));
    QCOMPARE(card.GetValue("Prim_1_1"), QString());
    QCOMPARE(card.GetValue(gosCount), QString("0"));
    // A date of issue that is empty in the journal gives no entry (the editor keeps its date);
    // the default birth date reads as the no-date value.
    QVERIFY(card.GetValue("VidDateEdit").isEmpty());
    QCOMPARE(card.GetValue("BirthDayEdit"), QString("01.01.1900"));
    QCOMPARE(card.GetValue("UzInYear"), QString("1900"));

    // An unknown id throws instead of giving an empty card.
    QVERIFY_THROWS_EXCEPTION(JournalError, CardStore(*j.q).LoadCard("9999"));
}

// A card whose lists cannot all be written keeps its old row and lists.
void TestCardStore::failedSaveWritesNothing()
{
    ScratchJournal j;
    CardStore store(*j.q);
    const QString id = store.SaveCard({}, fullCard(0));
    TSettings bad = fullCard(1);
    // The first discipline row stays valid and the fault sits in the second, so a save that wrote
    // row by row without undoing would leave traces.
    bad.SetValue("Disc_2_3", "сто"); // hours that are no number
    // Uses try and catch because the message is checked too: it must open with the general text
    // and quote the offending value.
    try {
        store.SaveCard(id, bad);
        QFAIL("saving should fail");
    } catch (const JournalError &e) {
        QVERIFY2(e.text().startsWith("Не удалось сохранить карточку выпускника: "), qPrintable(e.text()));
        QVERIFY(e.text().contains("сто"));
    }
    const TSettings kept = store.LoadCard(id);
    QCOMPARE(kept.GetValue("FIOEdit"), fullCard(0).GetValue("FIOEdit"));
    // Both variants have the same counts, so these lines show that no list was lost or doubled; it
    // is the name above that tells the old card from the new one.
    QCOMPARE(kept.GetValue(discCount), QString("2"));
    QCOMPARE(kept.GetValue(kursCount), QString("2"));
    QCOMPARE(kept.GetValue(primCount), QString("2"));

    // A failing database statement (here a trigger) rolls back as well.
    j.q->exec("create trigger no_notes before insert on notes begin select raise(abort, 'диск заполнен'); end");
    // All values are valid this time, so the failure comes from the database itself when the first
    // note is inserted.
    QVERIFY_THROWS_EXCEPTION(JournalError, store.SaveCard(id, fullCard(1)));
    QCOMPARE(store.LoadCard(id).GetValue("FIOEdit"), fullCard(0).GetValue("FIOEdit"));
    // Two discipline rows are exactly those of the one saved card.
    QCOMPARE(j.count("disciplines"), 2);
}

void TestCardStore::failedNewCardLeavesNoRow()
{
    ScratchJournal j;
    CardStore store(*j.q);
    TSettings bad = fullCard();
    // The second course work has a mark that is no number, while the student fields are valid.
    bad.SetValue("Kurs_2_2", "x");
    QVERIFY_THROWS_EXCEPTION(JournalError, store.SaveCard({}, bad));
    // The student row must be absent as well; otherwise an empty card would show up in the journal
    // after the error.
    QCOMPARE(j.count("students"), 0);
    QCOMPARE(j.count("kursovie"), 0);
    QCOMPARE(j.count("disciplines"), 0);
}

void TestCardStore::deleteRemovesEveryChildRow()
{
    ScratchJournal j;
    CardStore store(*j.q);
    const QString a = store.SaveCard({}, fullCard(0));
    const QString b = store.SaveCard({}, fullCard(1));
    store.DeleteCard(a);
    QCOMPARE(store.cardIds(), QStringList{b});
    // All six list tables are checked by the deleted card's id.
    for (const char *table : {"kursovie", "gos_eks", "disciplines", "facdisciplines", "praktika", "notes"})
        QCOMPARE(j.scalar(QString("select count(*) from %1 where student_id=%2").arg(table, a)).toInt(), 0);
    // The two rows left belong to the second card, which shows that the deletion was limited by
    // student.
    QCOMPARE(j.count("disciplines"), 2);
    // A new card never shows the deleted card's lists.
    TSettings empty = fullCard(1);
    // Setting only the counts to 0 is enough to save a card without lists, although the cells
    // remain in the settings.
    for (const CardList &l : cardLists())
        empty.SetValue(l.countKey, "0");
    const QString c = store.SaveCard({}, empty);
    QCOMPARE(store.LoadCard(c).GetValue(discCount), QString("0"));
}

// Nothing under a deleted card passes to the next: the register's data goes with it.
void TestCardStore::deleteRemovesTheRegisterRow()
{
    ScratchJournal j;
    FrdoStore::upgrade(*j.q);
    CardStore store(*j.q);
    TSettings card = fullCard(0);
    // Gives the card a value for the register, so that its table has a row to lose along with the
    // lists.
    card.SetValue(FrdoStore::snilsKey, "112-233-445 95");
    const QString a = store.SaveCard({}, card);
    const QString b = store.SaveCard({}, card);
    store.DeleteCard(a);
    for (const CardListTables::RowTable &t : CardListTables::rowTables()) {
        QCOMPARE(j.scalar(QString("select count(*) from %1 where student_id=%2").arg(t.table, a)).toInt(), 0);
        // The second card must still have rows in every table. Without this, a table that a save
        // never fills would pass the zero check above without proving anything.
        QVERIFY2(j.scalar(QString("select count(*) from %1 where student_id=%2").arg(t.table, b)).toInt() > 0, t.table);
    }
}

// A save deletes the card's lists and writes them anew in one transaction; other cards'
// rows stay.
void TestCardStore::savingListsIsOneTransaction()
{
    ScratchJournal j;
    CardStore store(*j.q);
    const QString other = store.SaveCard({}, fullCard(1));
    const QString id = store.SaveCard({}, fullCard(0));
    QStringList trace;
    // Tracing starts after the two preparatory saves, so the list records only the statements of
    // the save under test. The callback writes into a local variable, so it has to be removed
    // before that variable goes out of scope.
    sqlite3_trace_v2(
        j.db->getHandle(), SQLITE_TRACE_STMT,
        [](unsigned, void *context, void *, void *sql) {
            static_cast<QStringList *>(context)->append(QString::fromUtf8(static_cast<const char *>(sql)));
            return 0;
        },
        &trace);
    TSettings changed = fullCard(0);
    changed.SetValue(kursCount, "1");
    changed.SetValue("Kurs_1_1", "Новая");
    changed.SetValue(primCount, "0");
    store.SaveCard(id, changed);
    // Stops recording before the checks, whose own queries would otherwise follow the COMMIT and
    // become the last entry.
    sqlite3_trace_v2(j.db->getHandle(), 0, nullptr, nullptr);
    // With BEGIN first, COMMIT last and a single BEGIN in total, every statement of the save falls
    // inside one transaction.
    QCOMPARE(trace.first(), "BEGIN TRANSACTION");
    QCOMPARE(trace.last(), "COMMIT TRANSACTION");
    QCOMPARE(trace.count("BEGIN TRANSACTION"), 1);
    // The trace holds the statement text before values are bound, which is why the id appears as a
    // question mark.
    QVERIFY(trace.contains("delete from kursovie where student_id=?;"));
    // One row remains of the two, with the new name; the old rows were deleted and not merged with
    // the new.
    QCOMPARE(j.column(QString("select name from kursovie where student_id=%1").arg(id)), QStringList{"Новая"});
    QCOMPARE(j.scalar(QString("select count(*) from notes where student_id=%1").arg(id)).toInt(), 0);
    QCOMPARE(store.LoadCard(other).GetValue(kursCount), QString("2"));
}

// When the old lists cannot be deleted, nothing changes and no transaction is left open.
void TestCardStore::failedListDeleteKeepsTheOldRows()
{
    ScratchJournal j;
    CardStore store(*j.q);
    const QString id = store.SaveCard({}, fullCard(0));
    // With the table gone, clearing the old notes fails inside the save, although the card's data
    // is valid.
    j.q->exec("drop table notes");
    TSettings changed = fullCard(0);
    changed.SetValue("Kurs_1_1", "Новая");
    QVERIFY_THROWS_EXCEPTION(JournalError, store.SaveCard(id, changed));
    // Both old course works must still be there in their original order, with the changed name
    // "Новая" nowhere among them.
    QCOMPARE(j.column(QString("select name from kursovie where student_id=%1 order by id").arg(id)),
             QStringList({fullCard(0).GetValue("Kurs_1_1"), fullCard(0).GetValue("Kurs_2_1")}));
    // SQLite reports non-zero only outside a transaction. One left open by the failed save would
    // make the next BEGIN fail.
    QVERIFY(sqlite3_get_autocommit(j.db->getHandle()));
}

// Covers the second form of input, where the settings hold database columns instead of editor
// keys, as when records are imported.
void TestCardStore::preparedListSavesColumnsAndLists()
{
    ScratchJournal j;
    TSettings prepared;
    // Fills the prepared settings from a full card, so the columns not set below have values as
    // well.
    RecordWriter::MapCardFields(fullCard(), prepared, true, RecordWriter::readFieldTypeMap());
    // These keys are column names with a letter in front, such as TFIO for the column FIO. They
    // replace the values mapped from the sample card.
    prepared.SetValue("TFIO", "Импортов Иван");
    prepared.SetValue("Dbirth_date", "01.02.1990");
    // List entries carry a leading underscore before the usual card key; after the save they load
    // under the plain key, as the check of Disc_1_2 shows.
    prepared.AddLine("_DiscCount=1");
    prepared.AddLine("_Disc_1_1=История");
    prepared.AddLine("_Disc_1_2=2,5");
    CardStore store(*j.q);
    // The mode has to be given here; the saves above leave it out and pass editor keys.
    const QString id = store.SaveCard({}, prepared, CardStore::SaveMode::PreparedList);
    const TSettings card = store.LoadCard(id);
    QCOMPARE(card.GetValue("FIOEdit"), QString("Импортов Иван"));
    QCOMPARE(card.GetValue("BirthDayEdit"), QString("01.02.1990"));
    QCOMPARE(card.GetValue("Disc_1_2"), QString("2,5"));
}

QTEST_GUILESS_MAIN(TestCardStore)
#include "test_card_store.moc"
