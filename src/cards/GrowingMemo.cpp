#include "cards/GrowingMemo.h"

#include <QScrollBar>

GrowingMemo::GrowingMemo(const QString &name, QWidget *parent)
    : QPlainTextEdit(parent)
{
    setObjectName(name);
    setTabChangesFocus(true);
    document()->setDocumentMargin(2);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedHeight(collapsedHeight());
}

int GrowingMemo::collapsedHeight() const
{
    // One whole line of the window's font, never less than the designed height.
    // The document margin above the line, none below it: the next line stays out of sight.
    const int line = fontMetrics().lineSpacing() + 2 * frameWidth() + int(document()->documentMargin());
    return qMax(designedHeight, line);
}

void GrowingMemo::focusInEvent(QFocusEvent *event)
{
    setFixedHeight(qMax(focusedHeight, collapsedHeight()));
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPlainTextEdit::focusInEvent(event);
}

void GrowingMemo::focusOutEvent(QFocusEvent *event)
{
    setFixedHeight(collapsedHeight());
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setValue(0);
    QPlainTextEdit::focusOutEvent(event);
}
