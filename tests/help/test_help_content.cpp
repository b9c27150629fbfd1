/*
 * Checks the built help file against the program's own lists of hint topics and F1 keywords, so
 * that a topic or page dropped from the help fails under its own name. The two data-driven tests
 * take their rows from HelpKeywords: one reads hint text through ReadHelpTopic, the other opens a
 * HelpWindow at each keyword. The other tests follow the links between the HTML pages with a help
 * engine and click an entry of the contents tree. If the help file is missing, initTestCase fails
 * and none of them runs.
 */
#include "help/HelpBrowser.h"
#include "help/HelpCollection.h"
#include "help/HelpKeywords.h"
#include "help/HelpWindow.h"
#include "help/ReadHelpTopic.h"

#include <QHelpEngineCore>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

namespace {
// The contents entry titled `title`, looked for in the whole tree.
QModelIndex findTopic(const QTreeView &view, const QString &title)
{
    const QModelIndexList found = view.model()->match(view.model()->index(0, 0), Qt::DisplayRole, title, 1,
                                                      Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.first();
}
} // namespace

// The help file the build installs beside the program.
class TestHelpContent : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyHintTopicHasText_data();
    void everyHintTopicHasText();
    void everyKeywordOpensItsPage_data();
    void everyKeywordOpensItsPage();
    void pagesLinkOnlyToFilesOfTheHelp();
    void oneClickInTheContentsOpensTheTopic();

private:
    const QString m_helpFile = QStringLiteral(GRADIX_BIN_DIR "/GradixExpress.qch");
};

void TestHelpContent::initTestCase()
{
    // Sends the QStandardPaths locations to test folders, so that files kept there do not mix with
    // the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(QFile::exists(m_helpFile));
}

void TestHelpContent::everyHintTopicHasText_data()
{
    QTest::addColumn<QString>("topic");
    for (const QString &topic : HelpKeywords::hintTopics())
        QTest::newRow(qPrintable(topic)) << topic;
}

void TestHelpContent::everyHintTopicHasText()
{
    QFETCH(QString, topic);
    const QString text = ReadHelpTopic(m_helpFile, topic);
    QVERIFY(!text.trimmed().isEmpty());
    // The card editor joins its two topics with "|"; a bar inside one would shift the split.
    QVERIFY(!text.contains(QLatin1Char('|')));
    // Hints are shown as they are: no markup.
    QVERIFY(!text.contains(QLatin1Char('<')));
    // The panels are two lines high: a longer hint would be cut off.
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The text ends in CR LF, so "A\r\nB\r\n" would split into A, B and an empty tail;
    // SkipEmptyParts drops the tail and the count is two, not three.
    QVERIFY(lines.size() <= 2);
    for (const QString &line : lines)
        QVERIFY2(line.size() <= 100, qPrintable(line));
}

void TestHelpContent::everyKeywordOpensItsPage_data()
{
    QTest::addColumn<QString>("keyword");
    for (const QString &keyword : HelpKeywords::f1Keywords())
        QTest::newRow(qPrintable(keyword)) << keyword;
}

void TestHelpContent::everyKeywordOpensItsPage()
{
    QFETCH(QString, keyword);
    HelpWindow window(m_helpFile);
    QVERIFY(window.isInstalled());
    QVERIFY(window.showKeyword(keyword));
    // The window must land on the very page its index gives for the keyword; the title and the
    // text length then tell a written page from an empty one.
    QCOMPARE(window.currentPage(), window.keywordPage(keyword));
    QVERIFY(window.currentPage().path().endsWith(".html"));
    QVERIFY(!window.browser()->documentTitle().isEmpty());
    QVERIFY(window.browser()->toPlainText().size() > 100);
}

void TestHelpContent::oneClickInTheContentsOpensTheTopic()
{
    HelpWindow window(m_helpFile);
    QVERIFY(window.showKeyword(HelpKeywords::MainFormKeyword));
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *contents = qobject_cast<QTreeView *>(window.sideTabs()->widget(0));
    QVERIFY(contents);
    QModelIndex topic;
    // The entry may not be in the tree yet, so the search is repeated until the index is valid or
    // the macro's time runs out.
    QTRY_VERIFY((topic = findTopic(*contents, QStringLiteral("Корректор"))).isValid());
    // Expands the parents of the entry and brings it into view; without this visualRect() can be
    // empty and the click would miss.
    contents->scrollTo(topic);
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, contents->visualRect(topic).center());
    QVERIFY(window.currentPage().path().endsWith("/korrector.html"));
    QCOMPARE(window.browser()->documentTitle(), QString("Корректор"));
}

void TestHelpContent::pagesLinkOnlyToFilesOfTheHelp()
{
    QHelpEngineCore engine(HelpCollection::collectionFileFor(m_helpFile));
    QVERIFY(HelpCollection::attach(engine, m_helpFile));
    const QString ns = QHelpEngineCore::namespaceName(m_helpFile);
    const QList<QUrl> pages = engine.files(ns, QString(), QStringLiteral("html"));
    // An empty list would let the loop below pass without checking a single link.
    QVERIFY(pages.size() > 10);
    // Captures up to the quote or "#": href="a.html#b" gives a.html, while href="#b", a link
    // within the page, does not match at all.
    static const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"#]+)"));
    for (const QUrl &page : pages) {
        const QString html = QString::fromUtf8(engine.fileData(page));
        for (auto match = link.globalMatch(html); match.hasNext();) {
            // Relative links count from the page's own address. A web address has no data in the
            // engine, so it fails here too.
            const QUrl target = page.resolved(QUrl(match.next().captured(1)));
            QVERIFY2(!engine.fileData(target).isEmpty(),
                     qPrintable(page.toString() + " -> " + target.toString()));
        }
    }
}

QTEST_MAIN(TestHelpContent)
#include "test_help_content.moc"
