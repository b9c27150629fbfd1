/*
 * Drives the whole program through the Program fixture and checks what the main window, its menus
 * and its first dialogs show and do. The answers to dialogs are queued on p.dialogs and p.prompter
 * first; p.start(), p.trigger() or a direct call then runs the program, which takes the queued
 * steps in order. Afterwards the tests compare the recorded dialog names, file dialogs and
 * questions with the state of the form. A step queued too late, or one too many, shifts the
 * answers of the dialogs that follow. The tests share no state, since those that need the program
 * make their own Program.
 */
#include "ProgramFixture.h"

#include "app/CommandTable.h"
#include "app/JournalPropertyValues.h"
#include "app/MainListView.h"
#include "app/StartUp.h"
#include "app/TFilePropForm.h"
#include "app/TMainForm.h"
#include "app/TSplash.h"
#include "app/TWizardForm.h"
#include "core/InstallFolder.h"
#include "core/ScriptedPrompter.h"
#include "core/TSettings.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// Gives object names in menu order, so that a test compares commands without depending on their
// Russian captions. Hidden entries and separators are left out. An entry that opens a submenu is
// listed under the name of the submenu, not of the action that stands for it.
QStringList visibleCommands(const QMenu *menu)
{
    QStringList names;
    for (const QAction *a : menu->actions())
        if (a->isVisible() && !a->isSeparator())
            names << (a->menu() ? a->menu()->objectName() : a->objectName());
    return names;
}

} // namespace

// Qt Test runs the private slots in the order of declaration. A slot whose name ends in _data is
// not a test: it fills the table for the slot of the same name, which then runs once for each row.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void startChoiceAndWizardByKeyboard();
    void everyCommandIsWired();
    void menuBarFollowsCommandTable();
    void shortcutsAndToolbar_data();
    void shortcutsAndToolbar();
    void onlyFourDocumentKindsAreShown();
    void firstStartWithoutSettingsFile();
    void geometryRestoreStopsAtFirstBadKey_data();
    void geometryRestoreStopsAtFirstBadKey();
    void cancelledStartChoiceLeavesNoJournalState();
    void startChoiceWithoutItemDoesNothing();
    void wizardValuesComeBackInPropertiesDialog();
    void propertiesDialogChoosesTemplateWithoutRegardToCase();
};

// There is no p.start() here: the menus must be complete as soon as the form exists.
void TestMainWindow::menuBarFollowsCommandTable()
{
    Program p;
    QStringList titles;
    for (QAction *a : p.form->menuBar()->actions())
        titles << a->text();
    QCOMPARE(titles, QStringList({"Файл", "Печать", "Выпускник", "Настройки", "Справка"}));

    QMenu *file = p.form->submenu("FileMenu");
    QStringList fileEntries;
    // Separators become "-" and submenus their title, so one comparison covers the captions, the
    // order and the place of the dividing line.
    for (QAction *a : file->actions())
        fileEntries << (a->isSeparator() ? "-" : a->menu() ? a->menu()->title() : a->text());
    QCOMPARE(fileEntries, QStringList({"Новый...", "Открыть журнал", "Открыть с сервера...", "Сохранить журнал",
                                       "Сохранить журнал как...", "Загрузить на сервер...", "Закрыть журнал", "Свойства журнала", "-", "Экспорт выпускников",
                                       "Импорт выпускников", "Выход"}));
    // These entries are compared by object name, and a command that is hidden makes the comparison
    // fail just as a missing one does.
    QCOMPARE(visibleCommands(p.form->submenu("ImportMenu")),
             QStringList({"ImportCSVDF", "ImportCSV", "Action26", "Action16"}));
    QCOMPARE(visibleCommands(p.form->submenu("ExportMenu")),
             QStringList({"Export2Dbf", "CsvExport", "ExportCSVFio", "ExportToIni", "ExportFrdo"}));
    QCOMPARE(visibleCommands(p.form->submenu("HelpMenu")), QStringList({"Help", "AboutAction"}));

    // Every print command belongs to the category "Печать" and carries its kind as tag.
    for (QAction *a : p.form->submenu(CommandTable::PrintMenu)->actions())
        QCOMPARE(a->property("category").toString(), QString("Печать"));
    // The tag is the document kind and cannot be derived from the name: Action19 carries 16, while
    // Action14 happens to carry 14.
    QCOMPARE(p.form->action("Action19")->data().toInt(), 16);
    QCOMPARE(p.form->action("Action14")->data().toInt(), 14);
}

void TestMainWindow::shortcutsAndToolbar_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("new") << "FileNew" << QKeySequence("Ctrl+N");
    QTest::newRow("open") << "FileOpen" << QKeySequence("Ctrl+O");
    QTest::newRow("save") << "FileSave" << QKeySequence("Ctrl+S");
    QTest::newRow("close") << "FileClose" << QKeySequence("Ctrl+W");
    QTest::newRow("exit") << "FileExit" << QKeySequence("Alt+F4");
    QTest::newRow("add") << "StudentCreate" << QKeySequence(Qt::Key_Insert);
    // Qt tells Key_Return, the main Enter key, from Key_Enter on the number pad; the expected
    // shortcut is the former.
    QTest::newRow("edit") << "StudentEdit" << QKeySequence(Qt::Key_Return);
    QTest::newRow("delete") << "StudentDelete" << QKeySequence("Ctrl+Del");
    // An empty sequence expects the command to have no shortcut at all.
    QTest::newRow("save as") << "FileSaveAs" << QKeySequence();
}

// Only the shortcut depends on the row; the toolbar is the same in every row and is simply checked
// again.
void TestMainWindow::shortcutsAndToolbar()
{
    QFETCH(QString, command);
    QFETCH(QKeySequence, keys);
    Program p;
    QCOMPARE(p.form->action(command)->shortcut(), keys);

    QStringList toolbar;
    for (QAction *a : p.form->toolBar()->actions())
        toolbar << (a->isSeparator() ? "-" : a->objectName());
    QCOMPARE(toolbar, QStringList({"FileNew", "FileOpen", "FileSave", "-", "StudentCreate", "StudentEdit",
                                   "StudentDelete", "-", "FileProperties", "Help"}));
    // The toolbar makes the button for an action itself, so it must be asked for the widget. The
    // cast gives null for another kind of widget, hence the check before the style is read.
    auto *properties = qobject_cast<QToolButton *>(p.form->toolBar()->widgetForAction(p.form->action("FileProperties")));
    QVERIFY(properties);
    QCOMPARE(properties->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

void TestMainWindow::onlyFourDocumentKindsAreShown()
{
    Program p;
    // The order matters too: it is the order of the entries in both print menus.
    const QStringList shown{"Action27", "Action4", "Action8", "Action12", "Action14",
                            "students_list", "Action22", "KorrectorAction"};
    // Before any journal, and in the list's context menu as well; the menu bar's
    // "Печать" ends with the check before printing.
    QCOMPARE(visibleCommands(p.form->submenu(CommandTable::PrintMenu)), shown + QStringList{"PrintCheckAction"});
    // The context menu offers the same documents but not the check command, so the list is
    // compared without the addition.
    QCOMPARE(visibleCommands(p.form->submenu(CommandTable::ContextPrintMenu)), shown);
    p.dialogs.thenReject();
    p.start();
    QCOMPARE(visibleCommands(p.form->submenu(CommandTable::PrintMenu)), shown + QStringList{"PrintCheckAction"});
    // The command is hidden but not removed: it can still be looked up by name and keeps its
    // caption.
    QVERIFY(!p.form->action("Akad_spr_new")->isVisible());
    QCOMPARE(p.form->action("Akad_spr_new")->text(), QString("Академическая справка нового образца"));

    // All exist in the order of tags 1, 2, 3, 16, 4, ..., 14, the college diploma of 2023, 15.
    QList<int> tags;
    // The actions are looked up by name and not through a menu, so hidden commands count as well:
    // 18 tags are expected, with 16 between 3 and 4.
    for (const QString &name : CommandTable::documentCommands())
        tags << p.form->action(name)->data().toInt();
    QCOMPARE(tags, QList<int>({1, 2, 3, 16, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 22, 23, 15}));
}

// Runs two starts in one Program: the first without a settings file, the second with the one that
// closing the window has written.
void TestMainWindow::firstStartWithoutSettingsFile()
{
    Program p;
    p.dialogs.thenReject();
    p.start();
    // With no stored geometry the window takes its defaults, the same 210, 144, 940 and 537 that
    // the bad rows of the geometry test fall back to.
    QCOMPARE(p.form->pos(), QPoint(210, 144));
    QCOMPARE(p.form->size(), QSize(940, 537));
    QCOMPARE(p.form->windowTitle(), QString("Градикс"));
    QCOMPARE(p.dialogs.shown(), QStringList({"Splash"}));
    // Starting alone must not create the settings file; it is expected only after the close below.
    QVERIFY(!QFile::exists(p.iniPath()));

    // All four numbers differ from the defaults, so neither a save nor a restore that was left out
    // can pass unnoticed.
    p.form->move(300, 200);
    p.form->resize(800, 500);
    QVERIFY(p.form->close());
    const TSettings ini = p.readIni();
    QCOMPARE(ini.GetValue("MainFormLeft"), QString("300"));
    QCOMPARE(ini.GetValue("MainFormTop"), QString("200"));
    QCOMPARE(ini.GetValue("MainFormWidth"), QString("800"));
    QCOMPARE(ini.GetValue("MainFormHeight"), QString("500"));
    // Only the end is compared, because the folder in front of it depends on where the fixture
    // puts the program.
    QVERIFY(ini.GetValue("templatepath").endsWith("Templates"));

    // The next start puts the window back where it was.
    p.createForm();
    // The first start has used up its step, so the start choice of the second needs an answer of
    // its own.
    p.dialogs.thenReject();
    p.start();
    QCOMPARE(p.form->pos(), QPoint(300, 200));
    QCOMPARE(p.form->size(), QSize(800, 500));
}

// The keys are applied one by one in the order left, top, width, height, and the first one that is
// missing or not a number ends the restore. What was applied before it stays; what comes after it
// is ignored even when valid.
void TestMainWindow::geometryRestoreStopsAtFirstBadKey_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("bad left: nothing applied")
        << "MainFormLeft=abc\nMainFormTop=20\nMainFormWidth=700\nMainFormHeight=400\n" << QRect(210, 144, 940, 537);
    // "2x" is bad as a whole and is not read as 2: left becomes 10, top stays 144, and the good
    // 700 and 400 are not used.
    QTest::newRow("bad top: left only")
        << "MainFormLeft=10\nMainFormTop=2x\nMainFormWidth=700\nMainFormHeight=400\n" << QRect(10, 144, 940, 537);
    // A missing key stops the restore like a bad one, so the valid height of 400 is ignored and
    // the size stays 940 by 537.
    QTest::newRow("width missing: place only")
        << "MainFormLeft=10\nMainFormTop=20\nMainFormHeight=400\n" << QRect(10, 20, 940, 537);
    QTest::newRow("all four") << "MainFormLeft=10\nMainFormTop=20\nMainFormWidth=700\nMainFormHeight=400\n"
                              << QRect(10, 20, 700, 400);
}

void TestMainWindow::geometryRestoreStopsAtFirstBadKey()
{
    QFETCH(QString, ini);
    QFETCH(QRect, geometry);
    Program p;
    // The file has to be there before p.start(), and the keys belong to the section [main].
    p.writeIni("[main]\n" + ini);
    p.dialogs.thenReject();
    p.start();
    QCOMPARE(QRect(p.form->pos(), p.form->size()), geometry);
}

void TestMainWindow::cancelledStartChoiceLeavesNoJournalState()
{
    Program p;
    p.dialogs.thenReject();
    p.start();
    QCOMPARE(p.dialogs.shown(), QStringList({"Splash"}));
    // Proves that the queued rejection was really taken by the start choice and is not still
    // waiting.
    QVERIFY(p.dialogs.allStepsUsed());
    QVERIFY(p.prompter.questions().isEmpty());

    // isHidden() asks whether the list itself was hidden. isVisible() would also be false merely
    // because the main window is not shown.
    QVERIFY(p.form->mainList()->isHidden());
    QCOMPARE(p.form->mainList()->rowCount(), 0);
    // These commands work on a journal or a graduate, so they are disabled while none is open; the
    // name goes into QVERIFY2 to tell which one failed.
    for (const char *name : {"FileSave", "FileSaveAs", "FileClose", "FileProperties", "StudentCreate",
                             "StudentEdit", "StudentDelete", "Action29", "Action27", "Action4", "KorrectorAction"})
        QVERIFY2(!p.form->action(name)->isEnabled(), name);
    for (const char *name : {"FileNew", "FileOpen", "FileExit", "Settings", "SpecEdit", "DativeDictionary", "Help", "AboutAction"})
        QVERIFY2(p.form->action(name)->isEnabled(), name);
    // The menuAction() of a submenu is its entry in the parent menu; hiding it takes the whole
    // submenu out of sight.
    QVERIFY(!p.form->submenu("ExportMenu")->menuAction()->isVisible());
    QVERIFY(!p.form->submenu("ImportMenu")->menuAction()->isVisible());
    QCOMPARE(p.form->submenu("StudentMenu")->title(), QString("Выпускник"));
    QCOMPARE(p.form->hintPanel()->toPlainText(), QString());
}

// The start choice acts on the item the keyboard highlights, on Enter as on OK; Esc
// closes the new-journal wizard.
void TestMainWindow::startChoiceAndWizardByKeyboard()
{
    // The key only chooses the round: Return is pressed in the list, while the Space round presses
    // no Space but clicks the button.
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Space)}) {
        TSplash choice;
        choice.show();
        QVERIFY(QTest::qWaitForWindowExposed(&choice));
        choice.activateWindow();
        choice.items()->setFocus();
        QTest::keyClick(choice.items(), Qt::Key_Down); // to the second item, never clicked
        QTest::keyClick(choice.items(), Qt::Key_Up);
        // Down and Up end on the first row again, now made current by the keyboard alone.
        QCOMPARE(choice.items()->currentRow(), 0);
        if (key == Qt::Key_Return) {
            QTest::keyClick(choice.items(), Qt::Key_Return);
        } else {
            // Clearing the selection keeps the current row, so the choice must be read from the
            // current item and not from the selected ones.
            choice.items()->clearSelection(); // highlighted, not selected
            for (QAbstractButton *b : choice.findChild<QDialogButtonBox *>()->buttons())
                if (b->text() == QString("ОК"))
                    QTest::mouseClick(b, Qt::LeftButton);
        }
        QCOMPARE(choice.result(), int(QDialog::Accepted));
        QCOMPARE(choice.choice(), TSplash::CreateJournal);
    }
    TWizardForm wizard;
    // A college group's wizard: the commission is the ГЭК, and no dean is asked for.
    QStringList captions;
    // findChildren() searches all levels, so the labels on wizard pages that are not in front are
    // collected too.
    for (const QLabel *label : wizard.findChildren<QLabel *>())
        captions << label->text();
    QVERIFY(captions.contains("Председатель ГЭК:"));
    QVERIFY(!captions.contains("Председатель ГАК:"));
    // filter() keeps the captions that contain the word; an empty result means that no caption
    // asks for the accusative case.
    QVERIFY(captions.filter("винительном").isEmpty());
    QVERIFY(captions.contains("Полное наименование учебного заведения (в именительном падеже, как в уставе):"));
    // The wizard is not shown yet, so isVisible() would be false for every field. isVisibleTo()
    // tells whether the field would appear together with the wizard.
    QVERIFY(!wizard.DekanEdit->isVisibleTo(&wizard));
    TFilePropForm properties;
    captions.clear();
    for (const QLabel *label : properties.findChildren<QLabel *>())
        captions << label->text();
    QVERIFY(captions.contains("Председатель ГЭК:"));
    QVERIFY(!properties.DekanEdit->isVisibleTo(&properties));

    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    wizard.activateWindow();
    // The key goes to the field with the focus, as with a user, or to the wizard itself when no
    // field has it.
    QTest::keyClick(wizard.focusWidget() ? wizard.focusWidget() : &wizard, Qt::Key_Escape);
    QVERIFY(wizard.isHidden());
    QCOMPARE(wizard.result(), int(QDialog::Rejected));
}

void TestMainWindow::startChoiceWithoutItemDoesNothing()
{
    Program p;
    // Accepting without a current item must open neither the wizard nor a file dialog, so no
    // further step is queued.
    p.dialogs.then([](QDialog &dialog) { return int(QDialog::Accepted); });   // "ОК", nothing chosen
    p.start();
    QCOMPARE(p.dialogs.shown(), QStringList({"Splash"}));
    QVERIFY(p.prompter.fileDialogs().isEmpty());
    // The dialog object outlives its run, so its items and title can be read after it was closed.
    QCOMPARE(p.form->startChoiceDialog()->items()->count(), 2);
    QCOMPARE(p.form->startChoiceDialog()->items()->item(0)->text(), QString("Создать новый журнал"));
    QCOMPARE(p.form->startChoiceDialog()->items()->item(1)->text(), QString("Открыть существующий журнал"));
    QCOMPARE(p.form->startChoiceDialog()->windowTitle(), QString("Ворлан"));

    // A double click on an item acts as "ОК": the first item runs the new-journal command.
    p.dialogs.then([](QDialog &dialog) {
        auto &choice = static_cast<TSplash &>(dialog);
        choice.items()->setCurrentRow(0);
        // The signal is sent directly, which needs no mouse position. Returning dialog.result()
        // lets the dialog's own reaction decide; a fixed Accepted would hide a double click that
        // does nothing.
        emit choice.items()->itemDoubleClicked(choice.items()->item(0));
        return dialog.result();
    });
    p.dialogs.thenReject();   // the wizard
    p.form->OfferStartChoice();
    QCOMPARE(p.dialogs.shown(), QStringList({"Splash", "Splash", "WizardForm"}));
    // The wizard was rejected, and yet the title names a new journal: it stays open and is closed
    // below before the next choice.
    QCOMPARE(p.form->windowTitle(), QString("Градикс - [Новый журнал группы]"));
    // The answer has to be queued before the command that may ask for it.
    p.prompter.answer(QMessageBox::No);
    p.trigger("FileClose");

    // The second item chosen runs the open command: here its dialog is cancelled.
    p.dialogs.then([](QDialog &dialog) {
        auto &choice = static_cast<TSplash &>(dialog);
        choice.items()->setCurrentRow(1);
        return int(QDialog::Accepted);
    });
    p.form->OfferStartChoice();
    QCOMPARE(p.prompter.fileDialogs().size(), 1);
    // The flag tells an open dialog from a save dialog.
    QVERIFY(!p.prompter.fileDialogs().first().save);
}

void TestMainWindow::wizardValuesComeBackInPropertiesDialog()
{
    Program p;
    TWizardForm &wizard = *p.form->wizardForm();
    wizard.start({"Экономика", "Право"});
    QCOMPARE(wizard.currentPage(), 0);
    QVERIFY(!wizard.BackButton->isEnabled());
    QVERIFY(wizard.NextButton->isEnabled());
    QVERIFY(!wizard.FinishButton->isEnabled());
    QCOMPARE(wizard.JvImageListBox1->item(0)->text(), QString("Пустой журнал"));
    // Two templates plus the entry for the empty journal in front make three rows, so row 2 is the
    // second template, "Право".
    QCOMPARE(wizard.JvImageListBox1->count(), 3);
    wizard.JvImageListBox1->setCurrentRow(2);
    QTest::mouseClick(wizard.NextButton, Qt::LeftButton);
    QCOMPARE(wizard.currentPage(), 1);
    wizard.UZMemo->setPlainText("Государственное бюджетное\nпрофессиональное училище");
    wizard.DirFIOEdit->setText("Иван Петрович Сидоров");
    wizard.YearEdit->setValue(2025);
    wizard.cbbPractUnits->setCurrentIndex(1);
    QTest::mouseClick(wizard.NextButton, Qt::LeftButton);
    QCOMPARE(wizard.currentPage(), 2);
    QVERIFY(wizard.FinishButton->isEnabled());
    QVERIFY(!wizard.NextButton->isEnabled());

    TSettings list;
    // Two keys are set beforehand to see what writing does to them: "listtype" does not belong to
    // the wizard and keeps its 3, while "sort" is emptied.
    list.SetValue("listtype", "3");
    list.SetValue("sort", "FIO");
    wizard.values().writeWizardKeys(list);
    QCOMPARE(list.GetValue("listtype"), QString("3"));
    QCOMPARE(list.GetValue("sort"), QString());
    QCOMPARE(list.GetValue("templ"), QString("Право"));
    // The line break typed as \n is stored as \r\n and must come back as \n in the properties
    // dialog.
    QCOMPARE(list.GetValue("uz_name"), QString("Государственное бюджетное\r\nпрофессиональное училище"));
    QCOMPARE(list.GetValue("end_year"), QString("2025"));
    // The test never enters a first number, so this is the value the wizard starts with.
    QCOMPARE(list.GetValue("first_number"), QString("1"));
    QCOMPARE(list.GetValue("pract_units"), QString("1"));

    TFilePropForm &dialog = *p.form->filePropForm();
    dialog.fill(JournalPropertyValues::fromList(list), {"Экономика", "Право"});
    QCOMPARE(dialog.UzMemo->toPlainText(), QString("Государственное бюджетное\nпрофессиональное училище"));
    QCOMPARE(dialog.ComboBox1->currentText(), QString("Право"));
    // The unit is stored as the index in the box: 1 was chosen in the wizard, "1" is in the list,
    // and the dialog shows the second unit again.
    QCOMPARE(dialog.cbbPractUnits->currentText(), QString("Часы"));
    QCOMPARE(dialog.SpinEdit1->value(), 2025);

    // Choosing "Пустой журнал" gives an empty template.
    wizard.start({"Экономика"});
    wizard.JvImageListBox1->setCurrentRow(0);
    QCOMPARE(wizard.values().templ, QString());
    QCOMPARE(wizard.DirFIOEdit->text(), QString("Иван Петрович Сидоров"));   // page 2 keeps its values
}

void TestMainWindow::propertiesDialogChoosesTemplateWithoutRegardToCase()
{
    Program p;
    TFilePropForm &dialog = *p.form->filePropForm();
    TSettings list;
    list.SetValue("templ", "Экономика");
    // 7 is no index of a unit; the dialog then shows "Недели" and not an empty box.
    list.SetValue("pract_units", "7");
    dialog.fill(JournalPropertyValues::fromList(list), {"право", "экономика"});
    // "Экономика" from the journal matches "экономика", the second name in the list, hence index
    // 1.
    QCOMPARE(dialog.ComboBox1->currentIndex(), 1);
    QCOMPARE(dialog.cbbPractUnits->currentText(), QString("Недели"));

    list.SetValue("templ", "Удалённый");
    dialog.fill(JournalPropertyValues::fromList(list), {"право", "экономика"});
    // A template that is no longer in the list selects nothing, and the dialog then returns an
    // empty template name, not the stored one.
    QCOMPARE(dialog.ComboBox1->currentIndex(), -1);
    QCOMPARE(dialog.values().templ, QString());
}

// Each command of the table is an action of the window that does something when triggered.
void TestMainWindow::everyCommandIsWired()
{
    Program p;
    QStringList unwired;
    // The names are collected and compared once, so a failure shows the unwired commands together.
    // isWired() is asked only about an action that exists.
    for (const CommandInfo &info : CommandTable::commands())
        if (!p.form->action(info.name) || !p.form->isWired(info.name))
            unwired << info.name;
    QCOMPARE(unwired, QStringList());
    // With an empty table the loop would find nothing to complain about, so the table must have
    // entries.
    QVERIFY(!CommandTable::commands().isEmpty());
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
