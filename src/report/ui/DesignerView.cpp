/*
 * Turns keys, wheel and mouse moves into zoom changes, edits of the selection and a cursor
 * readout. Edits go to the scene's editor, whose changed() signal brings the items up to date, so
 * no item is moved here directly.
 */
#include "report/ui/DesignerView.h"

#include "report/ui/DesignerScene.h"
#include "report/ui/LayoutEditor.h"

#include <QKeyEvent>
#include <QLocale>
#include <QWheelEvent>

#include <algorithm>

DesignerView::DesignerView(DesignerScene *scene, QWidget *parent) : QGraphicsView(scene, parent), m_scene(scene)
{
    setDragMode(RubberBandDrag);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Without tracking, moves would arrive only while a button is held and the readout would stand
    // still.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setZoom(1.0);
}

void DesignerView::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.25, 8.0);
    // Layout units are 96 to the inch; show the sheet at its real size at zoom 1.
    const double s = m_zoom * logicalDpiX() / 96.0;
    // At 120 logical dots per inch, zoom 1 gives a scale of 1.25. The transform is replaced, not
    // multiplied by the old one.
    setTransform(QTransform::fromScale(s, s));
    emit zoomChanged(m_zoom);
}

void DesignerView::keyPressEvent(QKeyEvent *event)
{
    const QList<ReportObject *> selected = m_scene->selectedObjects();
    const double step = event->modifiers() & Qt::ShiftModifier ? 1.0 : 0.1;
    const bool resize = event->modifiers() & Qt::ControlModifier;
    double dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = -step; break;
    case Qt::Key_Down: dy = step; break;
    case Qt::Key_Delete:
        if (!selected.isEmpty())
            m_scene->editor().remove(selected);
        event->accept();
        return;
    default:
        QGraphicsView::keyPressEvent(event);
        return;
    }
    // Arrow keys are accepted even with nothing selected, so they do not scroll the view.
    if (!selected.isEmpty())
        m_scene->editor().nudge(selected, dx, dy, resize);
    event->accept();
}

void DesignerView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // The factors are reciprocal, so a step in and a step out cancel, unless the limits in
        // setZoom() cut one off.
        setZoom(m_zoom * (event->angleDelta().y() > 0 ? 1.25 : 0.8));
        event->accept();
        return;
    }
    QGraphicsView::wheelEvent(event);
}

void DesignerView::mouseMoveEvent(QMouseEvent *event)
{
    QGraphicsView::mouseMoveEvent(event);
    QPointF mm;
    if (m_scene->pageAt(mapToScene(event->position().toPoint()), &mm)) {
        const QLocale l;
        emit cursorMoved(tr("X: %1 мм  Y: %2 мм").arg(l.toString(mm.x(), 'f', 1), l.toString(mm.y(), 'f', 1)));
    } else {
        emit cursorMoved(QString());
    }
}
