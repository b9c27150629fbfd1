/*
 * Runs the program's card commands end to end and checks what they leave in the list, the stored
 * cards, the template files and the output of `show`. A typical slot writes a journal with
 * Program, starts on it, queues dialog steps and prompter answers, then triggers an action by
 * name. Queuing has to come first, because the dialogs run inside the trigger() call and each
 * takes the next step from the queue. The steps capture locals by reference and bring values out
 * of the editor, which the slot compares after trigger() returns. Stored results are read back
 * through CardStore by row id, since list rows can move.
 */
#include "ProgramFixture.h"

#include "../cards/EditorDriver.h"
#include "app/CardCommands.h"
#include "app/MainListView.h"
#include "cards/CardGrid.h"
#include "cards/CardListOrder.h"
#include "cards/CardStore.h"
#include "cards/DativeDictionary.h"
#include "cards/DativeDictionaryDialog.h"
#include "cards/JournalMarkLists.h"
#include "cards/TStudentsForm.h"
#include "cli/CliRun.h"
#include "core/Windows1251.h"
#include "journal/FrdoStore.h"
#include "journal/JournalFile.h"
#include "journal/JournalFixtures.h"
#include "templates/TTemplatesForm.h"
#include "templates/TemplateFolder.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <QLabel>
#include <QScrollBar>
#include <QDir>
#include <QLineEdit>
#include <QTableWidget>

using CardKeys::ListId;
using namespace EditorDriver;

namespace {

// Deliberately not in name order, so a graduate's index here need not be their row in the list.
// Tests look the row up with rowOf() or read the id and name from the row they use. The first
// entry has a null last value, the others a date.
const QList<Program::Graduate> group{
    {"Сидоров Пётр Ильич", "2001-03-04", "107705 0000003", "33", QVariant()},
    {"Алексеева Анна Олеговна", "2000-12-31", "107705 0000001", "31", "2024-06-30"},
    {"Борисов Борис Борисович", "1999-01-15", "107705 0000002", "32", "2024-06-29"},
};

// Writes straight into the journal file over its own connection, so the tests call it while the
// program does not have that journal open. The connection closes when db goes out of scope. The
// update has no where clause and sets the name in whatever rows properties has.
void setTemplateName(const QString &journal, const QString &name)
{
    SQLite::Database db(journal.toStdString(), SQLite::OPEN_READWRITE);
    TGradixZQuery q(db);
    q.exec("update properties set template_name=?", {name});
}

// A speciality template with two disciplines and a course work.
TSettings economics()
{
    TSettings t;
    t.SetValue("SpecialnostEdit", "Экономика");
    // A list is stored as a count plus cells named list_row_column, numbered from 1: Disc_2_5 is
    // row 2, column 5 of Disc, the mark. The count has to agree with the rows that follow, here
    // two rows for "2".
    t.SetValue("DiscCount", "2");
    t.SetValue("Disc_1_1", "Математика");
    t.SetValue("Disc_1_2", "2,5");
    t.SetValue("Disc_1_5", "5");
    t.SetValue("Disc_2_1", "Право");
    t.SetValue("Disc_2_5", "5");
    t.SetValue("FacDiscCount", "1");
    t.SetValue("FacDisc_1_1", "Логика");
    t.SetValue("KursCount", "1");
    t.SetValue("Kurs_1_1", "Курсовая по экономике");
    return t;
}

} // namespace

// Qt Test runs the private slots in the order declared here, not in the order of their
// definitions. Each slot makes its own Program, but DativeDictionary::office() is reached without
// one, so the slots that put entries into it also empty it again.
class TestCardCommands : public QObject
{
    Q_OBJECT

private slots:
    void editSavesWhatWasTypedAndShowAgrees();
    void addTakesTheSwitchedTemplateSections();
    void failedSaveKeepsTheEditorOpen();
    void deleteAsksAndRemovesEveryList();
    void templateAppliedToTickedAndSelectedCards();
    void markListsFromTheJournalTemplate();
    void cardBAfterCardA();
    void doubleClickAndEnterEdit();
    void templateFromCardTakesNoPersonalData();
    void ticksSurviveSavesAndRefreshes();
    void readOnlyJournalShowsTheCardReadOnly();
    void emptyNumbersStayEmpty();
    void correctedDativeIsRememberedForNewCardsAndImports();
    void unknownSexIsAskedFor();
    void dictionaryWindowPicture();
};

// Compares two independent views of one card: the TSettings the editor gives through
// EditorToCard() just before OK, and the text that `show` prints from the saved file.
void TestCardCommands::editSavesWhatWasTypedAndShowAgrees()
{
    Program p;
    const QString path = p.makeJournal("Группа.db3", group, "FIO", 3);
    p.start({"gradix", path});
    const int row = p.rowOf("Борисов Борис Борисович");
    p.form->mainList()->selectRow(row);
    QString caption;
    TSettings typed;
    p.dialogs.then([&](QDialog &d) {
        auto &f = static_cast<TStudentsForm &>(d);
        caption = f.windowTitle();
        type(f, "SpecialnostEdit", "Экономика");
        type(f, "VKRMemo", "Учёт\nзатрат");
        type(f, "ZEGosEdit", "9");
        f.tabs()->setCurrentWidget(f.tab("PractTab"));
        typeIntoCell(f.grid(ListId::Pract), 1, 1, "Учебная");
        typeIntoCell(f.grid(ListId::Pract), 1, 3, "1,5");
        f.tabs()->setCurrentWidget(f.tab("DiscTab"));
        typeIntoCell(f.grid(ListId::Disc), 1, 1, "Математика");
        typeIntoCell(f.grid(ListId::Disc), 1, 2, "2,5");
        // Taken inside the step, after the last keystroke and while the editor still holds this
        // card; this copy is what the printed card is measured against.
        f.EditorToCard(typed);
        return int(QDialog::Accepted);
    });
    p.trigger("StudentEdit");
    QCOMPARE(caption, QString("Редактировать карточку выпускника - Борисов Борис Борисович"));
    QCOMPARE(p.form->mainList()->currentRow(), row);
    QVERIFY(p.prompter.messages().isEmpty());

    // The id is read before the journal is closed, while the list still shows its rows. The
    // journal must also be saved first, because `show` reads the file and CloseJournal(false)
    // comes right after.
    const QString id = QString::number(p.form->mainList()->rowId(row));
    QVERIFY(p.form->journal().save());
    QVERIFY(p.form->journal().CloseJournal(false)); // one program at a time opens a journal
    const CliRun shown = CliRun::of({"show", path, "--card", id});
    QCOMPARE(shown.code, 0);
    // Every entry the editor wrote is what `show` prints, in the same order; the
    // register's journal-wide defaults belong to the journal, not to the card.
    QStringList expected;
    // The comparison is by position, so the entries are first put into the editor's order. Names
    // beginning with "m" or "ii", such as m5 and ii3, are mark list entries and are left out; the
    // match is case-sensitive.
    const TSettings ordered = CardInEditorOrder(typed);
    for (int i = 0; i < ordered.count(); ++i)
        if (!ordered.name(i).startsWith("m") && !ordered.name(i).startsWith("ii")
            && !ordered.name(i).startsWith("FrdoDef"))
            expected << ordered.name(i) + "=" + TSettings::EncodeValue(ordered.value(i));
    // Then the graduate's own values for the register, as the card's tab holds them.
    for (const FrdoStore::Field &f : FrdoStore::graduateFields())
        if (typed.contains(QString::fromLatin1(f.key)))
            expected << QString::fromLatin1(f.key) + "=" + TSettings::EncodeValue(typed.GetValue(QString::fromLatin1(f.key)));
    // section() with start 1 keeps what follows the first "]\n", which drops the heading.
    // SkipEmptyParts removes the empty piece after the final line break, which would otherwise
    // make the lists differ in length.
    QStringList printed = shown.out.section("]\n", 1).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(printed, expected);
    QVERIFY(printed.contains("Pract_1_3=1,5"));
    QVERIFY(printed.contains("Disc_1_2=2,5"));
    // A line break inside a value is encoded as #010, so a two-line value still takes one printed
    // line and the split above stays correct.
    QVERIFY(printed.contains("VKRMemo=Учёт#010затрат"));
}

// A new card takes a section of the journal's template when the matching switch is on. With
// AutoDisc alone, both the Disc and FacDisc lists arrive, while the template's Kurs row and
// speciality stay out.
void TestCardCommands::addTakesTheSwitchedTemplateSections()
{
    Program p;
    const QString path = p.makeJournal("Группа.db3", group, "FIO", 3);
    setTemplateName(path, "Экономика");
    QVERIFY(TemplateFolder(p.install.filePath("Templates")).save("Экономика", economics()));
    p.start({"gradix", path});
    p.form->mainSettings().SetValue("AutoDisc", "1");

    // The editor held another card before; nothing of it may show.
    p.form->mainList()->selectRow(0);
    p.dialogs.thenReject();
    p.trigger("StudentEdit");

    QString caption;
    p.dialogs.then([&](QDialog &d) {
        auto &f = static_cast<TStudentsForm &>(d);
        caption = f.windowTitle();
        // QCOMPARE returns without a value when it fails, which would not compile in a step that
        // must return int. The inner lambda returns void and is called at once, so a failed check
        // is recorded and the step still goes on to return a result.
        [&] {
            QCOMPARE(f.grid(ListId::Disc)->cellText(2, 1), QString("Право"));
            QCOMPARE(f.grid(ListId::FacDisc)->cellText(1, 1), QString("Логика"));
            QCOMPARE(f.grid(ListId::Kurs)->cellText(1, 1), QString()); // AutoKurs is absent
            QCOMPARE(f.fieldValue("SpecialnostEdit"), QString());      // AutoLoadStudent is off
            QCOMPARE(f.fieldValue("FIOEdit"), QString());
        }();
        // Only the name is typed; the dative and the sex checked below are worked out from it by
        // the editor.
        type(f, "FIOEdit", "Новиков Николай Николаевич");
        return int(QDialog::Accepted);
    });
    p.trigger("StudentCreate");
    QCOMPARE(caption, QString("Добавить карточку выпускника"));
    const int row = p.rowOf("Новиков Николай Николаевич");
    QVERIFY(row >= 0);
    // Read from the journal's working data rather than from the form, so this shows what the save
    // stored. The untouched Kurs list is stored with count "0", not left without a count.
    const TSettings card = CardStore(p.form->journal().workQuery()).LoadCard(QString::number(p.form->mainList()->rowId(row)));
    QCOMPARE(card.GetValue("DiscCount"), QString("2"));
    QCOMPARE(card.GetValue("KursCount"), QString("0"));
    QCOMPARE(card.GetValue("DFIOEdit"), QString("Новикову Николаю Николаевичу"));
    QCOMPARE(card.GetValue("SexBox"), QString("М"));
    // Queued before p is destroyed, as the answer to the question on closing: No leaves the
    // journal file unsaved.
    p.prompter.answer(QMessageBox::No);
}

// A database trigger makes any insert into notes fail, so the first OK cannot save. The command
// must report it once and run the editor again with the typed values, which is why two steps are
// queued for one trigger() call.
void TestCardCommands::failedSaveKeepsTheEditorOpen()
{
    Program p;
    const QString path = p.makeJournal("Группа.db3", group, "FIO", 2);
    p.start({"gradix", path});
    (*p.form->journal().readingQuery())
        .exec("create trigger full before insert on notes begin select raise(abort, 'database or disk is full'); end");
    p.form->mainList()->selectRow(0);
    const QString before = p.form->mainList()->cellText(0, 1);
    const QString regNumber = p.form->mainList()->cellText(0, 4);
    p.dialogs.then([&](QDialog &d) {
        auto &f = static_cast<TStudentsForm &>(d);
        type(f, "DiplomRegNumEdit", "99");
        // The remark is what makes the save insert into notes and so hit the trigger; changing the
        // registration number alone would not touch that table.
        f.grid(ListId::Prim)->setCellText(1, 1, "Примечание");
        return int(QDialog::Accepted);
    });
    QString kept;
    p.dialogs.then([&](QDialog &d) {
        // Runs when the editor comes up the second time. Reading 99 here proves the form was not
        // refilled from the stored card after the failure.
        kept = static_cast<TStudentsForm &>(d).fieldValue("DiplomRegNumEdit");
        return int(QDialog::Rejected);
    });
    p.trigger("StudentEdit");
    QCOMPARE(kept, QString("99"));
    QCOMPARE(p.prompter.messages().size(), 1);
    QVERIFY(p.prompter.messages().first().startsWith("Не удалось сохранить карточку выпускника: "));
    // Both steps used means the editor really was shown twice; kept alone could not tell a missing
    // second run from an empty field.
    QVERIFY(p.dialogs.allStepsUsed());
    QCOMPARE(p.form->mainList()->cellText(0, 1), before);
    QCOMPARE(p.form->mainList()->cellText(0, 4), regNumber); // nothing half-written
    p.prompter.answer(QMessageBox::No);
}

// Deletion acts on the selected row, asks first with Cancel as the default, and must also clear
// the card's rows in the six list tables.
void TestCardCommands::deleteAsksAndRemovesEveryList()
{
    Program p;
    const QString path = p.makeJournal("Группа.db3", group, "FIO", 3);
    p.start({"gradix", path});
    CardStore store(p.form->journal().workQuery());
    // Kept from before the deletion: afterwards row 0 belongs to another graduate, and the table
    // counts below would look at the wrong card.
    const QString id = QString::number(p.form->mainList()->rowId(0));
    TSettings card = store.LoadCard(id);
    // Each pair gives a list's count key and its first cell. One row in each list ensures the zero
    // counts at the end come from the deletion and not from tables that were empty all along.
    for (const auto &[count, cell] : QList<std::pair<QString, QString>>{
             {"KursCount", "Kurs_1_1"}, {"GosCount", "Gos_1_1"}, {"DiscCount", "Disc_1_1"},
             {"FacDiscCount", "FacDisc_1_1"}, {"PractCount", "Pract_1_1"}, {"PrimCount", "Prim_1_1"}}) {
        card.SetValue(count, "1");
        card.SetValue(cell, "Строка");
    }
    store.SaveCard(id, card);

    p.trigger("StudentDelete"); // no selected row: nothing asked
    QVERIFY(p.prompter.questions().isEmpty());
    // Row 1 is ticked and row 0 selected, so the two choices disagree. The question must name row
    // 0, and the count must fall from 3 to 2.
    p.form->mainList()->setChecked(1, true); // ticks play no part
    p.form->mainList()->selectRow(0);
    p.prompter.answer(QMessageBox::Cancel);
    p.trigger("StudentDelete");
    QCOMPARE(p.form->mainList()->rowCount(), 3);
    const auto question = p.prompter.questions().first();
    QCOMPARE(question.text, "Вы действительно хотите удалить карточку выпускника «"
                                + p.form->mainList()->cellText(0, 1) + "»?");
    // Guards the comparison above: with an empty name on both sides it would pass without showing
    // that the question names the graduate.
    QVERIFY(!p.form->mainList()->cellText(0, 1).isEmpty());
    QCOMPARE(question.caption, QString("Удаление"));
    QCOMPARE(question.defaultButton, QMessageBox::Cancel);

    p.prompter.answer(QMessageBox::Ok);
    p.trigger("StudentDelete");
    QCOMPARE(p.form->mainList()->rowCount(), 2);
    const std::unique_ptr<TGradixZQuery> query = p.form->journal().readingQuery();
    TGradixZQuery &q = *query;
    for (const char *table : {"kursovie", "gos_eks", "disciplines", "facdisciplines", "praktika", "notes"}) {
        q.open(QString("select count(*) from %1 where student_id=%2").arg(table, id));
        QCOMPARE(q.text(0), QString("0"));
        q.close();
    }
    p.prompter.answer(QMessageBox::No);
}

// Action29 works on the ticked rows together with the selected one: rows 0 and 2 are ticked, row 1
// is selected, and all three cards must change, with no dialog or message.
void TestCardCommands::templateAppliedToTickedAndSelectedCards()
{
    Program p;
    const QString path = p.makeJournal("Группа.db3", group, "FIO", 3);
    setTemplateName(path, "Экономика");
    QVERIFY(TemplateFolder(p.install.filePath("Templates")).save("Экономика", economics()));
    p.start({"gradix", path});
    CardStore store(p.form->journal().workQuery());
    // Each card has its own mark for "Математика".
    for (int r = 0; r < 3; ++r) {
        const QString id = QString::number(p.form->mainList()->rowId(r));
        TSettings card = store.LoadCard(id);
        card.SetValue("DiscCount", "1");
        card.SetValue("Disc_1_1", "Математика");
        // The marks are 2, 3 and 4 for rows 0, 1 and 2, none equal to the template's 5, so an
        // overwritten mark is noticed in whichever card it happens.
        card.SetValue("Disc_1_5", QString::number(2 + r));
        store.SaveCard(id, card);
    }
    p.form->mainList()->setChecked(0, true);
    p.form->mainList()->setChecked(2, true);
    p.form->mainList()->selectRow(1);
    p.trigger("Action29");
    QVERIFY(p.prompter.messages().isEmpty());
    QVERIFY(p.dialogs.shown().isEmpty());
    for (int r = 0; r < 3; ++r) {
        const TSettings card = store.LoadCard(QString::number(p.form->mainList()->rowId(r)));
        // The discipline already on the card is matched with the template's, giving 2 rows and not
        // 3. It keeps its own mark, for example 3 in row 1, while the added discipline brings the
        // template's 5.
        QCOMPARE(card.GetValue("DiscCount"), QString("2"));
        QCOMPARE(card.GetValue("Disc_1_5"), QString::number(2 + r));
        QCOMPARE(card.GetValue("Disc_2_5"), QString("5"));
        QCOMPARE(card.GetValue("KursCount"), QString("1"));
        QCOMPARE(card.GetValue("SpecialnostEdit"), QString("Экономика"));
        QCOMPARE(card.GetValue("FIOEdit"), p.form->mainList()->cellText(r, 1));
    }
    p.prompter.answer(QMessageBox::No);
}

// Follows the mark list through four states: no journal, a template with a full list, the same
// template with one entry gone, and another template chosen in the properties.
void TestCardCommands::markListsFromTheJournalTemplate()
{
    Program p;
    p.start();
    QCOMPARE(p.form->markLists().markList(), CardKeys::defaultMarkList());

    const QString path = p.makeJournal("Группа.db3", group, "FIO", 3);
    setTemplateName(path, "Свой");
    TSettings templ;
    // arg() replaces both %1 markers, so code 4 gives "4. своя 4". markWords(4) returns the part
    // after the number, "своя 4". Codes 2 to 9 are filled because the list is used only when
    // complete, as the emptied entry below shows.
    for (int code = 2; code <= 9; ++code)
        templ.SetValue(CardKeys::markKey(code), QString("%1. своя %1").arg(code));
    TemplateFolder folder(p.install.filePath("Templates"));
    QVERIFY(folder.save("Свой", templ));
    QVERIFY(p.form->journal().openFile(path));
    QCOMPARE(p.form->markLists().markWords(4), QString("своя 4"));
    // The template has no entrance entries, so that list stays at its defaults while the mark list
    // changes: the two are taken separately.
    QCOMPARE(p.form->markLists().entranceList(), CardKeys::defaultEntranceList());
    // The pointer is fetched once and read again after the template changes, so the checks also
    // require that the existing box is refilled in place.
    auto *vkr = qobject_cast<QComboBox *>(p.form->studentsForm().field("VKRBallEdit"));
    QCOMPARE(vkr->itemText(0), QString("2. своя 2"));

    // The template loses an entry in the template list: the defaults come back when it closes.
    p.dialogs.then([&](QDialog &) {
        // One empty entry is enough to drop the template's whole list. The box's first item is
        // code 2, whose entry is still in the template, yet it goes back to the default wording
        // too.
        templ.SetValue(CardKeys::markKey(9), QString());
        folder.save("Свой", templ);
        return int(QDialog::Accepted);
    });
    p.trigger("SpecEdit");
    QCOMPARE(p.dialogs.shown().last(), QString("TemplatesForm"));
    QCOMPARE(p.form->markLists().markList(), CardKeys::defaultMarkList());
    QCOMPARE(vkr->itemText(0), QString("2. неудовлетворительно"));

    // Saving the properties reads the template again.
    QVERIFY(folder.save("Другой", [] {
        TSettings t;
        for (int code = 2; code <= 9; ++code)
            t.SetValue(CardKeys::markKey(code), QString("%1. другая").arg(code));
        return t;
    }()));
    // Setting the property alone is not the step under test; saveProperties() is what makes the
    // mark lists follow the newly named template.
    p.form->journal().properties().SetValue("templ", "Другой");
    p.form->journal().saveProperties();
    QCOMPARE(p.form->markLists().markWords(3), QString("другая"));
    p.prompter.answer(QMessageBox::No);
}

// The program reuses one editor form, so values of the previous card could remain in it. Card A
// gets a text, a date and a list row that card B lacks, is opened and cancelled, and then B is
// opened and read.
void TestCardCommands::cardBAfterCardA()
{
    Program p;
    const QString path = p.makeJournal("Группа.db3", group, "FIO", 3);
    p.start({"gradix", path});
    CardStore store(p.form->journal().workQuery());
    const QString a = QString::number(p.form->mainList()->rowId(0));
    TSettings card = store.LoadCard(a);
    card.SetValue("SpecializyEdit", "Только у А");
    card.SetValue("ReshDateEdit", "01.02.2020");
    card.SetValue("FacDiscCount", "1");
    card.SetValue("FacDisc_1_1", "Логика");
    store.SaveCard(a, card);

    p.form->mainList()->selectRow(0);
    p.dialogs.thenReject();
    p.trigger("StudentEdit");
    p.form->mainList()->selectRow(1);
    TSettings shown;
    p.dialogs.then([&](QDialog &d) {
        // EditorToCard() reads back what the form would save, so leftovers are caught in list
        // counts as well as in the visible fields.
        static_cast<TStudentsForm &>(d).EditorToCard(shown);
        return int(QDialog::Rejected);
    });
    p.trigger("StudentEdit");
    QCOMPARE(shown.GetValue("SpecializyEdit"), QString());
    QCOMPARE(shown.GetValue("FacDiscCount"), QString("0"));
    QCOMPARE(shown.GetValue("VidDateEdit"), p.form->mainList()->cellText(1, 5));
    // No date in the journal: the field shows none, neither A's nor today's.
    QCOMPARE(shown.GetValue("ReshDateEdit"), QString("01.01.1900"));
    p.prompter.answer(QMessageBox::No);
}

// Each of the two gestures must open the editor exactly once. The runner records a dialog even
// when no step is queued for it, so a surplus window would make the list of shown dialogs longer
// and fail the comparison.
void TestCardCommands::doubleClickAndEnterEdit()
{
    Program p;
    const QString path = p.makeJournal("Группа.db3", group, "FIO", 3);
    p.start({"gradix", path});
    MainListView *list = p.form->mainList();
    list->selectRow(2);
    p.dialogs.thenReject();
    emit list->doubleClicked(list->model()->index(2, 1));
    p.dialogs.thenReject();
    p.form->show();
    // A key press reaches the list only in an active window with the focus on the list, so the
    // form is shown and waited for first. The double click above needs neither, as its signal is
    // emitted directly.
    QVERIFY(QTest::qWaitForWindowActive(p.form.get()));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(p.dialogs.shown(), QStringList({"StudentsForm", "StudentsForm"}));
    p.prompter.answer(QMessageBox::No);
}

// Covers three ways through the command: a new name, a name already taken, and the button inside
// the open editor. A template keeps the speciality, the qualification and the discipline rows but
// neither the marks nor the graduate's own data.
void TestCardCommands::templateFromCardTakesNoPersonalData()
{
    Program p;
    const QString path = p.makeJournal("Группа.db3", group, "FIO", 3);
    p.start({"gradix", path});
    CardStore store(p.form->journal().workQuery());
    const QString id = QString::number(p.form->mainList()->rowId(0));
    TSettings card = store.LoadCard(id);
    card.SetValue("SpecialnostEdit", "Экономика и бухгалтерский учёт");
    card.SetValue("KvalifyEdit", "Бухгалтер");
    card.SetValue("ReshDateEdit", "25.06.2024");
    card.SetValue("VKRMemo", "Учёт затрат");
    card.SetValue("DiscCount", "2");
    card.SetValue("Disc_1_1", "Математика");
    card.SetValue("Disc_1_3", "90");
    card.SetValue("Disc_1_5", "4");
    card.SetValue("Disc_2_1", "Право");
    card.SetValue("Disc_2_5", "3");
    store.SaveCard(id, card);
    const TemplateFolder folder(p.install.filePath("Templates"));

    // From the "Студент" menu, for the selected graduate; the speciality is proposed.
    p.form->mainList()->selectRow(0);
    QVERIFY(p.form->submenu("StudentMenu")->actions().contains(p.form->action("TemplateFromCard")));
    QCOMPARE(p.form->action("TemplateFromCard")->text(), QString("Создать шаблон из карточки"));
    QString proposed;
    p.dialogs.then([&](QDialog &d) {
        auto &ask = static_cast<QInputDialog &>(d);
        proposed = ask.textValue();
        ask.setTextValue("Экономика");
        return int(QDialog::Accepted);
    });
    p.trigger("TemplateFromCard");
    QCOMPARE(p.dialogs.shown().last(), QString("TemplateNameDialog"));
    QCOMPARE(proposed, QString("Экономика и бухгалтерский учёт"));
    QVERIFY(p.prompter.messages().last().startsWith("Шаблон «Экономика» создан"));
    const TSettings templ = folder.read("Экономика");
    QCOMPARE(templ.GetValue("SpecialnostEdit"), QString("Экономика и бухгалтерский учёт"));
    QCOMPARE(templ.GetValue("KvalifyEdit"), QString("Бухгалтер"));
    QCOMPARE(templ.GetValue("DiscCount"), QString("2"));
    QCOMPARE(templ.GetValue("Disc_2_1"), QString("Право"));
    QCOMPARE(templ.GetValue("Disc_1_3"), QString("90"));
    // The template also carries the mark and entrance lists in force, here the defaults, although
    // the card itself was given none of these entries.
    QCOMPARE(templ.GetValue("m5"), QString("5. отлично"));
    QCOMPARE(templ.GetValue("ii3"), QString("3. не предусмотрены"));
    // The keys must be absent, not merely empty. Columns 1 and 3 of a discipline stay, as "90"
    // above shows, while the marks 4 and 3 in column 5 go.
    for (const char *key : {"FIOEdit", "DFIOEdit", "BirthDayEdit", "SexBox", "DiplomSNEdit", "DiplomRegNumEdit",
                            "VKRMemo", "ReshDateEdit", "VidDateEdit", "PrikazDateEdit", "Disc_1_5", "Disc_2_5"})
        QVERIFY2(!templ.contains(key), key);

    // The same name again: asked first; "Нет" asks for another name, cancelling writes nothing.
    p.prompter.clearRecords();
    // The order of events is: this step accepts the taken name, the question is answered No, and
    // the next step sees the name dialog again and cancels it.
    p.dialogs.then([&](QDialog &d) {
        static_cast<QInputDialog &>(d).setTextValue("Экономика");
        return int(QDialog::Accepted);
    });
    p.prompter.answer(QMessageBox::No);
    p.dialogs.then([&](QDialog &d) {
        proposed = static_cast<QInputDialog &>(d).textValue();
        return int(QDialog::Rejected);
    });
    p.trigger("TemplateFromCard");
    QCOMPARE(p.prompter.questions().size(), 1);
    QCOMPARE(p.prompter.questions().first().text, QString("Шаблон «Экономика» уже есть. Заменить его?"));
    QCOMPARE(proposed, QString("Экономика")); // asked again with the name typed
    QVERIFY(p.prompter.messages().isEmpty());
    QVERIFY(p.dialogs.allStepsUsed());

    // From the card editor: what is typed there goes in, before the card is saved.
    p.dialogs.then([&](QDialog &d) {
        auto &f = static_cast<TStudentsForm &>(d);
        type(f, "SpecialnostEdit", "Право");
        // The click opens the name dialog while this step is still running. The runner removes a
        // step from its queue before calling it, so the nested dialog gets the next step and not
        // this one again. The editor is then cancelled, yet the template must hold the typed
        // speciality.
        f.templateFromCardButton()->click();
        return int(QDialog::Rejected);
    });
    p.dialogs.then([](QDialog &) { return int(QDialog::Accepted); }); // the name proposed: "Право" 
    p.trigger("StudentEdit");
    QCOMPARE(folder.read("Право").GetValue("SpecialnostEdit"), QString("Право"));
    QVERIFY(p.prompter.allAnswersUsed());
    p.prompter.answer(QMessageBox::No);
}


// The user corrects a dative in the editor and has it remembered: the next card with that
// surname gets the corrected form, and so does a graduate imported from a file; the
// dictionary window lists the entry and deletes it.
void TestCardCommands::correctedDativeIsRememberedForNewCardsAndImports()
{
    Program p;
    QFile::copy(GRADIX_BIN_DIR "/csv.ini", p.install.filePath("csv.ini"));
    const QString path = p.makeJournal("Группа.db3", group, "FIO", 3);
    p.start({"gradix", path});
    const QString dictionaryFile = DativeDictionary::pathIn(p.install.path() + QDir::separator());
    // Confirms that the shared dictionary points into this test's own install folder before
    // anything is written to it.
    QCOMPARE(DativeDictionary::office().path(), dictionaryFile);

    QString proposed;
    p.dialogs.then([&](QDialog &d) {
        auto &f = static_cast<TStudentsForm &>(d);
        type(f, "FIOEdit", "Кравец Олег Петрович");
        // Read before the correction, so it holds the form made by the general rule, "Кравецу".
        // The difference from the typed "Кравцу" is what leads to the question answered on the
        // next lines.
        proposed = f.fieldValue("DFIOEdit");
        type(f, "DFIOEdit", "Кравцу Олегу Петровичу");   // the graduate's own form
        p.prompter.answer(QMessageBox::Yes);
        // accept() runs the form's own OK handling, and result() reports its outcome, so a form
        // that refuses to close is not passed off as accepted.
        f.accept();
        return f.result();
    });
    p.trigger("StudentCreate");
    QCOMPARE(proposed, QString("Кравецу Олегу Петровичу"));
    QCOMPARE(p.prompter.questions().size(), 1);
    QVERIFY2(p.prompter.questions().first().text.contains("Кравец — Кравцу"), qPrintable(p.prompter.questions().first().text));
    QFile file(dictionaryFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // An entry is one line of Windows-1251 text: name part, word, sex and dative, separated by
    // semicolons. The leading line break in the expected text means the entry is not the first
    // line of the file.
    QVERIFY(Windows1251::decode(file.readAll()).contains("\r\nФ;Кравец;М;Кравцу\r\n"));
    file.close();
    const int first = p.rowOf("Кравец Олег Петрович");
    QVERIFY(first >= 0);
    CardStore store(p.form->journal().workQuery());
    QCOMPARE(store.LoadCard(QString::number(p.form->mainList()->rowId(first))).GetValue("DFIOEdit"),
             QString("Кравцу Олегу Петровичу"));

    // A new card of the same surname: the corrected form at once, nothing asked.
    QString dative;
    // No answer is queued this time, and the question count must stay at 1. The first name and
    // patronymic are new, so just the surname can come from the remembered entry.
    p.dialogs.then([&](QDialog &d) {
        auto &f = static_cast<TStudentsForm &>(d);
        type(f, "FIOEdit", "Кравец Андрей Ильич");
        dative = f.fieldValue("DFIOEdit");
        f.accept();
        return f.result();
    });
    p.trigger("StudentCreate");
    QCOMPARE(dative, QString("Кравцу Андрею Ильичу"));
    QCOMPARE(p.prompter.questions().size(), 1);

    // An import declines through the same dictionary.
    const QString csv = p.files.filePath("выпуск.csv");
    QFile out(csv);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(Windows1251::encode(u"Кравец Семён Олегович;М\r\n"));
    // Closed before the import so that the buffered text is on disk when the program reads the
    // file.
    out.close();
    p.prompter.chooseOpenFile(csv);
    p.dialogs.then([](QDialog &) { return int(QDialog::Accepted); });
    p.trigger("ImportCSV");
    const int imported = p.rowOf("Кравец Семён Олегович");
    QVERIFY2(imported >= 0, qPrintable(p.prompter.messages().join('\n')));
    QCOMPARE(store.LoadCard(QString::number(p.form->mainList()->rowId(imported))).GetValue("DFIOEdit"),
             QString("Кравцу Семёну Олеговичу"));

    // The dictionary window shows the entry; deleting it writes the file without it.
    p.dialogs.then([](QDialog &d) {
        auto &w = static_cast<DativeDictionaryDialog &>(d);
        [&] {
            // A single row also shows that neither the second card nor the import added an entry
            // of its own. Table columns count from 0: column 1 is the word and column 3 its
            // dative.
            QCOMPARE(w.table()->rowCount(), 1);
            QCOMPARE(w.table()->item(0, 1)->text(), QString("Кравец"));
            QCOMPARE(w.table()->item(0, 3)->text(), QString("Кравцу"));
        }();
        w.table()->selectRow(0);
        w.deleteButton()->click();
        w.accept();
        return w.result();
    });
    p.trigger("DativeDictionary");
    // The entry has to be gone both from the dictionary in memory and from the file, which is
    // opened again here and read from its start.
    QVERIFY(DativeDictionary::office().isEmpty());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!Windows1251::decode(file.readAll()).contains("Кравец"));
    p.prompter.answer(QMessageBox::No);   // the journal is not saved on closing
}

// A name that does not tell the sex: OK asks for it; "Да" goes back to the sex box,
// "Нет" saves the card without one.
void TestCardCommands::unknownSexIsAskedFor()
{
    Program p;
    const QString path = p.makeJournal("Группа.db3", group, "FIO", 3);
    p.start({"gradix", path});
    bool keptOpen = false;
    QString sexAfterAnswer;
    p.dialogs.then([&](QDialog &d) {
        auto &f = static_cast<TStudentsForm &>(d);
        type(f, "FIOEdit", "Дюпон Франсуа");
        [&] { QCOMPARE(f.fieldValue("SexBox"), QString("-")); }();
        p.prompter.answer(QMessageBox::Yes);
        // With the sex still "-", accept() asks and, on Yes, returns without accepting. The same
        // form is then given a sex and accepted again; the question count of 1 below shows that
        // the second OK asked nothing.
        f.accept();
        keptOpen = f.result() != QDialog::Accepted;
        type(f, "SexBox", "М");
        // Choosing the sex declines the name anew: the surname gains its ending, while the first
        // name stays as it is.
        sexAfterAnswer = f.fieldValue("DFIOEdit");
        f.accept();
        return f.result();
    });
    p.trigger("StudentCreate");
    QVERIFY(keptOpen);
    QCOMPARE(sexAfterAnswer, QString("Дюпону Франсуа"));
    QCOMPARE(p.prompter.questions().size(), 1);
    QVERIFY(p.prompter.questions().first().text.startsWith("Пол выпускника «Дюпон Франсуа» по имени не определить"));

    p.dialogs.then([&](QDialog &d) {
        auto &f = static_cast<TStudentsForm &>(d);
        type(f, "FIOEdit", "Ли Закария");
        p.prompter.answer(QMessageBox::No);
        f.accept();
        return f.result();
    });
    p.trigger("StudentCreate");
    // The records add up over both cards: one question from the first, one from this.
    QCOMPARE(p.prompter.questions().size(), 2);
    const int row = p.rowOf("Ли Закария");
    QVERIFY(row >= 0);
    const TSettings card = CardStore(p.form->journal().workQuery()).LoadCard(QString::number(p.form->mainList()->rowId(row)));
    // A card saved without a sex stores "-", the same value the box shows, and not an empty
    // string.
    QCOMPARE(card.GetValue("SexBox"), QString("-"));
    p.prompter.answer(QMessageBox::No);
}


// Produces a picture for people to look at and checks just that the file exists. It is skipped
// unless the environment variable names a folder.
void TestCardCommands::dictionaryWindowPicture()
{
    const QString folder = qEnvironmentVariable("GRADIX_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("GRADIX_SCREENSHOTS names no folder");
    Program p;
    p.dialogs.thenReject();   // the splash window
    p.start();
    DativeDictionary::office().setEntries({{NamePart::Surname, "Кравец", Sex::Male, "Кравцу"},
                                           {NamePart::FirstName, "Франсуа", Sex::Unknown, "Франсуа"},
                                           {NamePart::Surname, "Гусь", Sex::Female, "Гусь"}});
    p.dialogs.then([&](QDialog &d) {
        // The runner calls the step in place of the dialog's own loop, so the step has to show the
        // window itself and let events run for a moment before grabbing it.
        d.show();
        QTest::qWait(100);
        d.grab().save(QDir(folder).filePath("dative-dictionary.png"));
        return int(QDialog::Rejected);
    });
    p.trigger("DativeDictionary");
    // Empties the shared dictionary once the picture is taken, so the sample entries do not stay
    // in it.
    DativeDictionary::office().setEntries({});
    QVERIFY(QFile::exists(QDir(folder).filePath("dative-dictionary.png")));
}

// The moc output is included because the Q_OBJECT class is declared in this source file. Slots
// defined below this point run like the others, since the class already declares them.
QTEST_MAIN(TestCardCommands)
#include "test_card_commands.moc"

// Ticks, the selection and the scroll position are the user's: a card saved (which may
// move it in the order), a card added or the list refreshed leaves them where they were.
void TestCardCommands::ticksSurviveSavesAndRefreshes()
{
    Program p;
    QList<Program::Graduate> many = group;
    // Sixty more rows make the list long enough to scroll. The number is padded to two digits, 00
    // to 59, so the names are distinct and sort in numeric order.
    for (int i = 0; i < 60; ++i)
        many.append({QString("Выпускник %1 Номерович").arg(i, 2, 10, QChar('0')), "2001-01-01", "", "", QVariant()});
    const QString path = p.makeJournal("Группа.db3", many, "FIO", 3);
    p.start({"gradix", path});
    MainListView *list = p.form->mainList();
    // Ids are kept instead of row numbers because the rename below moves a card and shifts the
    // rows it passes.
    const qint64 sidorov = list->rowId(p.rowOf("Сидоров Пётр Ильич"));
    const qint64 alekseeva = list->rowId(p.rowOf("Алексеева Анна Олеговна"));
    list->setChecked(p.rowOf("Сидоров Пётр Ильич"), true);
    list->setChecked(p.rowOf("Алексеева Анна Олеговна"), true);
    const int borisov = p.rowOf("Борисов Борис Борисович");
    list->selectRow(borisov);

    // The selected card is saved under a name that sorts it elsewhere.
    p.dialogs.then([&](QDialog &d) {
        type(static_cast<TStudentsForm &>(d), "FIOEdit", "Яковлев Борис Борисович");
        return int(QDialog::Accepted);
    });
    p.trigger("StudentEdit");
    // Turns ticked rows into sorted ids, so the comparison depends on which cards are ticked and
    // not on where they stand in the list.
    const auto tickedIds = [&] {
        QList<qint64> ids;
        for (int r : list->checkedRows())
            ids << list->rowId(r);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    QList<qint64> expected{sidorov, alekseeva};
    std::sort(expected.begin(), expected.end());
    QCOMPARE(tickedIds(), expected);
    // The selection has to follow the saved card to its new place; a selection kept by row number
    // would now show another graduate.
    QCOMPARE(list->cellText(list->selectedRow(), 1), QString("Яковлев Борис Борисович"));

    // Scrolled down, a refresh keeps the place and the ticks.
    list->scrollToBottom();
    const int scrolled = list->verticalScrollBar()->value();
    // Without a real scroll distance the check after the refresh would compare 0 with 0 and prove
    // nothing.
    QVERIFY(scrolled > 0);
    p.form->LoadMainList();
    QCOMPARE(list->verticalScrollBar()->value(), scrolled);
    QCOMPARE(tickedIds(), expected);

    // A row that is current but not selected is not selected by a refresh: the check
    // and printing would take it as chosen.
    list->clearSelection();
    // clearSelection() leaves the current index in place, which gives the state needed here: a
    // current row with no selection. After the refresh selectedRow() must still be -1.
    QVERIFY(list->currentRow() >= 0);
    p.form->LoadMainList();
    QCOMPARE(list->selectedRow(), -1);

    // A journal opened afresh starts with nothing ticked.
    QVERIFY(p.form->journal().CloseJournal(false));
    QVERIFY(p.form->journal().openFile(path));
    QVERIFY(list->checkedRows().isEmpty());
}

// A journal open only for reading: the card opens read-only, says so at the top and has
// no OK; nothing can be typed, and the next writable journal's card is editable again.
void TestCardCommands::readOnlyJournalShowsTheCardReadOnly()
{
    Program p;
    const QString path = p.makeJournal("группа.db3", group);
    QVERIFY(JournalFixtures::holdOnAnotherComputer(path));
    // Queued ahead of start(), because the question about the held journal comes up while the
    // program is opening it.
    p.prompter.answer(QMessageBox::Yes);
    p.start({"gradix", path});
    QVERIFY(p.form->journal().isReadOnly());
    p.form->mainList()->selectRow(0);
    // Each flag starts at the opposite of what is expected, so the test fails if the dialog never
    // opens and the step never runs.
    bool noteShown = false, okShown = true, nameEditable = true, gridEditable = true, addEnabled = true;
    QString nameBefore, nameAfter, closeText;
    const QString pictures = qEnvironmentVariable("GRADIX_SCREENSHOTS");
    p.dialogs.then([&](QDialog &d) {
        auto &f = static_cast<TStudentsForm &>(d);
        // isVisible() is true just for a widget whose window is on screen, so the dialog is shown
        // before the note and the button are asked.
        d.show();
        QTest::qWait(20);
        noteShown = f.readOnlyNote()->isVisible();
        okShown = f.okButton()->isVisible();
        closeText = f.cancelButton()->text();
        nameBefore = f.fieldValue("FIOEdit");
        keys(f.field("FIOEdit"), "Лишнее");
        nameAfter = f.fieldValue("FIOEdit");
        nameEditable = !lineEdit(f, "FIOEdit")->isReadOnly();
        gridEditable = f.grid(ListId::Disc)->editTriggers() != QAbstractItemView::NoEditTriggers;
        addEnabled = f.rowAction("AddItem")->isEnabled();
        if (!pictures.isEmpty())
            d.grab().save(QDir(pictures).filePath("card-read-only.png"));
        return int(QDialog::Rejected);
    });
    p.trigger("StudentEdit");
    QVERIFY(noteShown);
    QVERIFY(!okShown);
    QCOMPARE(closeText, QString("Закрыть"));
    QCOMPARE(nameAfter, nameBefore);
    QVERIFY(!nameEditable);
    QVERIFY(!gridEditable);
    QVERIFY(!addEnabled);
    QVERIFY(p.prompter.messages().isEmpty()); // nothing was thrown away, so nothing is said

    // Saved under another name, the journal is writable and so is its card.
    p.prompter.chooseSaveFile(p.files.filePath("копия.db3"));
    p.trigger("FileSaveAs");
    QVERIFY(!p.form->journal().isReadOnly());
    p.dialogs.then([&](QDialog &d) {
        auto &f = static_cast<TStudentsForm &>(d);
        // This step does not show the dialog, so isVisibleTo() is used: it tells whether the
        // widget would appear once the form is shown. The flags still hold the read-only results,
        // and all four must now turn over.
        noteShown = f.readOnlyNote()->isVisibleTo(&f);
        okShown = f.okButton()->isVisibleTo(&f);
        nameEditable = !lineEdit(f, "FIOEdit")->isReadOnly();
        gridEditable = f.grid(ListId::Disc)->editTriggers() != QAbstractItemView::NoEditTriggers;
        return int(QDialog::Rejected);
    });
    p.trigger("StudentEdit");
    QVERIFY(!noteShown);
    QVERIFY(okShown);
    QVERIFY(nameEditable);
    QVERIFY(gridEditable);
}

// Numbers left empty are empty when the card is opened again, not 0 ("в 0 году").
void TestCardCommands::emptyNumbersStayEmpty()
{
    // Opens the same card twice: the first run empties four number fields and saves, the second
    // reads them back.
    Program p;
    const QString path = p.makeJournal("Группа.db3", group, "FIO", 3);
    p.start({"gradix", path});
    p.form->mainList()->selectRow(0);
    p.dialogs.then([&](QDialog &d) {
        auto &f = static_cast<TStudentsForm &>(d);
        for (const char *key : {"DYearEdit", "PredDocStrEdit", "UzInYear", "AllProgrammEdit"})
            type(f, key, "");
        // One field gets a real number, so the second reading also proves that the save took place
        // and that empty fields are not the result of a card that failed to load.
        type(f, "UzEndYear", "2024");
        return int(QDialog::Accepted);
    });
    p.trigger("StudentEdit");
    QStringList shown;
    p.dialogs.then([&](QDialog &d) {
        auto &f = static_cast<TStudentsForm &>(d);
        for (const char *key : {"DYearEdit", "PredDocStrEdit", "UzInYear", "AllProgrammEdit", "UzEndYear"})
            shown << f.fieldValue(key);
        return int(QDialog::Rejected);
    });
    p.trigger("StudentEdit");
    // The parentheses around the list are required: the preprocessor would otherwise split the
    // braces at their commas into extra macro arguments.
    QCOMPARE(shown, (QStringList{"", "", "", "", "2024"}));
}
