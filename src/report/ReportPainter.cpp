#include "report/ReportPainter.h"

#include "report/PreparedDocument.h"
#include "report/ReportUnits.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

namespace {

// Drawing happens in hundredths of a millimetre: fonts then have hundreds of
// logical pixels to the em, so nothing is rounded to whole pixels at small sizes.
constexpr double unitsPerMm = 100;

QPointF scaled(const QPointF &p)
{
    return p * unitsPerMm;
}

QRectF scaled(const QRectF &r)
{
    return QRectF(r.topLeft() * unitsPerMm, r.size() * unitsPerMm);
}

QFont fontFor(const PreparedText &text, const QPaintDevice *device)
{
    QFont f(text.family);
    f.setBold(text.font.bold);
    f.setItalic(text.font.italic);
    f.setUnderline(text.font.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    f.setKerning(false);        // as measured (FontResolver)
    // Qt turns points into logical pixels at the device's dpi; choose the point
    // size that gives exactly the em the layout asks for in our logical units.
    const double emUnits = ReportUnits::pointsToMm(text.font.pointSize) * unitsPerMm;
    f.setPointSizeF(emUnits * 72.0 / device->logicalDpiY());
    return f;
}

} // namespace

void ReportPainter::paint(QPainter &painter, const PreparedPage &page, double dotsPerMm, bool previewItems)
{
    painter.save();
    painter.scale(dotsPerMm / unitsPerMm, dotsPerMm / unitsPerMm);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::black);
    const PreparedText *lastText = nullptr;     // neighbouring memos mostly share a font
    for (const PreparedItem &item : page.items) {
        if (const auto *t = std::get_if<PreparedText>(&item)) {
            if (!lastText || lastText->font != t->font || lastText->family != t->family)
                painter.setFont(fontFor(*t, painter.device()));
            lastText = t;
            // Qt would draw a size of 0 at its default size; it was measured as nothing.
            if (!(t->font.pointSize > 0))
                continue;
            for (const PreparedTextLine &line : t->lines)
                painter.drawText(scaled(line.baselineMm), line.text);
        } else if (const auto *l = std::get_if<PreparedLine>(&item)) {
            QPen pen(Qt::black, l->widthMm * unitsPerMm, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
            painter.setPen(pen);
            painter.drawLine(scaled(l->fromMm), scaled(l->toMm));
            painter.setPen(Qt::black);
        } else if (const auto *i = std::get_if<PreparedImage>(&item)) {
            if (!i->previewOnly || previewItems)
                painter.drawImage(scaled(i->rectMm), i->image);
        } else if (const auto *b = std::get_if<PreparedBarcode>(&item)) {
            QPainterPath path;
            path.setFillRule(Qt::WindingFill);
            for (const QRectF &r : b->darkMm)
                path.addRect(scaled(r));
            painter.fillPath(path, Qt::black);
        }
    }
    painter.restore();
}
