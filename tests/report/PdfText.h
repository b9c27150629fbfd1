/*
 * Runs `pdftotext` on a file and turns its tagged output into pages, each holding its size and its
 * words with their boxes. `read` does the parsing, and `words` flattens its result into one list.
 */
#pragma once

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>

// The pages and words of a PDF as poppler's `pdftotext -bbox` reads them, in points.
namespace PdfText {

struct Word {
    QString text;
    QRectF box;
    // Counted from 0, so it indexes the list that `read` returns.
    int page;
};

struct Page {
    QSizeF size;
    QList<Word> words;
};

inline QList<Page> read(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // False if the program could not start or ran past 30 seconds; the caller then gets an empty
    // list.
    if (!p.waitForFinished(30000))
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // One pattern matches both tags in document order: groups 1 and 2 belong to a page, 3 to 7 to
    // a word.
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Page> pages;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            pages.append({QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {}});
        } else if (!pages.isEmpty()) {
            pages.last().words.append({m.captured(7),
                                       QRectF(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                                              QPointF(m.captured(5).toDouble(), m.captured(6).toDouble())),
                                       int(pages.size() - 1)});
        }
    }
    return pages;
}

// Every page's words in reading order.
inline QList<Word> words(const QString &path)
{
    QList<Word> all;
    for (const Page &page : read(path))
        all += page.words;
    return all;
}

} // namespace PdfText
