/*
 * Shows one object of the layout on the designer's scene and lets the user resize it by a corner
 * grip. Position and size come in through sync(); painting then branches on the object's kind and
 * reads the remaining properties straight from the object, which must therefore outlive the item.
 * While the grip is dragged only the item's own size changes, and the release hands the result to
 * the scene. The decoded picture and the QR modules are kept together with the source they were
 * made from, and are rebuilt during painting when that source differs.
 */
#include "report/ui/DesignerObjectItem.h"

#include "report/ReportBand.h"
#include "report/ReportBarcode.h"
#include "report/ReportLine.h"
#include "report/ReportMemo.h"
#include "report/ReportPicture.h"
#include "report/ui/DesignerScene.h"
#include "report/ui/LayoutEditor.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QPaintDevice>
#include <QPainter>

// The resize grip in the bottom-right corner, scene units (layout units).
static constexpr double handleSize = 6;

// Bands stay where the layout puts them, so they are selectable but not movable, and they lie one
// Z level below the other objects. Hover events are switched on because the cursor change over the
// grip depends on them.
DesignerObjectItem::DesignerObjectItem(ReportObject *object) : m_object(object)
{
    const bool band = object->kind() == ReportObject::Kind::Band;
    setFlag(ItemIsSelectable);
    setFlag(ItemIsMovable, !band);
    setFlag(ItemSendsGeometryChanges, !band);
    setAcceptHoverEvents(true);
    setZValue(band ? 0 : 1);
}

void DesignerObjectItem::sync(QPointF pos, QSizeF size)
{
    // A band's tag is placed relative to the item's position, so a move alone also changes
    // boundingRect(). The scene has to be told before either value changes, or it keeps looking
    // for the item in its old area.
    if (size != m_size || pos != m_modelPos) {
        prepareGeometryChange();
        m_size = size;
    }
    m_modelPos = pos;
    // Done even when the model's position is unchanged: an item dragged on screen whose move was
    // not taken into the model goes back to its place here.
    setPos(pos);
    setOpacity(m_object->isVisible() ? 1.0 : 0.45);
    update();
}

// A band's name tag hangs left of the sheet, so it never hides the band's contents.
static constexpr double tagWidth = 170;
static constexpr double tagGap = 4;

QRectF DesignerObjectItem::tagRect() const
{
    // Subtracting the item's own x makes the tag independent of where the band starts. A band at x
    // = 40 gets a left edge of -40 - 4 - 170 = -214 in item coordinates, which is -174 in the
    // parent's; a band at x = 0 gets the same -174. A band lower than 14 units gets a tag of its
    // own height.
    return QRectF(-pos().x() - tagGap - tagWidth, 0, tagWidth, std::min(m_size.height(), 14.0));
}

QRectF DesignerObjectItem::boundingRect() const
{
    // Lines have no area; keep something to click and the grip inside.
    const QRectF own = QRectF(QPointF(0, 0), m_size).adjusted(-3, -3, handleSize, handleSize);
    // The tag is painted outside the band's rectangle, so it has to be part of the bounds to be
    // redrawn properly and to react to clicks.
    return m_object->kind() == ReportObject::Kind::Band ? own.united(tagRect()) : own;
}

QRectF DesignerObjectItem::handleRect() const
{
    // The grip is centred on the corner, so half of it sticks out: for an item of 100 x 20 it runs
    // from (97, 17) to (103, 23). The margin in boundingRect() covers the outer half.
    return QRectF(m_size.width() - handleSize / 2, m_size.height() - handleSize / 2, handleSize, handleSize);
}

// Null while the item is in no scene. The cast is unchecked, so these items belong only in a
// DesignerScene.
DesignerScene *DesignerObjectItem::designerScene() const
{
    return static_cast<DesignerScene *>(scene());
}

void DesignerObjectItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // paintMemo() leaves a clip on the painter. Without the save and restore it would cut off the
    // outer half of the grip drawn below.
    painter->save();
    switch (m_object->kind()) {
    case ReportObject::Kind::Band: paintBand(painter); break;
    case ReportObject::Kind::Memo: paintMemo(painter); break;
    case ReportObject::Kind::Line: {
        const auto *line = static_cast<const ReportLine *>(m_object);
        // Very thin lines are drawn at least 0.5 units wide to stay visible. The line runs along
        // the diagonal of the object's rectangle, so zero height gives a horizontal line and zero
        // width a vertical one.
        painter->setPen(QPen(Qt::black, std::max(0.5, line->lineWidth)));
        painter->drawLine(QPointF(0, 0), QPointF(m_size.width(), m_size.height()));
        break;
    }
    case ReportObject::Kind::Picture: paintPicture(painter); break;
    case ReportObject::Kind::Barcode: paintBarcode(painter); break;
    case ReportObject::Kind::Page: break;
    }
    painter->restore();

    if (isSelected()) {
        // A pen of width 0 is cosmetic: it stays one pixel wide at any zoom.
        painter->setPen(QPen(QColor(0, 90, 200), 0, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(QPointF(0, 0), m_size));
        painter->setPen(QPen(QColor(0, 90, 200), 0));
        painter->setBrush(Qt::white);
        painter->drawRect(handleRect());
    }
}

void DesignerObjectItem::paintBand(QPainter *painter)
{
    const auto *band = static_cast<const ReportBand *>(m_object);
    const QRectF r(QPointF(0, 0), m_size);
    painter->fillRect(r, QColor(232, 240, 252, 170));
    painter->setPen(QPen(QColor(120, 150, 200), 0));
    painter->drawLine(r.bottomLeft(), r.bottomRight());

    QString caption = LayoutEditor::bandCaption(band->type()) + QStringLiteral(": ") + band->name();
    if (!band->dataSetName.isEmpty())
        caption += QStringLiteral(" (") + band->dataSetName + QLatin1Char(')');
    const QRectF tag = tagRect();
    painter->fillRect(tag, isSelected() ? QColor(0, 90, 200) : QColor(90, 115, 165));
    QFont f(QStringLiteral("Sans Serif"));
    // Qt turns points into pixels with the device's own resolution, so the size is scaled to
    // cancel it. At 96 dpi this gives 8 points, at 120 dpi 6.4, and both come out about 10.7 units
    // high.
    f.setPointSizeF(8 * 96.0 / painter->device()->logicalDpiY());
    painter->setFont(f);
    painter->setPen(Qt::white);
    // The 6 units taken off are the 3-unit margins on either side in the drawText() below, so a
    // shortened caption just fits between them.
    const QString shown = QFontMetricsF(f, painter->device()).elidedText(caption, Qt::ElideRight, tag.width() - 6);
    painter->drawText(tag.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

void DesignerObjectItem::paintMemo(QPainter *painter)
{
    const auto *memo = static_cast<const ReportMemo *>(m_object);
    const QRectF r(QPointF(0, 0), m_size);

    // The memo's outline helps to place it even when it has no frame of its own.
    painter->setPen(QPen(QColor(170, 170, 170), 0, Qt::DotLine));
    painter->drawRect(r);
    painter->setPen(QPen(Qt::black, std::max(0.5, memo->frameWidth)));
    if (memo->frame & ReportMemo::FrameLeft)
        painter->drawLine(r.topLeft(), r.bottomLeft());
    if (memo->frame & ReportMemo::FrameTop)
        painter->drawLine(r.topLeft(), r.topRight());
    if (memo->frame & ReportMemo::FrameRight)
        painter->drawLine(r.topRight(), r.bottomRight());
    if (memo->frame & ReportMemo::FrameBottom)
        painter->drawLine(r.bottomLeft(), r.bottomRight());

    // Scene units are layout units, 96 to the inch: a font of p points is p * 96 / 72 units high.
    QFont f(memo->font.family);
    // Dividing by the device's resolution keeps that height on any screen: 10 points at 120 dpi
    // become 8, and 8 * 120 / 72 equals 10 * 96 / 72. Sizes below one point are raised to one, as
    // Qt rejects a size of zero or less.
    f.setPointSizeF(std::max(1.0, memo->font.pointSize) * 96.0 / painter->device()->logicalDpiY());
    f.setBold(memo->font.bold);
    f.setItalic(memo->font.italic);
    f.setUnderline(memo->font.underline);
    painter->setFont(f);
    painter->setPen(Qt::black);
    int flags = 0;
    switch (memo->hAlign) {
    case ReportMemo::HAlign::Left: flags |= Qt::AlignLeft; break;
    case ReportMemo::HAlign::Center: flags |= Qt::AlignHCenter; break;
    case ReportMemo::HAlign::Right: flags |= Qt::AlignRight; break;
    }
    switch (memo->vAlign) {
    case ReportMemo::VAlign::Top: flags |= Qt::AlignTop; break;
    case ReportMemo::VAlign::Center: flags |= Qt::AlignVCenter; break;
    case ReportMemo::VAlign::Bottom: flags |= Qt::AlignBottom; break;
    }
    if (memo->wordWrap)
        flags |= Qt::TextWordWrap;
    // Set only after the frame is drawn: its lines are centred on the edge, and the clip would
    // take away their outer half.
    painter->setClipRect(r);
    painter->drawText(r.adjusted(memo->gapX, memo->gapY, -memo->gapX, -memo->gapY), flags, memo->text);
}

void DesignerObjectItem::paintPicture(QPainter *painter)
{
    const auto *picture = static_cast<const ReportPicture *>(m_object);
    // Decoding on each repaint would be slow, so it happens only when the bytes differ. Data that
    // cannot be decoded leaves a null image, and remembering its source keeps it from being tried
    // again; only the outline is drawn then.
    if (m_pictureSource != picture->imageData) {
        m_pictureSource = picture->imageData;
        m_picture = QImage::fromData(m_pictureSource);
    }
    const QRectF r(QPointF(0, 0), m_size);
    if (!m_picture.isNull()) {
        // With the ratio kept, the image is fitted into the rectangle and sits at its top left:
        // 200 x 100 pixels in a 50 x 50 object are drawn 50 x 25.
        QSizeF s = m_picture.size();
        if (picture->keepAspectRatio)
            s.scale(r.size(), Qt::KeepAspectRatio);
        else
            s = r.size();
        painter->drawImage(QRectF(r.topLeft(), s), m_picture);
    }
    painter->setPen(QPen(QColor(170, 170, 170), 0, Qt::DotLine));
    painter->drawRect(r);
}

// The symbol of the layout's own text (expressions unevaluated), so the object looks like
// the code it prints and shows how dense the text makes it.
void DesignerObjectItem::paintBarcode(QPainter *painter)
{
    const auto *barcode = static_cast<const ReportBarcode *>(m_object);
    // Both the level and the text shape the symbol, so both make up the cache key.
    const QString source = QrCode::levelName(barcode->level) + barcode->text;
    if (source != m_barcodeSource) {
        m_barcodeSource = source;
        m_barcodeModules.clear();
        const QrCode code = QrCode::encode(barcode->text.toUtf8(), barcode->level);
        // The quiet zone counts on both sides, so the stored fractions already include the white
        // border. With 21 modules and a zone of 4 the side is 29, and the first module starts at
        // 4/29. Fractions let the object be resized without encoding again. A null code adds
        // nothing, and the empty list selects the crossed square below.
        const int modules = code.size() + 2 * QrCode::quietZone;
        for (int y = 0; !code.isNull() && y < code.size(); ++y)
            for (int x = 0; x < code.size(); ++x)
                if (code.isDark(x, y))
                    m_barcodeModules.append(QRectF(double(x + QrCode::quietZone) / modules,
                                                   double(y + QrCode::quietZone) / modules, 1.0 / modules,
                                                   1.0 / modules));
    }
    const QRectF r(QPointF(0, 0), m_size);
    // The symbol takes the largest square that fits, centred: an object of 100 x 60 gets a side of
    // 60 and starts 20 units from the left.
    const double side = std::min(r.width(), r.height());
    const QRectF square(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
    painter->fillRect(square, Qt::white);
    if (m_barcodeModules.isEmpty()) {
        // Text too long for the level: a crossed square, as preparation will refuse it.
        painter->setPen(QPen(QColor(200, 0, 0), 0));
        painter->drawLine(square.topLeft(), square.bottomRight());
        painter->drawLine(square.topRight(), square.bottomLeft());
    } else {
        for (const QRectF &m : std::as_const(m_barcodeModules))
            painter->fillRect(QRectF(square.left() + m.left() * side, square.top() + m.top() * side,
                                     m.width() * side, m.height() * side), Qt::black);
    }
    painter->setPen(QPen(QColor(170, 170, 170), 0, Qt::DotLine));
    painter->drawRect(r);
}

void DesignerObjectItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // The grip works only on an item already selected, since it is drawn only then. The press is
    // not passed to the base class, which would start moving the item.
    if (event->button() == Qt::LeftButton && isSelected() && handleRect().contains(event->pos())) {
        m_resizing = true;
        event->accept();
        return;
    }
    QGraphicsItem::mousePressEvent(event);
}

void DesignerObjectItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_resizing) {
        QGraphicsItem::mouseMoveEvent(event);
        return;
    }
    // The item's origin is its top-left corner, so the cursor's position in item coordinates is
    // the new size. Dragging past the origin stops at zero: (-5, 30) gives 0 x 30.
    QSizeF s(std::max(0.0, event->pos().x()), std::max(0.0, event->pos().y()));
    // A band changes only in height.
    if (m_object->kind() == ReportObject::Kind::Band)
        s.setWidth(m_size.width());
    prepareGeometryChange();
    m_size = s;
    update();
}

// Ends a resize by passing the final size to the scene, also when the grip was pressed without
// being moved. Other releases go to the base class, which finishes an ordinary drag.
void DesignerObjectItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_resizing) {
        m_resizing = false;
        if (DesignerScene *s = designerScene())
            s->commitResize(this, m_size);
        return;
    }
    QGraphicsItem::mouseReleaseEvent(event);
}

void DesignerObjectItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    setCursor(isSelected() && handleRect().contains(event->pos()) ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
}

QVariant DesignerObjectItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Selection changes the band tag's colour and shows or hides the grip, so the item is
    // repainted.
    if (change == ItemSelectedHasChanged)
        update();
    return QGraphicsItem::itemChange(change, value);
}
