#include "cards/GrowingMemo.h"

#include <QScrollBar>

GrowingMemo::GrowingMemo(const QString &name, QWidget *parent)
    : QPlainTextEdit(parent)
{
    setObjectName(name);
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedHeight(collapsedHeight());
}

int GrowingMemo::collapsedHeight() const
{
    // One whole line of the window's font, never less than the designed height.
    const int line = fontMetrics().lineSpacing() + 2 * frameWidth()
        + 2 * int(document()->documentMargin()) + 1;
    return qMax(designedHeight, line);
}

void GrowingMemo::focusInEvent(QFocusEvent *event)
{
    setFixedHeight(qMax(focusedHeight, collapsedHeight()));
    QPlainTextEdit::focusInEvent(event);
}

void GrowingMemo::focusOutEvent(QFocusEvent *event)
{
    setFixedHeight(collapsedHeight());
    verticalScrollBar()->setValue(0);
    QPlainTextEdit::focusOutEvent(event);
}
