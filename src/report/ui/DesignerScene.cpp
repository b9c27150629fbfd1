/*
 * Shows the layout as graphics items and hands finished mouse drags back to the editor. After a
 * change, sync() compares the object tree with the one remembered at the last rebuild, then either
 * moves the existing items or creates them anew. Positions are read back from the model, so after
 * a drag or a resize the items show what the editor accepted. The map from object to item holds no
 * pages, so a page never appears in the selection.
 */
#include "report/ui/DesignerScene.h"

#include "report/Report.h"
#include "report/ReportPage.h"
#include "report/ReportUnits.h"
#include "report/ui/DesignerObjectItem.h"
#include "report/ui/DesignerPageItem.h"
#include "report/ui/LayoutEditor.h"

#include <QGraphicsSceneMouseEvent>

using ReportUnits::fromMm;
using ReportUnits::toMm;

// Space between pages, layout units.
static const double pageGap = fromMm(10);

DesignerScene::DesignerScene(LayoutEditor &editor, QObject *parent) : QGraphicsScene(parent), m_editor(editor)
{
    setBackgroundBrush(QColor(128, 128, 128));
    connect(&editor, &LayoutEditor::changed, this, &DesignerScene::sync);
    rebuild();
}

// The lookup tables go first and signals are blocked, so that clear() deletes the items without a
// listener asking this half-destroyed scene for its selection.
DesignerScene::~DesignerScene()
{
    m_items.clear();
    m_structure.clear();
    blockSignals(true);
    clear();
}

// Lists the objects level by level within each page, because the list called stack is taken from
// the front. A page with bands A and B holding memos a and b gives page, A, B, a, b. Only pointers
// are compared later, so a reordering counts as a change while a new size or text does not.
QList<const ReportObject *> DesignerScene::structure() const
{
    QList<const ReportObject *> out;
    for (const auto &page : m_editor.report().pages()) {
        out.append(page.get());
        for (ReportObject *o : QList<ReportObject *>{page.get()}) {
            QList<const ReportObject *> stack{o};
            while (!stack.isEmpty()) {
                const ReportObject *cur = stack.takeFirst();
                for (const auto &c : cur->children()) {
                    out.append(c.get());
                    stack.append(c.get());
                }
            }
        }
    }
    return out;
}

void DesignerScene::sync()
{
    if (structure() != m_structure) {
        rebuild();
        return;
    }
    for (DesignerPageItem *p : m_pages)
        p->sync();
    place();
}

void DesignerScene::rebuild()
{
    // Must be read before the tables are cleared, since selectedObjects() works from them. Objects
    // that have left the layout get no new item and drop out in selectObjects().
    const QList<ReportObject *> selected = selectedObjects();
    // Items about to go must not be asked about their selection meanwhile.
    m_items.clear();
    m_structure.clear();
    m_pages.clear();
    {
        QSignalBlocker block(this);
        clear();
    }
    for (const auto &page : m_editor.report().pages()) {
        auto *pageItem = new DesignerPageItem(page.get());
        pageItem->setShowBackground(m_showBackground);
        addItem(pageItem);
        m_pages.append(pageItem);
        QList<std::pair<ReportObject *, QGraphicsItem *>> pending{{page.get(), pageItem}};
        while (!pending.isEmpty()) {
            auto [parent, parentItem] = pending.takeFirst();
            for (const auto &c : parent->children()) {
                auto *item = new DesignerObjectItem(c.get());
                item->setParentItem(parentItem);
                m_items.insert(c.get(), item);
                pending.append({c.get(), item});
            }
        }
    }
    m_structure = structure();
    place();
    selectObjects(selected);
}

void DesignerScene::place()
{
    double y = 0;
    for (DesignerPageItem *pageItem : m_pages) {
        ReportPage *page = pageItem->page();
        pageItem->setPos(0, y);
        const QRectF area = page->areaMm();
        const QPointF origin(fromMm(area.left()), fromMm(area.top()));
        // Bands ignore their own left, top and width here: with an area starting 15 mm down, bands
        // of 10 and 20 mm stand at 15 and 25 mm.
        double bandY = origin.y();
        for (const auto &c : page->children()) {
            DesignerObjectItem *item = m_items.value(c.get());
            if (!item)
                continue;
            if (c->kind() == ReportObject::Kind::Band) {
                item->sync(QPointF(origin.x(), bandY), QSizeF(fromMm(area.width()), c->height()));
                bandY += c->height();
            } else {
                item->sync(origin + c->rect().topLeft(), c->rect().size());
            }
            for (const auto &inner : c->children()) {
                if (DesignerObjectItem *innerItem = m_items.value(inner.get()))
                    innerItem->sync(inner->rect().topLeft(), inner->rect().size());
            }
        }
        y += fromMm(page->sheetSizeMm().height()) + pageGap;
    }
    setSceneRect(itemsBoundingRect().adjusted(-pageGap, -pageGap, pageGap, pageGap));
}

QList<ReportObject *> DesignerScene::selectedObjects() const
{
    QList<ReportObject *> out;
    // In layout order, so commands and the property panel see a stable order.
    for (const ReportObject *o : m_structure) {
        DesignerObjectItem *item = m_items.value(o);
        if (item && item->isSelected())
            out.append(item->object());
    }
    return out;
}

void DesignerScene::selectObjects(const QList<ReportObject *> &objects)
{
    QSignalBlocker block(this);
    clearSelection();
    for (ReportObject *o : objects) {
        if (DesignerObjectItem *item = m_items.value(o))
            item->setSelected(true);
    }
    // Signals were held back so that listeners get one selectionChanged for the whole set; they
    // must be on again before it is emitted.
    block.unblock();
    emit selectionChanged();
}

// A point in the margins still belongs to the page, with coordinates outside the area: 4 mm from
// the left edge of a sheet with a 10 mm margin gives x = -6. When no page is hit, areaPosMm is
// left untouched.
ReportPage *DesignerScene::pageAt(QPointF scenePos, QPointF *areaPosMm) const
{
    for (DesignerPageItem *p : m_pages) {
        const QPointF local = p->mapFromScene(scenePos);
        const QSizeF sheet = p->page()->sheetSizeMm();
        if (QRectF(0, 0, fromMm(sheet.width()), fromMm(sheet.height())).contains(local)) {
            if (areaPosMm) {
                const QRectF area = p->page()->areaMm();
                *areaPosMm = QPointF(toMm(local.x()) - area.left(), toMm(local.y()) - area.top());
            }
            return p->page();
        }
    }
    return nullptr;
}

void DesignerScene::setShowBackground(bool show)
{
    m_showBackground = show;
    for (DesignerPageItem *p : m_pages)
        p->setShowBackground(show);
}

void DesignerScene::commitResize(DesignerObjectItem *item, QSizeF newSizeUnits)
{
    ReportObject *o = item->object();
    QRectF mm = LayoutEditor::rectMm(*o);
    mm.setWidth(toMm(newSizeUnits.width()));
    mm.setHeight(toMm(newSizeUnits.height()));
    m_editor.setRectMm(o, mm);
    sync();     // a resize that rounds to nothing still puts the item back
}

void DesignerScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mouseReleaseEvent(event);
    // A finished drag: every selected item moved by the same amount.
    QList<ReportObject *> moved;
    QPointF delta;
    for (ReportObject *o : selectedObjects()) {
        DesignerObjectItem *item = m_items.value(o);
        if (item->pos() != item->modelPos()) {
            delta = item->pos() - item->modelPos();
            moved.append(o);
        }
    }
    if (moved.isEmpty())
        return;
    // So far the items have moved but the model has not. moveBy() rounds the shift, and the sync()
    // after it puts the items back even when the shift rounds to zero and no command is pushed.
    m_editor.moveBy(moved, QPointF(toMm(delta.x()), toMm(delta.y())));
    sync();
}
