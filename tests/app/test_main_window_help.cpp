/*
 * Checks the three ways to help in the running program: the hint panels, F1 in the windows, and
 * the "Help" command with its manual. Most tests copy the help file into the fixture's install
 * folder before p.start(), because the start is what gives the file to the windows; the others
 * leave it out to see what the user is told. F1 leads to a HelpWindow whose current page is
 * compared, while messages are read from p.prompter. The command first hands the manual to a
 * replaceable opener and falls back to the help window when that fails.
 */
#include "ProgramFixture.h"

#include "cards/TStudentsForm.h"
#include "help/HelpBrowser.h"
#include "help/HelpWindow.h"
#include "help/HintPanel.h"
#include "help/KeywordHelp.h"
#include "layout_tuning/TSettingsForm.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QStandardPaths>
#include <QTabWidget>

// The main window's hint panel, F1 and "Справка".
class TestMainWindowHelp : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before all tests and makes QStandardPaths return test locations, so that the
    // user's own folders are left alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void hintPanelShowsTheWindowTopic();
    void startUpFillsTheHintsOfTheOtherWindows();
    void f1OpensHelpAtTheMainWindowPage();
    void f1OpensTheHelpOfEveryWindow_data();
    void f1OpensTheHelpOfEveryWindow();
    void withoutHelpFileThePanelIsEmptyAndF1SaysSo();
    void helpCommandOpensTheManualWhenPresent();
    void withoutPdfViewerTheManualShowsInTheHelpWindow();
};

namespace {
// Takes the help file from the build folder. QFile::copy() does not overwrite, so a Program can be
// given the file only once.
void installHelp(Program &p)
{
    QVERIFY(QFile::copy(GRADIX_BIN_DIR "/GradixExpress.qch", p.install.filePath("GradixExpress.qch")));
}
// A dialog step that presses F1 in the dialog and notes the help page it opened, as
// "page.html#section".
ScriptedDialogRunner::Step pressF1(Program &p, QString &page)
{
    // The step holds references and runs later, so the Program and the string must still exist
    // when the dialog opens.
    return [&p, &page](QDialog &dialog) {
        dialog.show();
        // Without an exposed window no key is sent; the page stays empty, and the caller's
        // comparison fails.
        if (!QTest::qWaitForWindowExposed(&dialog))
            return int(QDialog::Rejected);
        QTest::keyClick(&dialog, Qt::Key_F1);
        if (HelpWindow *help = p.form->keywordHelp().window()) {
            const QUrl url = help->currentPage();
            page = url.fileName() + (url.hasFragment() ? u'#' + url.fragment() : QString());
            // A wrong state is added to the page name, so that the caller's single comparison also
            // catches a hidden or badly placed help window.
            if (!help->isVisible())
                page += QStringLiteral(" (hidden)");
            // Frame included, the window stays on the screen, whichever window it belongs to.
            if (!help->screen()->availableGeometry().contains(help->frameGeometry()))
                page += QStringLiteral(" (off the screen)");
        }
        return int(QDialog::Rejected);
    };
}
} // namespace

void TestMainWindowHelp::hintPanelShowsTheWindowTopic()
{
    Program p;
    installHelp(p);
    p.dialogs.thenReject();
    p.start();
    const QString text = p.form->hintPanel()->toPlainText();
    QVERIFY2(text.startsWith("Список выпускников"), qPrintable(text));
    // The text must reach the panel without carriage returns.
    QVERIFY(!text.contains('\r'));
    QCOMPARE(p.form->hintFrame()->palette().color(QPalette::Window), QColor(255, 255, 207));
    QCOMPARE(p.form->hintFrame()->height(), 41);
}

void TestMainWindowHelp::startUpFillsTheHintsOfTheOtherWindows()
{
    Program p;
    installHelp(p);
    p.dialogs.thenReject();
    p.start();
    // The parameters dialog is made with the main window, before the help file is named.
    TSettingsForm &settings = *p.form->settingsForm();
    // The hint depends on the page in front, so the page is chosen before the panel is read.
    settings.PageControl1->setCurrentWidget(settings.TabSheet1);
    QVERIFY(settings.HintPanel->toPlainText().startsWith("Какие части шаблона"));

    TStudentsForm &editor = p.form->studentsForm();
    editor.SetEditorMode(TStudentsForm::Mode::Card, 2);
    editor.tabs()->setCurrentWidget(editor.tab("KursTab"));
    QVERIFY(editor.hintMemo()->toPlainText().startsWith("Курсовые работы (проекты) выпускника"));
    // The tab stays the same and only the mode changes, from a graduate's card to the template,
    // which has a different hint for it.
    editor.SetEditorMode(TStudentsForm::Mode::Template, 2);
    // Called directly, so that the hint is worked out for the new mode without a switch of tabs.
    editor.AllTabChange();
    QVERIFY(editor.hintMemo()->toPlainText().startsWith("Курсовые работы учебного плана"));
}

void TestMainWindowHelp::f1OpensHelpAtTheMainWindowPage()
{
    Program p;
    installHelp(p);
    p.dialogs.thenReject();
    p.start();
    p.form->show();
    // A key press needs a window that is really on the screen, so the test waits for it first.
    QVERIFY(QTest::qWaitForWindowExposed(p.form.get()));
    QTest::keyClick(p.form.get(), Qt::Key_F1);
    HelpWindow *help = p.form->keywordHelp().window();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    // Only the end of the path is compared, since the part in front belongs to the help
    // collection.
    QVERIFY(help->currentPage().path().endsWith("/mainform.html"));
    QCOMPARE(help->browser()->documentTitle(), QString("Главное окно"));
    QVERIFY(p.prompter.messages().isEmpty());
    // All of the window is on the screen, frame included.
    QVERIFY(help->screen()->availableGeometry().contains(help->frameGeometry()));
}

// Each row names the command, the window it must open and the expected page, with "#section" where
// the topic is only a part of the page.
void TestMainWindowHelp::f1OpensTheHelpOfEveryWindow_data()
{
    QTest::addColumn<QString>("command");   // empty: the start choice
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("page");
    QTest::newRow("start choice") << "" << "Splash" << "newjournal.html#start";
    QTest::newRow("wizard") << "FileNew" << "WizardForm" << "newjournal.html#wizard";
    QTest::newRow("journal properties") << "FileProperties" << "FilePropForm" << "newjournal.html#props";
    QTest::newRow("csv preview") << "ImportCSV" << "CsvPreviewForm" << "import.html#csvpreview";
    QTest::newRow("print preview") << "Action22" << "PreviewForm" << "printing.html#preview";
    QTest::newRow("designer") << "Settings" << "DesignerForm" << "designer.html";
}

void TestMainWindowHelp::f1OpensTheHelpOfEveryWindow()
{
    QFETCH(QString, command);
    QFETCH(QString, window);
    QFETCH(QString, page);
    Program p;
    installHelp(p);
    QVERIFY(QFile::copy(GRADIX_BIN_DIR "/csv.ini", p.install.filePath("csv.ini")));
    QString opened;
    // The start choice appears on a start without a file. The other windows need an open journal,
    // so there the path is passed on the command line.
    if (command.isEmpty()) {
        p.dialogs.then(pressF1(p, opened));
        p.start();
    } else {
        p.start({"gradix", p.makeJournal("группа.db3", {{"Андреева Анна Андреевна", "2002-03-01", "107705 0000001",
                                                          "31", "2024-06-30"}})});
        p.form->show();
        // A graduate is selected because some of the commands, such as printing, act on the chosen
        // rows.
        p.form->mainList()->selectRow(0);
        const QString csv = p.files.filePath("выпуск.csv");
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Orlov;M\r\n");
        file.close();
        // Answers the file dialog of the CSV import, which comes before the preview that is
        // tested.
        p.prompter.chooseOpenFile(csv);
        // The designer is reached through another dialog: the click opens it while the first step
        // is still running, so the F1 step queued next is taken by the inner dialog.
        if (window == "DesignerForm") {
            // The designer opens from the parameters dialog's "Редактор".
            p.dialogs.then([](QDialog &settings) {
                settings.show();
                static_cast<TSettingsForm &>(settings).Button5->click();
                return int(QDialog::Rejected);
            });
        }
        p.dialogs.then(pressF1(p, opened));
        p.trigger(command.toLatin1().constData());
    }
    // The list may hold more than the window sought, as with the designer, so the test looks for
    // the name in it.
    QVERIFY2(p.dialogs.shown().contains(window), qPrintable(p.dialogs.shown().join(' ')));
    QCOMPARE(opened, page);
}

void TestMainWindowHelp::withoutHelpFileThePanelIsEmptyAndF1SaysSo()
{
    Program p;
    p.dialogs.thenReject();
    p.start();
    QCOMPARE(p.form->hintPanel()->toPlainText(), QString());
    p.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.form.get()));
    QTest::keyClick(p.form.get(), Qt::Key_F1);
    QCOMPARE(p.prompter.messages().size(), 1);
    QVERIFY(p.prompter.messages().first().startsWith("Справка не установлена"));
    // F1 without a help file must not even create the help window.
    QVERIFY(!p.form->keywordHelp().window());
}

void TestMainWindowHelp::helpCommandOpensTheManualWhenPresent()
{
    Program p;
    p.dialogs.thenReject();
    p.start();
    QList<QUrl> opened;
    // The replacement records the address and returns true for "opened", so no real viewer is
    // started.
    p.form->setManualOpener([&opened](const QUrl &url) { opened << url; return true; });
    p.trigger("Help");
    QVERIFY(opened.isEmpty());
    // No manual and no help file: the user is told what is missing and where.
    QCOMPARE(p.prompter.messages().size(), 1);
    QVERIFY(p.prompter.messages().first().contains(QDir::toNativeSeparators(p.install.filePath("help/manual.pdf"))));

    // The folder must exist before the file can be created. An empty file is enough, as the
    // command only needs to find it.
    QDir(p.install.path()).mkpath("help");
    QFile manual(p.install.filePath("help/manual.pdf"));
    QVERIFY(manual.open(QIODevice::WriteOnly));
    manual.close();
    p.trigger("Help");
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(p.install.filePath("help/manual.pdf"))});
}

void TestMainWindowHelp::withoutPdfViewerTheManualShowsInTheHelpWindow()
{
    Program p;
    p.dialogs.thenReject();
    p.start();
    // The desktop cannot open the PDF, and there is no help file: the user is told where the manual is.
    p.form->setManualOpener([](const QUrl &) { return false; });
    QDir(p.install.path()).mkpath("help");
    QFile manual(p.install.filePath("help/manual.pdf"));
    QVERIFY(manual.open(QIODevice::WriteOnly));
    manual.close();
    p.trigger("Help");
    QCOMPARE(p.prompter.messages().size(), 1);
    QVERIFY(p.prompter.messages().first().contains(QDir::toNativeSeparators(p.install.filePath("help/manual.pdf"))));
    QVERIFY(!p.form->keywordHelp().window());

    // With the help file the manual opens in the program's own help window.
    installHelp(p);
    // The file arrived after the start, so it has to be named by hand. The empty name in between
    // makes the second call a change even if the same path was set before.
    p.form->keywordHelp().setHelpFile(QString());
    p.form->keywordHelp().setHelpFile(p.install.filePath("GradixExpress.qch"));
    // The message of the first attempt is dropped; otherwise the last check would count it.
    p.prompter.clearRecords();
    p.trigger("Help");
    HelpWindow *help = p.form->keywordHelp().window();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QVERIFY(help->currentPage().path().endsWith("/manual/manual.html"));
    QVERIFY(help->browser()->toPlainText().contains("Знакомство с программой"));
    QVERIFY(p.prompter.messages().isEmpty());
}

QTEST_MAIN(TestMainWindowHelp)
#include "test_main_window_help.moc"
