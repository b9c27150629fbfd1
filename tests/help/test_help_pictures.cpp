/*
 * Brings the program's windows into filled states and saves a PNG of each: the main window and its
 * menus, the new-journal form, the card and template editors, the settings dialog, the corrector
 * and the help window. A single test does it all in sequence, with one running Program behind it,
 * and save() takes each picture. The order matters: the help file is copied into the program's
 * folder before the start, and the editors are made after it.
 */
#include "app/ProgramFixture.h"
#include "layout_tuning/TuningFixture.h"

#include "app/CommandTable.h"
#include "app/TWizardForm.h"
#include "cards/TStudentsForm.h"
#include "core/TSettings.h"
#include "help/ApplicationHelp.h"
#include "help/HelpWindow.h"
#include "help/KeywordHelp.h"
#include "layout_tuning/TKorrectorForm.h"
#include "layout_tuning/TSettingsForm.h"
#include "printing/FactoryLayouts.h"

#include <QComboBox>

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTabWidget>

// Pictures of the windows with their hints, for the user's manual: written into the
// folder GRADIX_SCREENSHOTS names (run under Xvfb), then kept beside the manual.
class TestHelpPictures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void windowPictures();

private:
    void save(QWidget *window, const QString &name);
    QString m_folder;
};

void TestHelpPictures::initTestCase()
{
    m_folder = qEnvironmentVariable("GRADIX_SCREENSHOTS");
    // A skip in initTestCase leaves out the picture test as well, so an ordinary run with the
    // variable unset writes no files.
    if (m_folder.isEmpty())
        QSKIP("GRADIX_SCREENSHOTS names no folder");
    QStandardPaths::setTestModeEnabled(true);
}

// Shows the window, waits until it is exposed, then lets events run for another 250 ms so that
// late layout and painting are done before the grab. The folder must already exist, since saving
// does not create it. A failed check returns only from this helper: the test is marked as failed,
// but the caller goes on to the next picture.
void TestHelpPictures::save(QWidget *window, const QString &name)
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::qWait(250);
    QVERIFY(window->grab().save(QDir(m_folder).filePath(name + ".png")));
}

void TestHelpPictures::windowPictures()
{
    const QString helpFile = GRADIX_BIN_DIR "/GradixExpress.qch";
    Program p;
    // QFile::copy does not overwrite, so this also fails if the install folder already holds a
    // help file of that name.
    QVERIFY(QFile::copy(helpFile, p.install.filePath("GradixExpress.qch")));
    const QList<Program::Graduate> group{
        {"Алексеева Анна Андреевна", "2002-03-14", "107705 0000101", "31", "2024-06-28"},
        {"Борисов Борис Борисович", "2001-11-02", "107705 0000102", "32", "2024-06-28"},
        {"Васильева Вера Викторовна", "2002-07-21", "107705 0000103", "33", "2024-06-28"},
        {"Григорьев Глеб Геннадьевич", "2002-01-09", "107705 0000104", "34", "2024-06-28"},
    };
    p.start({"gradix", p.makeJournal("Группа ЭК-21.db3", group, "FIO")});
    p.form->resize(940, 537);
    // Rows 0 and 2 are checked and row 2 is selected as well, so one picture shows a plain row, a
    // checked row and a checked row under the selection.
    p.form->mainList()->setChecked(0, true);
    p.form->mainList()->setChecked(2, true);
    p.form->mainList()->selectRow(2);
    save(p.form.get(), "main-window");

    for (const auto &[menu, name] : {std::pair{CommandTable::PrintMenu, "print-menu"},
                                     std::pair{QString("ImportMenu"), "import-menu"},
                                     std::pair{QString("ExportMenu"), "export-menu"}}) {
        QMenu *m = p.form->submenu(menu);
        // A menu that is absent or has no entries is passed over without a failure; its picture is
        // simply not written.
        if (!m || m->isEmpty())
            continue;
        // popup() returns at once, where exec() would block until the menu closes, so the open
        // menu can be grabbed. It is hidden again before the next one opens.
        m->popup(p.form->mapToGlobal(QPoint(80, 30)));
        save(m, name);
        m->hide();
    }

    p.form->wizardForm()->resize(p.form->wizardForm()->sizeHint());
    save(p.form->wizardForm(), "new-journal");
    p.form->wizardForm()->hide();

    // The card editor as start-up builds it, after the help file is known.
    TStudentsForm card;
    // The same settings object serves both editors and the settings dialog further down.
    TSettings settings;
    card.setMainSettings(&settings);
    card.SetEditorMode(TStudentsForm::Mode::Card, 2);
    card.ResetEditor();
    TSettings sample;
    const QList<QStringList> disciplines{{"Экономическая теория", "4", "144", "72", "5"},
                                         {"Бухгалтерский учёт", "6", "216", "108", "4"},
                                         {"Налоги и налогообложение", "3", "108", "54", "5"},
                                         {"Информационные технологии", "3", "108", "72", "3"}};
    // The keys count rows and columns from 1 while the list counts from 0: disciplines[0][4], "5",
    // goes in under Disc_1_5. DiscCount carries the number of rows, here 4.
    sample.SetValue("DiscCount", QString::number(disciplines.size()));
    for (int row = 0; row < disciplines.size(); ++row)
        for (int col = 0; col < 5; ++col)
            sample.SetValue(QString("Disc_%1_%2").arg(row + 1).arg(col + 1), disciplines[row][col]);
    card.CardToEditor(sample, false);
    if (auto *fio = qobject_cast<QLineEdit *>(card.field("FIOEdit")))
        fio->setText("Васильева Вера Викторовна");
    // Runs the form's handler for a changed name directly, without relying on setText() to set it
    // off.
    card.FIOEditChange();
    card.tabs()->setCurrentWidget(card.tab("StudentTab"));
    save(&card, "card-editor");
    card.tabs()->setCurrentWidget(card.tab("DiscTab"));
    save(&card, "card-editor-disciplines");
    card.hide();

    TStudentsForm templ;
    templ.setMainSettings(&settings);
    templ.SetEditorMode(TStudentsForm::Mode::Template, 2);
    templ.templateNameEdit()->setText("38.02.01 Экономика и бухгалтерский учёт");
    templ.tabs()->setCurrentWidget(templ.tab("DiscTab"));
    // Called after the page is switched, so the handler works with the page that will be in the
    // picture.
    templ.AllTabChange();
    save(&templ, "template-editor");
    templ.hide();

    {
        TuningFolder folder;
        // The dialogs take the prompter, the host and the report by reference, so these are
        // declared first and destroyed last.
        ScriptedPrompter prompter;
        FakeTuningHost host;
        host.graduates = 4;
        Report report;
        // The layouts go into the folder before the dialog is made. If the wanted one is still not
        // listed, findText() gives -1 and the picture shows the layout that is current.
        FactoryLayouts::install(folder.base());
        TSettingsForm dialog(report, prompter, host);
        dialog.setSettings(&settings);
        dialog.show();
        const int diploma = dialog.BlankBox->findText("Диплом ФГОС ВПО");
        if (diploma >= 0)
            dialog.BlankBox->setCurrentIndex(diploma);
        save(&dialog, "settings-blanks");
        dialog.PageControl1->setCurrentWidget(dialog.TabSheet1);
        save(&dialog, "settings-main");
        dialog.hide();

        TKorrectorForm corrector(prompter, host);
        corrector.setFonts({});
        corrector.show();
        corrector.KorrMemo->setPlainText("Исправленному верить");
        save(&corrector, "korrector");
        corrector.hide();
    }

    QVERIFY(p.form->keywordHelp().showKeyword("kurs"));
    // Asked for only after showKeyword() has succeeded, because there may be no window before
    // that.
    HelpWindow *help = p.form->keywordHelp().window();
    save(help, "help-window");
}

QTEST_MAIN(TestHelpPictures)
#include "test_help_pictures.moc"
