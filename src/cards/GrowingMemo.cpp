/*
 * Implements a memo in two widgets: a place that takes part in the layout and the text box that
 * lies over it on a canvas. Focus changes, visibility changes and events of the watched widgets
 * all lead to followPlace(), which sets the height of both and moves the memo onto its place.
 * Until floatOn() has been called, just the heights are kept in step.
 */
#include "cards/GrowingMemo.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>

#include <cmath>

GrowingMemo::GrowingMemo(const QString &name, QWidget *parent)
    : QPlainTextEdit(parent)
    , place_(new QWidget(parent))
{
    setObjectName(name);
    place_->setObjectName(name + QStringLiteral("Place"));
    setTabChangesFocus(true);
    document()->setDocumentMargin(2);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedHeight(collapsedHeight());
    place_->setFixedHeight(collapsedHeight());
    place_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The layout sees the place instead of the memo, so the place has to carry the memo's minimum
    // width.
    place_->setMinimumWidth(minimumSizeHint().width());
    place_->installEventFilter(this);
}

int GrowingMemo::collapsedHeight() const
{
    // One whole line of the window's font, never less than the designed height.
    // The height of one laid-out line, the document margin above it and none below, so
    // the next line stays out of sight.
    QTextLayout layout(QStringLiteral("Ag"), font());
    layout.beginLayout();
    const QTextLine textLine = layout.createLine();
    layout.endLayout();
    const int line = int(std::ceil(textLine.height())) + 2 * frameWidth() + int(document()->documentMargin());
    return line;
}

void GrowingMemo::floatOn(QWidget *canvas)
{
    canvas_ = canvas;
    // Read before setParent(), which hides the widget. isHidden() is also true for a widget not
    // shown yet, so the attribute tells a deliberate hide from that.
    const bool hidden = isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
    setParent(canvas);
    // Any move of the place or of a box around it moves the memo along.
    for (QWidget *w = place_->parentWidget(); w && w != canvas; w = w->parentWidget())
        w->installEventFilter(this);
    canvas->installEventFilter(this);
    setVisible(!hidden);
    followPlace();
}

void GrowingMemo::setVisible(bool visible)
{
    QPlainTextEdit::setVisible(visible);
    place_->setVisible(visible);
    followPlace();
}

void GrowingMemo::followPlace()
{
    const int height = grown() ? qMax(focusedHeight, collapsedHeight()) : collapsedHeight();
    // Resizing the place causes layout events that return here through eventFilter(), so it is
    // done only when the height really differs.
    if (place_->height() != height || place_->minimumHeight() != height)
        place_->setFixedHeight(height);
    setFixedHeight(height);
    if (!canvas_ || parentWidget() != canvas_)
        return;
    // mapTo() needs the canvas to be an ancestor of the place.
    setGeometry(QRect(place_->mapTo(canvas_, QPoint(0, 0)), QSize(place_->width(), height)));
    if (grown())
        raise();
}

// Looks again every 30 ms while a button is held and focus is elsewhere. If the focus has
// returned, the hold ends but hasFocus() keeps the memo tall.
void GrowingMemo::shrinkAfterRelease()
{
    holdGrown_ = true;
    QTimer::singleShot(30, this, [this] {
        if (!hasFocus() && QGuiApplication::mouseButtons() != Qt::NoButton) {
            shrinkAfterRelease();
            return;
        }
        holdGrown_ = false;
        followPlace();
    });
}

bool GrowingMemo::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::LayoutRequest:
        followPlace();
        break;
    default:
        break;
    }
    return QPlainTextEdit::eventFilter(watched, event);
}

void GrowingMemo::focusInEvent(QFocusEvent *event)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPlainTextEdit::focusInEvent(event);
    followPlace();
}

void GrowingMemo::focusOutEvent(QFocusEvent *event)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Back to the top, so the collapsed memo shows its first line.
    verticalScrollBar()->setValue(0);
    QPlainTextEdit::focusOutEvent(event);
    // Focus lost by keyboard, with no button down, shrinks the memo at once.
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        shrinkAfterRelease();
    else
        followPlace();
}
