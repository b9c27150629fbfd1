/*
 * Empties a prepared document and lists it as plain text. Each page gives a heading followed by
 * its items, indented and in stored order; warnings and font substitutions close the listing.
 * Lengths pass through the small helpers below, which fix them at two decimals so that listings
 * can be compared as text.
 */
#include "report/PreparedDocument.h"

#include <QTextStream>

namespace {

QString mm(double v)
{
    QString s = QString::number(v, 'f', 2);
    // A value such as -0.004 rounds to "-0.00"; dropping the sign keeps rounding noise around zero
    // from making two listings differ.
    return s == QLatin1String("-0.00") ? QStringLiteral("0.00") : s;
}

QString point(const QPointF &p)
{
    return mm(p.x()) + QLatin1Char(',') + mm(p.y());
}

// Position, then size: a box at 10, 20 that is 50 wide and 5 high reads "10.00,20.00 50.00x5.00".
QString rect(const QRectF &r)
{
    return point(r.topLeft()) + QLatin1Char(' ') + mm(r.width()) + QLatin1Char('x') + mm(r.height());
}

} // namespace

void PreparedDocument::clear()
{
    pages.clear();
    warnings.clear();
    fontSubstitutions.clear();
}

QString PreparedDocument::dump() const
{
    QString out;
    QTextStream s(&out);
    for (int i = 0; i < pages.size(); ++i) {
        const PreparedPage &page = pages[i];
        s << "page " << i + 1 << ' ' << mm(page.sizeMm.width()) << 'x' << mm(page.sizeMm.height()) << '\n';
        for (const PreparedItem &item : page.items) {
            // The chain tests each alternative of PreparedItem in turn. A new alternative needs a
            // branch here, since without one it would be left out of the listing with no compile
            // error.
            if (const auto *t = std::get_if<PreparedText>(&item)) {
                s << "  text " << rect(t->boxMm) << ' ' << t->family << ' ' << t->font.pointSize;
                if (t->font.bold)
                    s << " bold";
                if (t->font.italic)
                    s << " italic";
                if (t->font.underline)
                    s << " underline";
                s << '\n';
                for (const PreparedTextLine &l : t->lines)
                    s << "    " << point(l.baselineMm) << " \"" << l.text << "\"\n";
            } else if (const auto *l = std::get_if<PreparedLine>(&item)) {
                s << "  line " << point(l->fromMm) << " - " << point(l->toMm) << " width " << mm(l->widthMm) << '\n';
            } else if (const auto *img = std::get_if<PreparedImage>(&item)) {
                s << "  image " << rect(img->rectMm) << ' ' << img->image.width() << 'x' << img->image.height()
                  << (img->previewOnly ? " preview-only" : "") << '\n';
            } else if (const auto *b = std::get_if<PreparedBarcode>(&item)) {
                // A copy, because replace() changes the string in place and the item is const.
                // Escaped line breaks keep a code's text on one line of the listing.
                QString text = b->text;
                s << "  qr " << rect(b->rectMm) << " module " << QString::number(b->moduleMm, 'f', 3) << " \""
                  << text.replace(QLatin1Char('\n'), QStringLiteral("\\n")) << "\"\n";
            }
        }
    }
    for (const QString &w : warnings)
        s << "warning: " << w << '\n';
    for (const QString &f : fontSubstitutions)
        s << "font: " << f << '\n';
    return out;
}
