/*
 * Drives a real TStudentsForm through its modes and tabs, then checks either the text of its hint
 * memo or the page that F1 opens in the help window. The help file is static state in
 * ApplicationHelp: each test sets it before building a form, and cleanup() clears it afterwards.
 */
#include "HelpFixture.h"

#include "cards/TStudentsForm.h"
#include "core/ScriptedPrompter.h"
#include "help/ApplicationHelp.h"
#include "help/HelpWindow.h"
#include "help/KeywordHelp.h"

#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

// The card editor's page hints by mode, and F1 on its pages.
class TestCardEditorHelp : public QObject
{
    Q_OBJECT
private slots:
    // Test mode points the QStandardPaths writable locations at separate test directories, away
    // from the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup() { ApplicationHelp::setHelpFile({}); }
    void pageHintFollowsCardOrTemplateMode();
    void installedHelpFillsEveryPageInBothModes();
    void f1OpensThePageOrTheEditorTopic();
};

namespace {
QString shownHint(const TStudentsForm &form)
{
    // Trimming lets the topic "Карточка\n" compare equal to "Карточка", and makes a page of only
    // whitespace count as no hint.
    return form.hintMemo()->toPlainText().trimmed();
}
} // namespace

void TestCardEditorHelp::pageHintFollowsCardOrTemplateMode()
{
    // The same page has two topics: general.htm is expected in Card mode and general_1.htm in
    // Template mode.
    HelpFixture help({{"general.htm", "Карточка\n"}, {"general_1.htm", "Шаблон\n"}});
    ApplicationHelp::setHelpFile(help.helpFile);
    TStudentsForm form;
    form.SetEditorMode(TStudentsForm::Mode::Card, 3);
    form.tabs()->setCurrentWidget(form.tab("StudentTab"));
    QCOMPARE(shownHint(form), QString("Карточка"));
    form.SetEditorMode(TStudentsForm::Mode::Template, 3);
    // The test selects no other tab after changing the mode, so it calls the tab handler itself to
    // refresh the hint.
    form.AllTabChange();
    QCOMPARE(shownHint(form), QString("Шаблон"));

    // No topics ".htm" and "_1.htm" in the help file: the optional disciplines page has no hint.
    form.tabs()->setCurrentWidget(form.tab("FacDiscTab"));
    QCOMPARE(shownHint(form), QString());
    form.SetEditorMode(TStudentsForm::Mode::Card, 3);
    form.AllTabChange();
    QCOMPARE(shownHint(form), QString());
}

void TestCardEditorHelp::installedHelpFillsEveryPageInBothModes()
{
    ApplicationHelp::setHelpFile(GRADIX_BIN_DIR "/GradixExpress.qch");
    TStudentsForm form;
    for (auto mode : {TStudentsForm::Mode::Card, TStudentsForm::Mode::Template}) {
        form.SetEditorMode(mode, 3);
        for (int i = 0; i < form.tabs()->count(); ++i) {
            form.tabs()->setCurrentIndex(i);
            // Selecting the index that is already current emits no change signal, as can happen at
            // index 0, so the handler is called directly.
            form.AllTabChange();
            QVERIFY2(!shownHint(form).isEmpty(), qPrintable(form.tabs()->widget(i)->objectName()));
        }
    }
}

void TestCardEditorHelp::f1OpensThePageOrTheEditorTopic()
{
    ScriptedPrompter prompter;
    KeywordHelp help(prompter);
    ApplicationHelp::setKeywordHelp(&help);
    ApplicationHelp::setHelpFile(GRADIX_BIN_DIR "/GradixExpress.qch");
    TStudentsForm form;
    form.SetEditorMode(TStudentsForm::Mode::Card, 3);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    form.tabs()->setCurrentWidget(form.tab("KursTab"));
    QTest::keyClick(&form, Qt::Key_F1);
    // A failed QVERIFY returns from the test, so the lines below can dereference the window.
    QVERIFY(help.window());
    QVERIFY(help.window()->currentPage().path().endsWith("/kurs.html"));

    // The editor is modal; its help window still takes the mouse.
    QVERIFY(form.isModal());
    QTabBar *sideTabs = help.window()->sideTabs()->tabBar();
    // tabRect() is in the tab bar's own coordinates, as mouseClick() expects; index 1 is the
    // second tab.
    QTest::mouseClick(sideTabs, Qt::LeftButton, {}, sideTabs->tabRect(1).center());
    QCOMPARE(sideTabs->currentIndex(), 1);

    // The optional disciplines page has no keyword: the editor's own topic opens.
    form.tabs()->setCurrentWidget(form.tab("FacDiscTab"));
    QTest::keyClick(&form, Qt::Key_F1);
    QVERIFY(help.window()->currentPage().path().endsWith("/students.html"));
    // Neither key press may have reported a message through the prompter.
    QVERIFY(prompter.messages().isEmpty());
    // The registered pointer refers to a local object, so it is cleared before that object is
    // destroyed.
    ApplicationHelp::setKeywordHelp(nullptr);
}

QTEST_MAIN(TestCardEditorHelp)
#include "test_card_editor_help.moc"
