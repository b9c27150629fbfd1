// Builds the user's manual (PDF) from its HTML source: a title page, a table of
// contents with page numbers, the chapters with their pictures, numbered pages.
//
//   gradix_manual <manual.html> <manual.pdf>
//
// Runs at build time under the offscreen platform; needs no network and no printer.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QAbstractTextDocumentLayout>

#include <cstdio>

namespace {

// One line of the table of contents. numberHeadings() fills these in document order.
struct Heading {
    int level;
    // Name of the anchor put into the heading; the page number is later looked up by it.
    QString anchor;
    // Inner HTML of the heading with its number in front, so it may hold tags and goes into the
    // table unescaped.
    QString title;
};

// Gives an empty string both for a file that cannot be opened and for an empty one; main() treats
// the two alike.
QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The chapters (h1) and sections (h2) of the body, each given an anchor.
QList<Heading> numberHeadings(QString &body)
{
    QList<Heading> headings;
    // The \1 makes the closing tag match the opening level, and the lazy group stops at the first
    // such tag. Only headings without attributes are found.
    static const QRegularExpression heading(QStringLiteral("<h([12])>(.*?)</h\\1>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    // The result is built apart from body, because the match positions refer to the unchanged
    // text.
    QString out;
    qsizetype from = 0;
    int chapter = 0, section = 0;
    for (auto it = heading.globalMatch(body); it.hasNext();) {
        const auto m = it.next();
        const int level = m.captured(1).toInt();
        QString number;
        if (level == 1) {
            ++chapter;
            // Sections count anew in each chapter: after 1.3 a new chapter is 2 and its first
            // section 2.1.
            section = 0;
            number = QString::number(chapter) + QStringLiteral(". ");
        } else {
            ++section;
            number = QStringLiteral("%1.%2. ").arg(chapter).arg(section);
        }
        const QString anchor = QStringLiteral("h%1").arg(headings.size());
        const QString title = number + m.captured(2);
        headings.append({level, anchor, title});
        out += body.mid(from, m.capturedStart() - from);
        const QString style = level == 1 ? QStringLiteral(" style=\"page-break-before: always\"") : QString();
        // The last three values go in by one call, so a percent sign with a digit in a title is
        // not taken for a place to fill.
        out += QStringLiteral("<h%1%2><a name=\"%3\">%4</a></h%1>").arg(level).arg(style, anchor, title);
        from = m.capturedEnd();
    }
    out += body.mid(from);
    body = out;
    return headings;
}

// On the first pass pages is empty and each row gets "00", which takes about the room of a real
// number. The table should then fill as many pages on both passes, so the chapters after it do not
// move.
QString contentsTable(const QList<Heading> &headings, const QHash<QString, int> &pages)
{
    QString html = QStringLiteral("<h1>Содержание</h1><table width=\"100%\" cellpadding=\"3\">");
    for (const Heading &h : headings) {
        const QString indent = h.level == 1 ? QString() : QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;");
        const QString title = h.level == 1 ? QStringLiteral("<b>%1</b>").arg(h.title) : h.title;
        html += QStringLiteral("<tr><td>%1%2</td><td align=\"right\" width=\"10%\">%3</td></tr>")
                    .arg(indent, title, pages.contains(h.anchor) ? QString::number(pages.value(h.anchor)) : QStringLiteral("00"));
    }
    return html + QStringLiteral("</table>");
}

// Pictures are shown at their screen size, never wider than the text.
void addPictures(QTextDocument &doc, QString &body, const QString &folder, int resolution, qreal textWidth)
{
    static const QRegularExpression img(QStringLiteral("<img src=\"([^\"]+)\"([^>]*)>"));
    QString out;
    qsizetype from = 0;
    for (auto it = img.globalMatch(body); it.hasNext();) {
        const auto m = it.next();
        const QString src = m.captured(1);
        const QImage image(QDir(folder).filePath(src));
        out += body.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        // A missing picture does not stop the build: from is already past the tag, so the tag is
        // dropped and the text goes on.
        if (image.isNull()) {
            std::fprintf(stderr, "manual: picture %s is missing\n", qPrintable(src));
            continue;
        }
        // Stored under the same address as in the tag, so the layout finds the image without
        // looking for a file.
        doc.addResource(QTextDocument::ImageResource, QUrl(src), image);
        // Lengths in the HTML are screen pixels; the layout scales them to the writer's resolution.
        const qreal scale = resolution / 96.0;
        // At 300 dpi the scale is 3.125. The text is about 2067 dots wide, so the limit is about
        // 648: a picture of 1000 by 500 becomes 648 by 324, and a smaller one keeps its size.
        const qreal width = qMin<qreal>(image.width(), textWidth * 0.98 / scale);
        const qreal height = image.height() * width / image.width();
        out += QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\"%4>")
                   .arg(src).arg(int(width)).arg(int(height)).arg(m.captured(2));
    }
    out += body.mid(from);
    body = out;
}

} // namespace

int main(int argc, char *argv[])
{
    // Fonts and text layout need a QGuiApplication. It also takes Qt's own options out of argc, so
    // the count below sees only the two paths.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: gradix_manual <manual.html> <manual.pdf>\n");
        return 2;
    }
    const QString sourcePath = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);
    const QString source = readText(sourcePath);
    if (source.isEmpty()) {
        std::fprintf(stderr, "manual: cannot read %s\n", argv[1]);
        return 1;
    }
    // The four parts must come in this order. The contents mark divides the title page from the
    // chapters, and the table is put between them.
    static const QRegularExpression part(QStringLiteral("<title>(.*?)</title>.*<style>(.*?)</style>.*<body>(.*?)"
                                                        "<!-- contents -->(.*)</body>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const auto m = part.match(source);
    if (!m.hasMatch()) {
        std::fprintf(stderr, "manual: the source lacks its title, style, title page or contents mark\n");
        return 1;
    }
    const QString title = m.captured(1), style = m.captured(2), titlePage = m.captured(3);
    QString body = m.captured(4);

    QDir().mkpath(QFileInfo(target).absolutePath());
    // QSaveFile writes to a temporary file until commit(), so a run that fails leaves an existing
    // manual as it was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "manual: cannot write %s\n", argv[2]);
        return 1;
    }
    const int resolution = 300;
    QPdfWriter writer(&out);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Градикс"));
    writer.setResolution(resolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 15, 15, 15), QPageLayout::Millimeter));
    const QRect page = writer.pageLayout().paintRectPixels(resolution);
    const int footer = resolution / 3;   // a third of an inch below the text for the page number
    const QSizeF textPage(page.width(), page.height() - footer);

    QTextDocument doc;
    // Makes the layout measure text in the writer's 300 dpi and not in screen units; page size and
    // block positions below are in the same units.
    doc.documentLayout()->setPaintDevice(&writer);
    doc.setPageSize(textPage);
    // The writer's page layout already provides the margins.
    doc.setDocumentMargin(0);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
    // The style sheet applies only to HTML set after it, so it must come before setHtml().
    doc.setDefaultStyleSheet(style);

    const QList<Heading> headings = numberHeadings(body);
    addPictures(doc, body, QFileInfo(sourcePath).absolutePath(), resolution, textPage.width());

    // Twice: the first pass finds the pages of the headings, the second prints them.
    QHash<QString, int> pages;
    for (int pass = 0; pass < 2; ++pass) {
        doc.setHtml(QStringLiteral("<html><body>") + titlePage
                    + QStringLiteral("<div style=\"page-break-before: always\">") + contentsTable(headings, pages)
                    + QStringLiteral("</div>") + body + QStringLiteral("</body></html>"));
        // The anchors sit in the character formats of the text pieces, so all blocks are walked.
        // The second pass records the pages again, but its table was already built from the first.
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            const qreal top = doc.documentLayout()->blockBoundingRect(block).top();
            for (auto it = block.begin(); !it.atEnd(); ++it)
                for (const QString &name : it.fragment().charFormat().anchorNames())
                    pages.insert(name, int(top / textPage.height()) + 1);
        }
    }

    QPainter painter(&writer);
    QFont footerFont = font;
    footerFont.setPointSizeF(8);
    const int pageCount = doc.pageCount();
    for (int i = 0; i < pageCount; ++i) {
        // The painter has already begun the first page; a call for it would leave a blank sheet in
        // front.
        if (i > 0)
            writer.newPage();
        painter.save();
        // The document is one tall strip: page i is moved up to the origin, and the clip below is
        // given in the document's coordinates.
        painter.translate(0, -i * textPage.height());
        const QRectF visible(0, i * textPage.height(), textPage.width(), textPage.height());
        painter.setClipRect(visible);
        QAbstractTextDocumentLayout::PaintContext context;
        // Lines that start on the next page are left to it, so no text is drawn twice.
        context.clip = visible.adjusted(0, 0, 0, -1);
        doc.documentLayout()->draw(&painter, context);
        // Drops the shift and the clip; the footer lies below the text area and would otherwise be
        // cut off.
        painter.restore();
        // The title page carries no number but is counted, so the printed numbers agree with the
        // table of contents.
        if (i > 0) {
            painter.setFont(footerFont);
            painter.drawText(QRectF(0, textPage.height(), textPage.width(), footer), Qt::AlignHCenter | Qt::AlignBottom,
                             QString::number(i + 1));
        }
    }
    // The painter must finish the PDF before the file is committed. If end() fails, commit() is
    // not called and the target is not replaced.
    if (!painter.end() || !out.commit()) {
        std::fprintf(stderr, "manual: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
