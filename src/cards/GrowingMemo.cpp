#include "cards/GrowingMemo.h"

#include <QScrollBar>
#include <QTextLayout>

#include <cmath>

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
    // The height of one laid-out line, the document margin above it and none below, so
    // the next line stays out of sight.
    QTextLayout layout(QStringLiteral("Ag"), font());
    layout.beginLayout();
    const QTextLine textLine = layout.createLine();
    layout.endLayout();
    const int line = int(std::ceil(textLine.height())) + 2 * frameWidth() + int(document()->documentMargin());
    return line;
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
