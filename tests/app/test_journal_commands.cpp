/*
 * Runs the whole program through its main window and checks what the user sees, what the open
 * journal holds and what reaches the file on disk. A test builds its own Program, makes journal
 * files in that fixture's folders and queues answers for the dialogs and message boxes before the
 * action that brings them up, because the action runs through them before it returns. Commands are
 * then triggered by action name, and the fixture's records of shown dialogs, questions and
 * messages are compared with what was expected. Values said to be saved are read back through a
 * separate database connection or by opening the journal again.
 */
#include "ProgramFixture.h"

#include "app/CommandTable.h"
#include "app/JournalPropertyValues.h"
#include "app/TAboutForm.h"
#include "app/MainListView.h"
#include "app/TFilePropForm.h"
#include "app/TReferenceListForm.h"
#include "app/TSplash.h"
#include "app/TWizardForm.h"
#include "journal/JournalFile.h"
#include "journal/JournalFixtures.h"
#include "journal/WorkingCopy.h"

#include <SQLiteCpp/Database.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

namespace {

// The stored order differs from every sort the tests use, so a list left unsorted cannot pass for
// a sorted one. By registration number the stored order is 33, 31, 32; by name or number it
// becomes 31, 32, 33, by birth date 32, 31, 33 and by issue date 33, 32, 31. The null issue date
// covers the empty cell and its place in the sort.
const QList<Program::Graduate> group{
    {"Сидоров Пётр Ильич", "2001-03-04", "107705 0000003", "33", QVariant()},
    {"Алексеева Анна Олеговна", "2000-12-31", "107705 0000001", "31", "2024-06-30"},
    {"Борисов Борис Борисович", "1999-01-15", "107705 0000002", "32", "2024-06-29"},
};

// Uses its own read-only connection, so it sees only what has been committed to the file at this
// path and not changes the program still holds elsewhere. Only the first row of properties is
// read; an empty table gives a null string, which fails a comparison with a non-empty expected
// value.
QString propertyInFile(const QString &path, const QString &column)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    TGradixZQuery q(db);
    q.open("select * from properties");
    return q.eof() ? QString() : q.text(column);
}

// Emits the header's signal directly instead of simulating a mouse press, so it works without the
// window being shown or the column being scrolled into view. Column 0 returns the list to database
// order; the other columns used here sort it.
int clickHeader(Program &p, int column)
{
    QHeaderView *header = p.form->mainList()->horizontalHeader();
    emit header->sectionClicked(column);
    return column;
}

} // namespace

// QtTest runs the private slots in the order declared and calls a slot ending in _data first, to
// fill the rows for the test of the same name. The class has no fields, so the tests share nothing
// but the constant group and can be run singly.
class TestJournalCommands : public QObject
{
    Q_OBJECT

private slots:
    void commandLineJournalSkipsStartChoice_data();
    void commandLineJournalSkipsStartChoice();
    void refusedCommandLineJournalOffersStartChoice();
    void lockedJournalOpensReadOnlyWithChangesDisabled();
    void startOffersChangesLeftByACrash();
    void listShowsGraduatesInStoredOrder();
    void sortOrderSurvivesSaveCloseAndReopen();
    void sortThatCannotBeStoredKeepsTheList();
    void unknownStoredSortGivesDatabaseOrder_data();
    void unknownStoredSortGivesDatabaseOrder();
    void exitCancelledAtSaveQuestionWritesNothing();
    void captionInEveryState();
    void wizardWritesItsValues();
    void cancelledWizardKeepsNewJournalOpen();
    void wizardMakesADiplomaJournal();
    void propertiesChangeTheKindAfterAsking_data();
    void propertiesChangeTheKindAfterAsking();
    void propertiesDialogAcceptedUnchangedKeepsValues();
    void propertiesOutsideTheCodePageAreNotSaved();
    void wizardTextsOutsideTheCodePageAreNotSaved();
    void referenceListFillsInstitutionName();
    void windowPictures();
};

// Both rows name the same file. Only the second depends on the directory the program is started
// from.
void TestJournalCommands::commandLineJournalSkipsStartChoice_data()
{
    QTest::addColumn<bool>("withFolder");
    QTest::newRow("full path") << true;
    QTest::newRow("name only, from the start directory") << false;
}

void TestJournalCommands::commandLineJournalSkipsStartChoice()
{
    QFETCH(bool, withFolder);
    Program p;
    const QString path = p.makeJournal("группа.db3", group);
    // The second argument makes the journal's folder the start directory, without which the bare
    // file name of the second row would lead nowhere.
    p.start({"gradix", withFolder ? path : "группа.db3"}, p.files.path());

    // An empty record of dialogs is the proof that the start choice was skipped; nothing was
    // queued for it either.
    QVERIFY(p.dialogs.shown().isEmpty());
    QVERIFY(p.form->journal().isOpen());
    // Canonical paths are compared because the journal may have been given by bare name, and
    // because a temporary folder can be reached through a symbolic link.
    QCOMPARE(QFileInfo(p.form->journal().name()).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
    QCOMPARE(p.form->windowTitle(), QString("Градикс - [группа.db3]"));
    QVERIFY(!p.form->mainList()->isHidden());
    QCOMPARE(p.form->mainList()->rowCount(), 3);
    QCOMPARE(p.form->submenu("StudentMenu")->title(), QString("Выпускник"));
    QVERIFY(p.form->submenu("ExportMenu")->menuAction()->isVisible());
    QVERIFY(p.form->submenu("ImportMenu")->menuAction()->isVisible());
    // Passing the action name as the failure message tells which command of the loop was disabled.
    for (const char *name : {"FileSave", "FileClose", "FileProperties", "StudentCreate", "Action29", "Action4",
                             "ImportCSV", "ExportToIni"})
        QVERIFY2(p.form->action(name)->isEnabled(), name);
    QVERIFY(!p.form->action("Akad_spr_new")->isVisible());
}

void TestJournalCommands::refusedCommandLineJournalOffersStartChoice()
{
    Program p;
    // This journal differs from those of the other tests by the last argument, 4, and is the one
    // the program turns away as unsupported.
    const QString path = p.makeJournal("класс.db3", group, {}, 4);
    // The file is read inside a lambda so that its handle is closed before the program starts. The
    // bytes are compared again at the end: a refused journal must not be altered, not even by a
    // converted table or a rewritten header.
    const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // The refusal leads on to the start choice, which needs an answer queued before start;
    // rejecting it leaves the program with no journal open.
    p.dialogs.thenReject();
    p.start({"gradix", path});
    QCOMPARE(p.prompter.messages(), QStringList({"Файл не поддерживается данной версией программы"}));
    QCOMPARE(p.dialogs.shown(), QStringList({"Splash"}));
    QVERIFY(!p.form->journal().isOpen());
    QVERIFY(p.form->mainList()->isHidden());
    QCOMPARE(p.form->submenu("StudentMenu")->title(), QString("Выпускник"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void TestJournalCommands::lockedJournalOpensReadOnlyWithChangesDisabled()
{
    Program p;
    const QString path = p.makeJournal("группа.db3", group);
    // The hold has to exist before start, since the question about opening read-only comes up
    // while the journal is being opened. The Yes queued below answers it.
    QVERIFY(JournalFixtures::holdOnAnotherComputer(path));
    p.prompter.answer(QMessageBox::Yes);
    p.start({"gradix", path});
    QCOMPARE(p.prompter.questions().size(), 1);
    QVERIFY(p.prompter.questions().first().text.endsWith("Открыть журнал только для чтения?"));
    QCOMPARE(p.form->windowTitle(), QString("Градикс - [группа.db3] (только для чтения)"));
    QCOMPARE(p.form->mainList()->rowCount(), 3);
    // These commands would change the journal, so read-only mode turns them off. The next loop
    // holds the other half of the rule: viewing, exporting, closing and saving under another name
    // stay available.
    for (const char *name : {"FileSave", "FileProperties", "StudentCreate", "StudentDelete", "Action29", "ImportCSV",
                             "ImportCSVDF", "Action26", "Action16"})
        QVERIFY2(!p.form->action(name)->isEnabled(), name);
    for (const char *name : {"FileSaveAs", "FileClose", "StudentEdit", "ExportToIni", "Action4"})
        QVERIFY2(p.form->action(name)->isEnabled(), name);
    // A click on a column sorts the list without writing the order into the journal.
    clickHeader(p, 1);
    QCOMPARE(p.listColumn(1).first(), QString("Алексеева Анна Олеговна"));
    // An attempt to store the order in a read-only journal would have ended in a message, so
    // silence here matters as much as the sorted list.
    QVERIFY(p.prompter.messages().isEmpty());

    // Saved under another name, the journal is writable again.
    p.prompter.chooseSaveFile(p.files.filePath("моя копия.db3"));
    // The new file is not held by anyone, so the caption loses its read-only suffix and the
    // commands checked above as disabled come back.
    p.trigger("FileSaveAs");
    QCOMPARE(p.form->windowTitle(), QString("Градикс - [моя копия.db3]"));
    for (const char *name : {"FileSave", "FileProperties", "StudentCreate", "Action29", "ImportCSV"})
        QVERIFY2(p.form->action(name)->isEnabled(), name);
}

void TestJournalCommands::startOffersChangesLeftByACrash()
{
    Program p;
    const QString path = p.makeJournal("группа.db3", group);
    // What a program that crashed leaves in the temporary folder: its working copy,
    // with one graduate more than the journal, and the copy's note.
    const QString copy = p.temp.filePath("gradix-Xy12Ab.tmp");
    QVERIFY(QFile::copy(path, copy));
    {
        // The inner block closes this connection before the note is written and the program
        // starts, so the added row is complete in the file and no lock is left on it.
        SQLite::Database db(copy.toStdString(), SQLite::OPEN_READWRITE);
        TGradixZQuery(db).exec("insert into students (FIO, dat_FIO, diplom_sn, diplom_work, gak, dok_pred, "
                               "dok_pred_num, school, uz_postupil, uz_zakonchil, kvalify, specialnost, specialize, "
                               "prikaz_num) values ('Дописанный Денис', '', '', '', '', '', '', '', '', '', '', '', "
                               "'', '')");
    }
    // The note ties the copy to its journal by path and by a stamp of the journal's present state
    // on disk. The stamp is taken from the journal, not from the copy, which already differs by
    // one row.
    WorkingCopy(copy, nullptr).writeNote({path, JournalDiskStamp::of(path), "прежнее"});
    const QString other = p.makeJournal("другая.db3", group);

    p.prompter.answer(QMessageBox::Yes);
    // Another journal is named on the command line on purpose. After the Yes, the recovered one
    // must be open instead, as the caption below shows.
    p.start({"gradix", other});
    QCOMPARE(p.prompter.questions().size(), 1);
    QVERIFY(p.prompter.questions().first().text.startsWith(
        "Восстановить несохранённые изменения журнала «" + QDir::toNativeSeparators(path) + "» от "));
    QVERIFY(p.dialogs.shown().isEmpty()); // no start choice
    QCOMPARE(p.form->windowTitle(), QString("Градикс - [группа.db3]"));
    QCOMPARE(p.form->mainList()->rowCount(), 4);
    QVERIFY(p.form->action("FileSave")->isEnabled());
    // Recovered changes exist only in the working copy, so the journal must count as modified;
    // otherwise closing would not ask and the fourth graduate would be lost.
    QVERIFY(p.form->journal().isModified());

    p.prompter.answer(QMessageBox::Yes);
    QVERIFY(p.form->close());
    // Opened only after the window has closed: the three original graduates and the recovered one
    // make 4 in the journal's own file.
    SQLite::Database saved(path.toStdString());
    QCOMPARE(saved.execAndGet("select count(*) from students").getInt(), 4);
    // Once the changes are saved, neither the working copy nor its note may remain, or the next
    // start would offer the same recovery again.
    QCOMPARE(QDir(p.temp.path()).entryList(QDir::Files), QStringList());
}

void TestJournalCommands::listShowsGraduatesInStoredOrder()
{
    Program p;
    p.start({"gradix", p.makeJournal("группа.db3", group)});
    MainListView &list = *p.form->mainList();
    // Column 0 holds the position in the list, not anything stored with the graduate, so it runs
    // 1, 2, 3 in every order.
    QCOMPARE(p.listColumn(0), QStringList({"1", "2", "3"}));
    QCOMPARE(p.listColumn(1), QStringList({"Сидоров Пётр Ильич", "Алексеева Анна Олеговна", "Борисов Борис Борисович"}));
    // Dates are stored as year-month-day and shown as day.month.year: 2001-03-04 appears as
    // 04.03.2001. A null date appears as an empty cell, as column 5 shows for the first graduate.
    QCOMPARE(p.listColumn(2), QStringList({"04.03.2001", "31.12.2000", "15.01.1999"}));
    QCOMPARE(p.listColumn(5), QStringList({"", "30.06.2024", "29.06.2024"}));
    // The tick box belongs to the first column and is separate from the selection, which is
    // limited to one whole row.
    QVERIFY(list.model()->flags(list.model()->index(0, 0)) & Qt::ItemIsUserCheckable);
    QCOMPARE(list.selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(list.selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(list.editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(list.model()->headerData(4, Qt::Horizontal).toString(), QString("Рег. номер"));
}

void TestJournalCommands::sortOrderSurvivesSaveCloseAndReopen()
{
    Program p;
    const QString path = p.makeJournal("группа.db3", group);
    p.start({"gradix", path});

    clickHeader(p, 4);   // "Рег. номер"
    QCOMPARE(p.listColumn(4), QStringList({"31", "32", "33"}));
    clickHeader(p, 5);   // "Дата выдачи": the empty date first
    // The cells are day-first text, yet the order must be by date. With 29 and 30 June of one year
    // both readings agree, so the empty value coming first is the telling part here.
    QCOMPARE(p.listColumn(5), QStringList({"", "29.06.2024", "30.06.2024"}));
    clickHeader(p, 0);   // "№ п/п": database order
    QCOMPARE(p.listColumn(4), QStringList({"33", "31", "32"}));
    clickHeader(p, 1);
    clickHeader(p, 1);   // the same header again: still ascending
    QCOMPARE(p.listColumn(1).first(), QString("Алексеева Анна Олеговна"));
    clickHeader(p, 4);

    // Saving comes before closing, so the last clicked order is already in the file and the No
    // queued next cannot undo it.
    p.trigger("FileSave");
    p.prompter.answer(QMessageBox::No);
    p.trigger("FileClose");
    QVERIFY(!p.form->journal().isOpen());
    // The stored value is the column name behind header 4, the last one clicked, not its number or
    // its caption.
    QCOMPARE(propertyInFile(path, "sort"), QString("diplom_regnum"));

    p.prompter.chooseOpenFile(path);
    p.trigger("FileOpen");
    QVERIFY(p.form->journal().isOpen());
    QCOMPARE(p.listColumn(4), QStringList({"31", "32", "33"}));
    // After reopening in sorted order the numbering starts again from 1, though the graduate now
    // first was second in the database.
    QCOMPARE(p.listColumn(0), QStringList({"1", "2", "3"}));
}

void TestJournalCommands::sortThatCannotBeStoredKeepsTheList()
{
    Program p;
    p.start({"gradix", p.makeJournal("группа.db3", group, "diplom_regnum")});
    QCOMPARE(p.listColumn(4), QStringList({"31", "32", "33"}));
    // The trigger makes every update of the properties table fail with this text. It is created
    // after start, in the database the program is working on, so opening the journal is not
    // affected and only the click below runs into it.
    p.form->journal().workQuery().exec(
        "create trigger frozen before update on properties begin select raise(abort, 'свойства не меняются'); end");

    clickHeader(p, 1);
    QCOMPARE(p.prompter.messages().size(), 1);
    // The database's own error text has to reach the user inside the message, so the reason for
    // the failure is not lost.
    QVERIFY2(p.prompter.messages().first().contains("свойства не меняются"), qPrintable(p.prompter.messages().first()));
    QCOMPARE(p.listColumn(4), QStringList({"31", "32", "33"}));
    // The value in memory must not run ahead of the database: after the failed write both still
    // say diplom_regnum.
    QCOMPARE(p.form->journal().properties().GetValue("sort"), QString("diplom_regnum"));
}

// The expected registration numbers tell the outcomes apart: 33, 31, 32 is database order and 31,
// 32, 33 is the sort by number.
void TestJournalCommands::unknownStoredSortGivesDatabaseOrder_data()
{
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("unknown name") << "surname" << QStringList({"33", "31", "32"});
    // This text would be valid after "order by" in SQL. Were it put into the query as it stands,
    // the list would run backwards as 32, 31, 33, so the expected order shows that only known
    // columns are accepted.
    QTest::newRow("column outside the five") << "id desc" << QStringList({"33", "31", "32"});
    QTest::newRow("known name, other case") << "DIPLOM_REGNUM" << QStringList({"31", "32", "33"});
}

void TestJournalCommands::unknownStoredSortGivesDatabaseOrder()
{
    QFETCH(QString, sort);
    QFETCH(QStringList, numbers);
    Program p;
    p.start({"gradix", p.makeJournal("группа.db3", group, sort)});
    QCOMPARE(p.listColumn(4), numbers);
}

void TestJournalCommands::exitCancelledAtSaveQuestionWritesNothing()
{
    Program p;
    const QString path = p.makeJournal("группа.db3", group);
    p.start({"gradix", path});
    // Something unsaved, so that closing has something to ask about.
    p.form->journal().workQuery().exec("update students set FIO = FIO");

    p.prompter.answer(QMessageBox::Cancel);
    // QWidget::close returns false when the window refuses to close, which is how a Cancel at the
    // save question shows itself.
    QVERIFY(!p.form->close());
    QCOMPARE(p.prompter.questions().size(), 1);
    QCOMPARE(p.prompter.questions().first().text, "Сохранить файл " + p.form->journal().name() + "?");
    QCOMPARE(p.prompter.questions().first().caption, QString("Сохранить"));
    QVERIFY(p.form->journal().isOpen());
    QCOMPARE(p.form->mainList()->rowCount(), 3);
    // The settings file is written only when the exit really goes through: it is absent after
    // Cancel and holds the window width after No.
    QVERIFY(!QFile::exists(p.iniPath()));

    p.prompter.answer(QMessageBox::No);
    QVERIFY(p.form->close());
    QVERIFY(!p.form->journal().isOpen());
    QVERIFY(p.readIni().contains("MainFormWidth"));
}

void TestJournalCommands::captionInEveryState()
{
    Program p;
    // Started without a journal the program shows the start choice, so a rejection is queued for
    // it. The one queued before FileNew is for the wizard.
    p.dialogs.thenReject();
    p.start();
    QCOMPARE(p.form->windowTitle(), QString("Градикс"));

    p.dialogs.thenReject();   // the wizard
    p.trigger("FileNew");
    QVERIFY(p.form->journal().isOpen());
    QCOMPARE(p.form->windowTitle(), QString("Градикс - [Новый журнал группы]"));
    QCOMPARE(p.form->submenu("StudentMenu")->title(), QString("Выпускник"));

    // The chosen name ends in .txt, but the journal is written as группа1.db3 and the caption
    // shows that name: the extension is replaced, not added to.
    p.prompter.chooseSaveFile(p.files.filePath("группа1.txt"));
    p.trigger("FileSave");   // a new journal asks for a name
    QCOMPARE(p.prompter.fileDialogs().size(), 1);
    QVERIFY(p.prompter.fileDialogs().first().save);
    QVERIFY(QFile::exists(p.files.filePath("группа1.db3")));
    QCOMPARE(p.form->windowTitle(), QString("Градикс - [группа1.db3]"));

    p.prompter.answer(QMessageBox::No);
    p.trigger("FileClose");
    // Closing must bring back the state seen just after start: the bare caption, the hidden list
    // and the save command disabled.
    QCOMPARE(p.form->windowTitle(), QString("Градикс"));
    QCOMPARE(p.form->submenu("StudentMenu")->title(), QString("Выпускник"));
    QVERIFY(p.form->mainList()->isHidden());
    QVERIFY(!p.form->action("FileSave")->isEnabled());
}

void TestJournalCommands::wizardWritesItsValues()
{
    Program p;
    QDir(p.install.path()).mkpath("Templates");
    // An empty file is enough, as the wizard offers a template by its file name. It must exist
    // before start; together with the entry that is there without any template it gives the count
    // of 2 checked below, and row 1 is this one.
    QFile(p.install.filePath("Templates/Экономика.dtmpl")).open(QIODevice::WriteOnly);
    // Queued steps are taken in the order the dialogs appear, so the start choice has to be queued
    // before the wizard it leads to.
    p.dialogs.then([](QDialog &dialog) {
        auto &choice = static_cast<TSplash &>(dialog);
        choice.items()->setCurrentRow(0);   // "Создать новый журнал"
        return int(QDialog::Accepted);
    });
    p.dialogs.then([](QDialog &dialog) {
        auto &wizard = static_cast<TWizardForm &>(dialog);
        // A step has to return a dialog result, so a failed check here cancels the wizard instead.
        // The typed values then never reach the journal and the comparisons after start fail.
        if (wizard.currentPage() != 0 || wizard.JvImageListBox1->count() != 2)
            return int(QDialog::Rejected);
        wizard.JvImageListBox1->setCurrentRow(1);
        wizard.goNext();
        // The year of graduation proposed is this year.
        if (wizard.YearEdit->value() != QDate::currentDate().year())
            return int(QDialog::Rejected);
        wizard.UZMemo->setPlainText("ГБПОУ «Колледж»\nг. Тверь");
        wizard.DirFIOEdit->setText("Иванов И. И.");
        wizard.DekanEdit->setText("Петров П. П.");
        wizard.Edit1->setText("Смирнов С. С.");
        wizard.Edit3->setText("Козлова К. К.");
        wizard.YearEdit->setValue(2025);
        wizard.FnEdit->setValue(140);
        wizard.cbbPractUnits->setCurrentIndex(1);
        wizard.goNext();
        return int(QDialog::Accepted);
    });
    p.start();
    QVERIFY(p.dialogs.allStepsUsed());
    QCOMPARE(p.dialogs.shown(), QStringList({"Splash", "WizardForm"}));

    const TSettings &props = p.form->journal().properties();
    QCOMPARE(props.GetValue("templ"), QString("Экономика"));
    // Line breaks typed as \n are stored as \r\n. The properties dialog later shows them as \n
    // again, so both directions are covered.
    QCOMPARE(props.GetValue("uz_name"), QString("ГБПОУ «Колледж»\r\nг. Тверь"));
    QCOMPARE(props.GetValue("listtype"), QString("2"));

    // Saved into the journal file and read back from it by the properties dialog.
    const QString path = p.files.filePath("новая.db3");
    p.prompter.chooseSaveFile(path);
    p.trigger("FileSaveAs");
    QCOMPARE(propertyInFile(path, "uz_name"), QString("ГБПОУ «Колледж»\r\nг. Тверь"));
    QCOMPARE(propertyInFile(path, "end_year"), QString("2025"));
    QCOMPARE(propertyInFile(path, "first_number"), QString("140"));
    QCOMPARE(propertyInFile(path, "pract_units"), QString("1"));
    QCOMPARE(propertyInFile(path, "predgak_fio"), QString("Смирнов С. С."));
    p.prompter.answer(QMessageBox::No);
    p.trigger("FileClose");

    p.prompter.chooseOpenFile(path);
    p.trigger("FileOpen");
    QString shownName;
    QString shownTemplate;
    // The step only copies out what the dialog shows and rejects it, so reading the values back
    // cannot change the journal.
    p.dialogs.then([&](QDialog &dialog) {
        auto &props = static_cast<TFilePropForm &>(dialog);
        shownName = props.UzMemo->toPlainText();
        shownTemplate = props.ComboBox1->currentText();
        return int(QDialog::Rejected);
    });
    p.trigger("FileProperties");
    QCOMPARE(shownName, QString("ГБПОУ «Колледж»\nг. Тверь"));
    QCOMPARE(shownTemplate, QString("Экономика"));

    // The second new journal of the run starts with the page 2 values typed before.
    QString secondRunName;
    // A journal is still open when FileNew is triggered, so this answer must be ready before the
    // wizard's step is reached.
    p.prompter.answer(QMessageBox::No);
    p.dialogs.then([&](QDialog &dialog) {
        secondRunName = static_cast<TWizardForm &>(dialog).UZMemo->toPlainText();
        return int(QDialog::Rejected);
    });
    p.trigger("FileNew");
    QCOMPARE(secondRunName, QString("ГБПОУ «Колледж»\nг. Тверь"));
}

namespace {
// Asks the actions whether they are visible, which holds even while the menu itself is not popped
// up. Entries without an object name come back as empty strings, so callers look for a name in the
// list and do not compare the whole list.
QStringList visiblePrintCommands(Program &p)
{
    QStringList names;
    for (QAction *a : p.form->submenu(CommandTable::PrintMenu)->actions())
        if (a->isVisible())
            names << a->objectName();
    return names;
}
} // namespace

// A new user makes a journal of diploma groups with the wizard, and «Печать» offers the
// diploma of the 2023 sample and its supplement at once.
void TestJournalCommands::wizardMakesADiplomaJournal()
{
    Program p;
    p.dialogs.then([](QDialog &dialog) {
        static_cast<TSplash &>(dialog).items()->setCurrentRow(0);   // "Создать новый журнал"
        return int(QDialog::Accepted);
    });
    QString firstKind;
    // Starts at -1 so that the later comparison with 1 cannot pass if the wizard's step never ran.
    int unitsAfterChoice = -1;
    p.dialogs.then([&](QDialog &dialog) {
        auto &wizard = static_cast<TWizardForm &>(dialog);
        firstKind = wizard.KindBox->currentText();
        wizard.KindBox->setCurrentIndex(wizard.KindBox->findText("Журнал группы СПО (дипломы)"));
        // Read straight after the kind is chosen and before anything else is touched, so the value
        // can only come from the wizard's own reaction to that choice.
        unitsAfterChoice = wizard.cbbPractUnits->currentIndex();
        wizard.goNext();
        wizard.UZMemo->setPlainText("ГБПОУ «Колледж»");
        wizard.goNext();
        // Clicking the button runs the wizard's own closing checks, and the step returns the
        // result they produced instead of forcing an acceptance.
        wizard.FinishButton->click();
        return wizard.result();
    });
    p.start();
    QVERIFY(p.dialogs.allStepsUsed());
    QCOMPARE(firstKind, QString("Журнал группы СПО (академические справки)"));
    QCOMPARE(unitsAfterChoice, 1);      // the 2023 supplement counts hours
    // The journal's kind and its listtype property must agree: 3 as a number here and as text in
    // the property, and the same text in the file after saving.
    QCOMPARE(p.form->journal().kind(), 3);
    QCOMPARE(p.form->journal().properties().GetValue("listtype"), QString("3"));
    QCOMPARE(p.form->journal().properties().GetValue("pract_units"), QString("1"));
    const QStringList offered = visiblePrintCommands(p);
    QVERIFY2(offered.contains("SpoDiploma2023") && offered.contains("SpoSupplement2023"), qPrintable(offered.join(' ')));

    const QString path = p.files.filePath("дипломы.db3");
    p.prompter.chooseSaveFile(path);
    p.trigger("FileSaveAs");
    QCOMPARE(propertyInFile(path, "listtype"), QString("3"));
    p.prompter.answer(QMessageBox::No);
}

void TestJournalCommands::propertiesChangeTheKindAfterAsking_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("kind");
    // Both rows start from kind 2; only Yes moves the journal to 3.
    QTest::newRow("yes") << int(QMessageBox::Yes) << 3;
    QTest::newRow("no") << int(QMessageBox::No) << 2;
}

void TestJournalCommands::propertiesChangeTheKindAfterAsking()
{
    QFETCH(int, answer);
    QFETCH(int, kind);
    Program p;
    p.start({"gradix", p.makeJournal("группа.db3", group, "FIO")});
    QCOMPARE(p.form->journal().kind(), 2);
    // Checked before the change as well, so that the diploma commands seen afterwards are known to
    // come from the new kind.
    QVERIFY(!visiblePrintCommands(p).contains("SpoDiploma2023"));
    QString shownKind;
    p.dialogs.then([&](QDialog &dialog) {
        auto &props = static_cast<TFilePropForm &>(dialog);
        shownKind = props.KindBox->currentText();
        props.KindBox->setCurrentIndex(props.KindBox->findText("Журнал группы СПО (дипломы)"));
        props.UzPlaceMemo->setPlainText("г. Тверь");
        return int(QDialog::Accepted);
    });
    // The test data holds a plain int, so it is cast back to the button type. It is queued before
    // the command because the dialog and the question both happen inside the trigger call.
    p.prompter.answer(QMessageBox::StandardButton(answer));
    p.trigger("FileProperties");
    QCOMPARE(shownKind, QString("Журнал группы СПО (академические справки)"));
    QCOMPARE(p.prompter.questions().size(), 1);
    QVERIFY(p.prompter.questions().first().text.contains("«Журнал группы СПО (дипломы)»"));
    QCOMPARE(p.form->journal().kind(), kind);
    // The menu has to follow the kind at once, without reopening the journal: the supplement is
    // offered after Yes and still missing after No.
    QCOMPARE(visiblePrintCommands(p).contains("SpoSupplement2023"), kind == 3);
    // The other properties are written whatever the answer.
    QCOMPARE(p.form->journal().properties().GetValue("uz_place"), QString("г. Тверь"));
    p.prompter.answer(QMessageBox::No);
}

void TestJournalCommands::cancelledWizardKeepsNewJournalOpen()
{
    Program p;
    p.dialogs.thenReject();
    p.start();
    p.dialogs.thenReject();
    p.trigger("FileNew");
    QVERIFY(p.form->journal().isOpen());
    // A cancelled wizard does not undo the new journal. It stays open with the default kind 2 and
    // an empty, visible list.
    QCOMPARE(p.form->journal().properties().GetValue("listtype"), QString("2"));
    QCOMPARE(p.form->mainList()->rowCount(), 0);
    QVERIFY(!p.form->mainList()->isHidden());

    // Its properties can be written: a header click stores the order without complaint.
    clickHeader(p, 2);
    QCOMPARE(p.prompter.messages(), QStringList());
    QCOMPARE(p.form->journal().properties().GetValue("sort"), QString("Birth_date"));
}

void TestJournalCommands::propertiesDialogAcceptedUnchangedKeepsValues()
{
    Program p;
    const QString path = p.makeJournal("группа.db3", group, "vid_date");
    p.start({"gradix", path});
    {
        // Give the journal a full set of properties first.
        p.dialogs.then([](QDialog &dialog) {
            auto &props = static_cast<TFilePropForm &>(dialog);
            props.UzPlaceMemo->setPlainText("г. Тверь,\nул. Советская, 1");
            props.Edit1->setText("Иванов И. И.");
            return int(QDialog::Accepted);
        });
        p.trigger("FileProperties");
    }
    // The snapshot is taken after a first accepted dialog, so it already holds the values in the
    // form the dialog writes them. Accepting again without touching anything must then reproduce
    // every line.
    const QStringList before = p.form->journal().properties().lines();
    p.dialogs.then([](QDialog &) { return int(QDialog::Accepted); });
    p.trigger("FileProperties");
    QCOMPARE(p.form->journal().properties().lines(), before);
    QCOMPARE(p.form->journal().properties().GetValue("sort"), QString("vid_date"));
    // The two-line address has been stored, shown and stored again; a faulty conversion would have
    // doubled or dropped the \r.
    QCOMPARE(p.form->journal().properties().GetValue("uz_place"), QString("г. Тверь,\r\nул. Советская, 1"));
}

void TestJournalCommands::propertiesOutsideTheCodePageAreNotSaved()
{
    Program p;
    const QString path = p.makeJournal("группа.db3", group, "vid_date");
    p.start({"gradix", path});
    QStringList questions;
    p.dialogs.then([&](QDialog &dialog) {
        auto &props = static_cast<TFilePropForm &>(dialog);
        props.DekanEdit->setText("Łukasz Żak");
        props.UzPlaceMemo->setPlainText("г. Тверь");
        QAbstractButton *ok = nullptr;
        // The button is found by its role, not its caption, so the test does not depend on how the
        // button is labelled.
        for (QAbstractButton *b : props.findChild<QDialogButtonBox *>()->buttons())
            if (props.findChild<QDialogButtonBox *>()->buttonRole(b) == QDialogButtonBox::AcceptRole)
                ok = b;
        // Three clicks follow. The first is answered No and changes nothing, the second is
        // answered Yes and replaces the letters but keeps the dialog open, and the third finds
        // nothing to ask about and accepts. That is why two questions are counted at the end.
        p.prompter.answer(QMessageBox::No);
        ok->click();
        questions << p.prompter.questions().last().text;
        // QCOMPARE contains a bare return, which does not compile in a lambda returning int, so it
        // is wrapped in a lambda of its own. A failure is recorded, but the steps after it still
        // run.
        [&] { QCOMPARE(props.DekanEdit->text(), QString("Łukasz Żak")); }(); // not closed, nothing replaced
        [&] { QVERIFY(props.result() != QDialog::Accepted); }();
        p.prompter.answer(QMessageBox::Yes);
        ok->click();
        [&] { QCOMPARE(props.DekanEdit->text(), QString("Lukasz Zak")); }();
        ok->click();
        return props.result();
    });
    p.trigger("FileProperties");
    QCOMPARE(questions.size(), 1);
    QVERIFY2(questions.first().startsWith("В свойствах журнала есть знаки, которых нет в кодировке журнала"),
             qPrintable(questions.first()));
    // The message names the field, the letters at fault, the whole text and the replacement
    // proposed, so the user can judge before answering.
    QVERIFY2(questions.first().contains("ФИО Декана: «Ł», «Ż» в «Łukasz Żak» (замена: «Lukasz Zak»)"),
             qPrintable(questions.first()));
    QCOMPARE(p.prompter.questions().size(), 2);
    QCOMPARE(p.form->journal().properties().GetValue("fio_dekan"), QString("Lukasz Zak"));
    p.prompter.answer(QMessageBox::No);
}

void TestJournalCommands::wizardTextsOutsideTheCodePageAreNotSaved()
{
    Program p;
    p.dialogs.then([](QDialog &dialog) {
        static_cast<TSplash &>(dialog).items()->setCurrentRow(0);   // "Создать новый журнал"
        return int(QDialog::Accepted);
    });
    p.dialogs.then([&](QDialog &dialog) {
        auto &wizard = static_cast<TWizardForm &>(dialog);
        wizard.goNext();
        wizard.UZMemo->setPlainText("Колледж им. Zoë");
        wizard.goNext();
        p.prompter.answer(QMessageBox::No);
        wizard.FinishButton->click();
        // Refused, back on the page of the field, nothing replaced.
        [&] { QCOMPARE(wizard.currentPage(), 1); }();
        [&] { QCOMPARE(wizard.UZMemo->toPlainText(), QString("Колледж им. Zoë")); }();
        [&] { QVERIFY(wizard.result() != QDialog::Accepted); }();
        // The refusal moved the wizard from the last page back to page 1, so the Finish button has
        // to be reached again. The same holds after the replacement below.
        wizard.goNext();
        p.prompter.answer(QMessageBox::Yes);
        wizard.FinishButton->click();
        [&] { QCOMPARE(wizard.currentPage(), 1); }();     // replaced, shown to be checked
        wizard.goNext();
        wizard.FinishButton->click();
        return wizard.result();
    });
    p.start();
    QVERIFY(p.dialogs.allStepsUsed());
    // Finish is clicked three times but only two questions appear, as the third click meets text
    // that the journal's code page can hold.
    QCOMPARE(p.prompter.questions().size(), 2);
    QVERIFY2(p.prompter.questions().first().text.contains("Учебное заведение: «ë» в «Колледж им. Zoë» (замена: «Колледж им. Zoe»)"),
             qPrintable(p.prompter.questions().first().text));
    QCOMPARE(p.form->journal().properties().GetValue("uz_name"), QString("Колледж им. Zoe"));
}

void TestJournalCommands::referenceListFillsInstitutionName()
{
    Program p;
    TWizardForm &wizard = *p.form->wizardForm();
    p.dialogs.thenReject();
    p.start();
    // The wizard is started directly, with no templates, and not through FileNew, so the page with
    // the institution name can be tried without making a journal.
    wizard.start({});
    wizard.goNext();
    p.dialogs.then([](QDialog &dialog) {
        auto &list = static_cast<TReferenceListForm &>(dialog);
        list.addRow("Колледж связи");
        list.addRow("Технический колледж");
        // Row 1 is the second name added, so the test would notice if the first row were taken
        // regardless of the selection.
        list.grid->setCurrentCell(1, 1);
        list.accept();
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(wizard.UzPickButton, Qt::LeftButton);
    QCOMPARE(wizard.UZMemo->toPlainText(), QString("Технический колледж"));

    // The list is kept in the user data folder for the next time.
    QStringList kept;
    p.dialogs.then([&](QDialog &dialog) {
        kept = static_cast<TReferenceListForm &>(dialog).names();
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(wizard.UzPickButton, Qt::LeftButton);
    QCOMPARE(kept, QStringList({"Колледж связи", "Технический колледж"}));
    // Leaving the list with Cancel must not touch the name already in the field.
    QCOMPARE(wizard.UZMemo->toPlainText(), QString("Технический колледж"));

    // A list that cannot be kept is reported; the chosen name is still taken.
    const QString unwritable = p.files.filePath("нет такой папки/uz_names.ini");
    p.form->referenceListForm()->setFilePath(unwritable);
    p.dialogs.then([](QDialog &dialog) {
        auto &list = static_cast<TReferenceListForm &>(dialog);
        list.addRow("Колледж искусств");
        // Row 0 is the name just added: with the new path the list starts empty and the two
        // earlier names are gone from it.
        list.grid->setCurrentCell(0, 1);
        list.accept();
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(wizard.UzPickButton, Qt::LeftButton);
    QCOMPARE(p.prompter.messages(), QStringList({"Не удалось сохранить справочник в файл " + unwritable}));
    QCOMPARE(wizard.UZMemo->toPlainText(), QString("Колледж искусств"));
}

// Writes pictures of the windows with a journal open into the folder that
// GRADIX_SCREENSHOTS names, to look at them as a user would (run under Xvfb).
void TestJournalCommands::windowPictures()
{
    const QString folder = qEnvironmentVariable("GRADIX_SCREENSHOTS");
    // Without the variable the test is skipped before a Program is built, so ordinary runs write
    // no pictures.
    if (folder.isEmpty())
        QSKIP("GRADIX_SCREENSHOTS names no folder");
    Program p;
    // Works on a copy, since group is shared by the other tests and their expected row counts.
    QList<Program::Graduate> many = group;
    many << Program::Graduate{"Григорьева Галина Геннадьевна", "2002-07-21", "107705 0000004", "34", "2024-06-30"}
         << Program::Graduate{"Дмитриев Денис Давидович", "2001-11-02", "107705 0000005", "35", "2024-06-30"}
         << Program::Graduate{"Егорова Елена Евгеньевна", "2002-02-14", "107705 0000006", "36", QVariant()};
    p.start({"gradix", p.makeJournal("Группа ЭК-21.db3", many, "FIO")});
    p.form->show();
    p.form->mainList()->setChecked(1, true);
    p.form->mainList()->selectRow(2);
    QVERIFY(QTest::qWaitForWindowExposed(p.form.get()));
    QTest::qWait(200);
    // The short wait lets the event loop lay out and paint the window before it is grabbed. A
    // QVERIFY that fails here leaves only this lambda, so the remaining pictures are still
    // attempted.
    auto save = [&](QWidget *w, const QString &name) {
        w->show();
        QTest::qWait(150);
        QVERIFY(w->grab().save(QDir(folder).filePath(name + ".png")));
    };
    save(p.form.get(), "main");
    QMenu *print = p.form->submenu(CommandTable::PrintMenu);
    // popup returns at once, unlike exec, so the open menu can be grabbed by the next lines and
    // must be hidden by hand.
    print->popup(p.form->mapToGlobal(QPoint(60, 20)));
    QTest::qWait(150);
    save(print, "print-menu");
    print->hide();
    QMenu *file = p.form->submenu("FileMenu");
    file->popup(p.form->mapToGlobal(QPoint(10, 20)));
    QTest::qWait(150);
    save(file, "file-menu");
    file->hide();

    p.form->journal().reloadProperties();
    TFilePropForm *props = p.form->filePropForm();
    // The form is filled and shown directly instead of through its command, so no modal loop
    // stands in the way of the picture. The wizard below is handled the same way, one page at a
    // time.
    props->fill(JournalPropertyValues::fromList(p.form->journal().properties()), {"Экономика", "Право"});
    save(props, "properties");
    props->hide();
    TWizardForm *wizard = p.form->wizardForm();
    wizard->start({"Экономика", "Право"});
    save(wizard, "wizard-1");
    wizard->KindBox->setCurrentIndex(1);
    save(wizard, "wizard-1-kind");
    wizard->goNext();
    save(wizard, "wizard-2");
    wizard->goNext();
    save(wizard, "wizard-3");
    wizard->hide();
    save(p.form->startChoiceDialog(), "start-choice");
    p.form->startChoiceDialog()->hide();
    save(reinterpret_cast<QWidget *>(p.form->aboutForm()), "about");
    p.form->aboutForm()->hide();
    p.prompter.answer(QMessageBox::No);
}

// Supplies main with a QApplication, which the widgets need. The generated file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestJournalCommands)
#include "test_journal_commands.moc"
