/*
 * Checks the built PDF manual from outside, by running pdfinfo, pdftotext and pdfimages and
 * reading what they print. The contents page is parsed into entries of title, page and chapter
 * flag. One test then looks for each title on the page it names, and the other looks for images on
 * the pages of the chapters.
 */
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// The user's manual the build puts beside the program.
class TestManual : public QObject
{
    Q_OBJECT
private slots:
    void contentsNameThePagesOfTheChapters();
    void everyTaskChapterHasAPicture();

private:
    static QString run(const QString &program, const QStringList &arguments);
    static QString pageText(int page);
    // The page is the number printed in the contents and is passed to the tools as it is, so
    // printed numbers must agree with the PDF's own page count.
    struct Entry {
        QString title;
        int page;
        bool chapter;
    };
    static QList<Entry> contents();
    const QString m_manual = QStringLiteral(GRADIX_BIN_DIR "/help/manual.pdf");
};

// Gives an empty string when the tool does not start, runs longer than 60 seconds or ends with a
// non-zero code.
QString TestManual::run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString TestManual::pageText(int page)
{
    // The final "-" sends the text to standard output. simplified() turns line breaks and runs of
    // spaces into single spaces, so a title wrapped over two lines is still found.
    return run("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page),
                             GRADIX_BIN_DIR "/help/manual.pdf", "-"})
        .simplified();
}

QList<TestManual::Entry> TestManual::contents()
{
    QList<Entry> entries;
    // "2.1. Title 14" gives the title "2.1. Title" and page 14; its third group holds "1.", so it
    // is a section. In "2. Title 12" that group is empty, which marks a chapter.
    static const QRegularExpression line(QStringLiteral("^\\s*((\\d+)\\.(\\d+\\.)?\\s.*?)\\s+(\\d+)$"));
    const QString text = run("pdftotext", {"-layout", "-f", "2", "-l", "2", GRADIX_BIN_DIR "/help/manual.pdf", "-"});
    for (const QString &row : text.split('\n')) {
        const auto m = line.match(row);
        if (m.hasMatch())
            entries.append({m.captured(1).simplified(), m.captured(4).toInt(), m.captured(3).isEmpty()});
    }
    return entries;
}

void TestManual::contentsNameThePagesOfTheChapters()
{
    QVERIFY(run("pdfinfo", {m_manual}).contains("Градикс. Руководство пользователя"));
    QVERIFY(pageText(2).startsWith("Содержание"));
    const QList<Entry> entries = contents();
    QVERIFY(entries.size() >= 8);
    for (const Entry &entry : entries)
        QVERIFY2(pageText(entry.page).contains(entry.title), qPrintable(entry.title));
}

void TestManual::everyTaskChapterHasAPicture()
{
    QSet<int> picturePages;
    // Takes the page number from rows whose third column is "image"; the header and masks such as
    // "smask" do not match.
    static const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+\\d+\\s+image"));
    for (const QString &line : run("pdfimages", {"-list", m_manual}).split('\n'))
        if (const auto m = row.match(line); m.hasMatch())
            picturePages.insert(m.captured(1).toInt());

    QList<Entry> chapters;
    for (const Entry &entry : contents())
        if (entry.chapter)
            chapters << entry;
    // The last chapter is the table of messages.
    for (int i = 0; i + 1 < chapters.size(); ++i) {
        bool pictured = false;
        // The next chapter's first page is included, as a chapter may end on the page where the
        // next begins: starts at 5 and 8 search pages 5 to 8.
        for (int page = chapters[i].page; page <= chapters[i + 1].page; ++page)
            pictured = pictured || picturePages.contains(page);
        QVERIFY2(pictured, qPrintable(chapters[i].title));
    }
}

QTEST_MAIN(TestManual)
#include "test_manual.moc"
