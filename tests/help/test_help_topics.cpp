/*
 * Tests the way from a keyword to the hint text on the screen, mostly on a small help file built
 * for the run. HelpKeywords turns a keyword into topic names, ReadHelpTopic fetches a topic with
 * CR LF line ends, and CardEditorHints joins a card topic and a template topic with a bar and
 * later picks one of the two. The last tests cover absence: F1 without a help file or without the
 * page, and a manual that is not installed. The tests share one HelpFixture, made in initTestCase.
 */
#include "HelpFixture.h"

#include "core/InstallFolder.h"
#include "core/ScriptedPrompter.h"
#include "help/CardEditorHints.h"
#include "help/HelpKeywords.h"
#include "help/KeywordHelp.h"
#include "help/ManualLauncher.h"
#include "help/ReadHelpTopic.h"

#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestHelpTopics : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readsTopicLinesWithCrLf_data();
    void readsTopicLinesWithCrLf();
    void unavailableTopicGivesEmptyText_data();
    void unavailableTopicGivesEmptyText();
    void readingLeavesNoFolderBehind();
    void cardEditorHintShowsCardOrTemplatePart();
    void optionalDisciplinesPageWithoutTopicsHasEmptyHint();
    void hintSplitsAtFirstBar_data();
    void hintSplitsAtFirstBar();
    void topicNames_data();
    void topicNames();
    void f1WithoutHelpFileSaysHelpIsNotInstalled();
    void manualOpensOnlyWhenPresent();

private:
    // Held by pointer because it is made only in initTestCase, once test mode is on; it then lives
    // as long as the test object.
    std::unique_ptr<HelpFixture> m_help;
};

void TestHelpTopics::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // general.htm and general_1.htm are the card and template topics of one keyword, "general".
    // The pages before them each cover one case of line ends or text.
    m_help = std::make_unique<HelpFixture>(QMap<QString, QByteArray>{
        {"lf.htm", "A\nB\n"},
        {"crlf.htm", "A\r\nB\r\n"},
        {"unended.htm", "A\nB"},
        {"blank.htm", "A\n\nB\n"},
        {"russian.htm", "Карточка выпускника\n"},
        {"general.htm", "Карточка\n"},
        {"general_1.htm", "Шаблон\n"},
    });
    QVERIFY(QFile::exists(m_help->helpFile));
}

// Whatever the line ends in the help file, each line comes back with exactly one CR LF:
// "A\r\nB\r\n" is not doubled, and "A\nB" gains an ending after B.
void TestHelpTopics::readsTopicLinesWithCrLf_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("text");
    QTest::newRow("two lines") << "lf.htm" << "A\r\nB\r\n";
    QTest::newRow("lines already ending in CR LF") << "crlf.htm" << "A\r\nB\r\n";
    QTest::newRow("last line without a line break") << "unended.htm" << "A\r\nB\r\n";
    QTest::newRow("empty line kept") << "blank.htm" << "A\r\n\r\nB\r\n";
    QTest::newRow("Russian text") << "russian.htm" << "Карточка выпускника\r\n";
}

void TestHelpTopics::readsTopicLinesWithCrLf()
{
    QFETCH(QString, topic);
    QFETCH(QString, text);
    QCOMPARE(ReadHelpTopic(m_help->helpFile, topic), text);
}

void TestHelpTopics::unavailableTopicGivesEmptyText_data()
{
    QTest::addColumn<QString>("helpFile");
    QTest::addColumn<QString>("topic");
    QTest::newRow("topic not in the help file") << m_help->helpFile << "korrector.htm";
    // lf.htm can be read under its plain name, so the empty answer here comes from the path and
    // not from a missing page.
    QTest::newRow("topic outside the root") << m_help->helpFile << "../help/lf.htm";
    QTest::newRow("missing help file") << m_help->dir.filePath("none.qch") << "lf.htm";
    QTest::newRow("not a help file") << m_help->dir.filePath("lf.htm") << "lf.htm";
    QTest::newRow("no help file named") << QString() << "lf.htm";
}

void TestHelpTopics::unavailableTopicGivesEmptyText()
{
    QFETCH(QString, helpFile);
    QFETCH(QString, topic);
    // QString compares null and empty as equal, so either passes; callers cannot learn from the
    // text why a topic is unavailable.
    QCOMPARE(ReadHelpTopic(helpFile, topic), QString());
}

void TestHelpTopics::readingLeavesNoFolderBehind()
{
    // A temporary folder of its own: other tests running at the same time use the shared one.
    QTemporaryDir ownTemp;
    QVERIFY(ownTemp.isValid());
    // An unset variable gives a null array and one set to nothing gives an empty array; the guard
    // below needs the difference to restore the earlier state.
    const QByteArray sharedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(ownTemp.path()));
    // Runs on every way out, including the early return of a failed check, so later tests do not
    // inherit a deleted folder. Being declared after ownTemp, it acts before that folder is
    // removed.
    const auto restoreTemp = qScopeGuard([&] {
        if (sharedTemp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", sharedTemp);
    });
    // Makes sure the new TMPDIR has taken effect; otherwise the lists before and after would watch
    // the wrong folder.
    QCOMPARE(QDir::tempPath(), ownTemp.path());
    const QString current = QDir::currentPath();
    const QStringList tempBefore = QDir::temp().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QCOMPARE(ReadHelpTopic(m_help->helpFile, "lf.htm"), QString("A\r\nB\r\n"));
    // A failing read is tried too, since it leaves the reader by another path and must also clean
    // up and keep the current folder.
    QCOMPARE(ReadHelpTopic(m_help->helpFile, "missing.htm"), QString());
    QCOMPARE(QDir::currentPath(), current);
    QCOMPARE(QDir::temp().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), tempBefore);
}

void TestHelpTopics::cardEditorHintShowsCardOrTemplatePart()
{
    const QString hint = CardEditorHints::pageHint(m_help->helpFile, "general");
    // Each topic keeps its own final CR LF, so the bar comes right after a line break and both
    // parts can be shown unchanged.
    QCOMPARE(hint, QString("Карточка\r\n|Шаблон\r\n"));
    QCOMPARE(CardEditorHints::shownPart(hint, false), QString("Карточка\r\n"));
    QCOMPARE(CardEditorHints::shownPart(hint, true), QString("Шаблон\r\n"));
}

void TestHelpTopics::optionalDisciplinesPageWithoutTopicsHasEmptyHint()
{
    // Only the two shown parts are checked, so the joined hint may or may not contain a bar when
    // the page has no keyword.
    const QString hint = CardEditorHints::pageHint(m_help->helpFile, QString());
    QCOMPARE(CardEditorHints::shownPart(hint, false), QString());
    QCOMPARE(CardEditorHints::shownPart(hint, true), QString());
}

// Text without a bar belongs wholly to the card, so "a" and "a|" give the same two parts. After
// the first bar, further bars are ordinary text of the template part.
void TestHelpTopics::hintSplitsAtFirstBar_data()
{
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("templ");
    QTest::newRow("both parts") << "a|b" << "a" << "b";
    QTest::newRow("bar inside the template part") << "a|b|c" << "a" << "b|c";
    QTest::newRow("card part only") << "a|" << "a" << "";
    QTest::newRow("no bar") << "a" << "a" << "";
    QTest::newRow("empty") << "" << "" << "";
}

void TestHelpTopics::hintSplitsAtFirstBar()
{
    QFETCH(QString, hint);
    QFETCH(QString, card);
    QFETCH(QString, templ);
    QCOMPARE(CardEditorHints::shownPart(hint, false), card);
    QCOMPARE(CardEditorHints::shownPart(hint, true), templ);
}

// A topic name gains ".htm" unless the keyword already ends in .htm or .html. The template name
// gains "_1.htm" in either case, so "index.html" becomes "index.html_1.htm".
void TestHelpTopics::topicNames_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("templateTopic");
    QTest::newRow("keyword") << "kurs" << "kurs.htm" << "kurs_1.htm";
    QTest::newRow("page without keyword") << "" << ".htm" << "_1.htm";
    QTest::newRow("ends in .htm") << "mainform.htm" << "mainform.htm" << "mainform.htm_1.htm";
    QTest::newRow("ends in .html") << "index.html" << "index.html" << "index.html_1.htm";
}

void TestHelpTopics::topicNames()
{
    QFETCH(QString, keyword);
    QFETCH(QString, topic);
    QFETCH(QString, templateTopic);
    QCOMPARE(HelpKeywords::topicName(keyword), topic);
    QCOMPARE(HelpKeywords::templateTopicName(keyword), templateTopic);
}

void TestHelpTopics::f1WithoutHelpFileSaysHelpIsNotInstalled()
{
    ScriptedPrompter prompter;
    KeywordHelp help(prompter);
    // No help file lies at this path. The call must return false, give exactly one message and
    // leave the help window unmade.
    help.setHelpFile(m_help->dir.filePath("GradixExpress.qch"));
    QVERIFY(!help.showKeyword("kurs"));
    QCOMPARE(prompter.messages().size(), 1);
    QVERIFY2(prompter.messages().first().startsWith("Справка не установлена"), qPrintable(prompter.messages().first()));
    QVERIFY(!help.window());

    // A help file without the keyword in its index names the missing page.
    help.setHelpFile(m_help->helpFile);
    // The context is first turned into its keyword, which the message then quotes. The prompter
    // keeps earlier messages, so this second failure makes two in all.
    QVERIFY(!help.showContext(HelpKeywords::CardEditorContext));
    QCOMPARE(prompter.messages().size(), 2);
    QVERIFY(prompter.messages().last().contains("«students»"));
}

void TestHelpTopics::manualOpensOnlyWhenPresent()
{
    QTemporaryDir install;
    InstallFolder::setPath(install.path());
    QList<QUrl> opened;
    // Takes the place of the call that opens an address: it notes the URL and reports success, so
    // no viewer starts during the test.
    const auto opener = [&opened](const QUrl &url) { opened << url; return true; };

    QVERIFY(!ManualLauncher::open(opener));
    QVERIFY(opened.isEmpty());

    QDir(install.path()).mkpath("help");
    QFile manual(install.filePath("help/manual.pdf"));
    // An empty file is enough, because the launcher is tested on the presence of the manual and
    // not on its content.
    QVERIFY(manual.open(QIODevice::WriteOnly));
    manual.close();
    QVERIFY(ManualLauncher::open(opener));
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(install.filePath("help/manual.pdf"))});
    // The path is shared by the whole process and would otherwise go on naming a temporary folder
    // that is deleted on return.
    InstallFolder::setPath({});
}

QTEST_MAIN(TestHelpTopics)
#include "test_help_topics.moc"
