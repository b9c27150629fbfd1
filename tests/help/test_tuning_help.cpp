/*
 * Tests that the parameters dialog and the corrector follow the program-wide help settings when
 * these change during the life of the form. ApplicationHelp holds the help file and the F1
 * handler; each test sets them, then switches a page, shows the form or presses F1, and reads the
 * hint panel or the help window. These settings outlast a single test, so cleanup() resets them
 * after each one.
 */
#include "HelpFixture.h"
#include "layout_tuning/TuningFixture.h"

#include "help/ApplicationHelp.h"
#include "help/HelpWindow.h"
#include "help/KeywordHelp.h"
#include "layout_tuning/TKorrectorForm.h"
#include "layout_tuning/TSettingsForm.h"

#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTabWidget>

// Hints and F1 of the parameters dialog and of the corrector.
class TestTuningHelp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup()
    {
        // The handler set by a test is a local object of that test and is gone by now, so the
        // shared pointer must not be left on it.
        ApplicationHelp::setKeywordHelp(nullptr);
        ApplicationHelp::setHelpFile({});
    }
    void settingsPagesShowTheirTopicsAndOpenTheirHelp();
    void correctorReadsItsTopicAtEveryShowing();
};

void TestTuningHelp::settingsPagesShowTheirTopicsAndOpenTheirHelp()
{
    HelpFixture help({{"settings_main.htm", "Основные\n"}, {"settings_blanks.htm", "Макеты\n"}});
    TuningFolder folder;
    ScriptedPrompter prompter;
    FakeTuningHost host;
    Report report;
    // Made before the help file is named, as the main window makes it.
    TSettingsForm form(report, prompter, host);
    QCOMPARE(form.HintPanel->toPlainText(), QString());
    // The form already exists with an empty hint, so the texts below appear only if it looks up
    // the help file later than its construction.
    ApplicationHelp::setHelpFile(help.helpFile);
    form.PageControl1->setCurrentWidget(form.TabSheet1);
    QCOMPARE(form.HintPanel->toPlainText().trimmed(), QString("Основные"));
    form.PageControl1->setCurrentWidget(form.TabSheet2);
    QCOMPARE(form.HintPanel->toPlainText().trimmed(), QString("Макеты"));

    KeywordHelp keywordHelp(prompter);
    ApplicationHelp::setKeywordHelp(&keywordHelp);
    // Hints are .htm topics but F1 opens .html pages, so the installed help file replaces the
    // small fixture for this part.
    ApplicationHelp::setHelpFile(GRADIX_BIN_DIR "/GradixExpress.qch");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (QWidget *page : {form.TabSheet1, form.TabSheet2}) {
        form.PageControl1->setCurrentWidget(page);
        // The key goes to the dialog and not to a control on the page, so the current tab alone
        // decides which help page is expected.
        QTest::keyClick(&form, Qt::Key_F1);
        QVERIFY(keywordHelp.window());
        const QString expected = page == form.TabSheet1 ? "/settings_main.html" : "/settings_blanks.html";
        QVERIFY2(keywordHelp.window()->currentPage().path().endsWith(expected),
                 qPrintable(keywordHelp.window()->currentPage().toString()));
    }
    // The dialog may name a missing layout; nothing may be said about the help.
    QVERIFY2(!prompter.messages().join('\n').contains("Справк"), qPrintable(prompter.messages().join('\n')));
}

void TestTuningHelp::correctorReadsItsTopicAtEveryShowing()
{
    // Both files hold the same topic with different text, so the panel shows which file was read.
    HelpFixture first({{"korrector.htm", "Первый текст\n"}});
    HelpFixture second({{"korrector.htm", "Второй текст\n"}});
    TuningFolder folder;
    ScriptedPrompter prompter;
    FakeTuningHost host;
    TKorrectorForm form(prompter, host);
    form.setFonts({"Arial"});

    ApplicationHelp::setHelpFile(first.helpFile);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.HintPanel->toPlainText().trimmed(), QString("Первый текст"));
    form.hide();

    ApplicationHelp::setHelpFile(second.helpFile);
    // The file was changed while the form was hidden. show() delivers the show event before it
    // returns, so the panel can be read without a wait.
    form.show();
    QCOMPARE(form.HintPanel->toPlainText().trimmed(), QString("Второй текст"));
    form.hide();

    // With no file to read, the panel must become empty and not keep the text of the earlier
    // showing.
    ApplicationHelp::setHelpFile(first.dir.filePath("missing.qch"));
    form.show();
    QCOMPARE(form.HintPanel->toPlainText(), QString());
}

QTEST_MAIN(TestTuningHelp)
#include "test_tuning_help.moc"
