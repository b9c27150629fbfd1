/*
 * Builds a framed strip around one read-only text box and paints both in a single colour. Text
 * goes in through setText, which converts the line ends, and is read back from the box itself, so
 * text() returns the converted form rather than the string passed in.
 */
#include "help/HintPanel.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

HintPanel::HintPanel(QWidget *parent)
    : QFrame(parent)
    , m_memo(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("HintPanel"));
    QPalette pal = palette();
    pal.setColor(QPalette::Base, background());
    pal.setColor(QPalette::Window, background());
    setPalette(pal);
    setAutoFillBackground(true);

    m_memo->setObjectName(QStringLiteral("HintMemo"));
    m_memo->setReadOnly(true);
    m_memo->setPalette(pal);
    m_memo->setFrameShape(QFrame::Panel);
    m_memo->setFrameShadow(QFrame::Sunken);
    m_memo->setFocusPolicy(Qt::NoFocus);
    m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_memo);
}

void HintPanel::setText(const QString &text)
{
    // Topics end their lines with CR LF; the box shows lines, not the carriage returns.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Just one final line break goes: "A\r\nB\r\n" is shown as "A\nB", and a blank line before the
    // end stays.
    if (shown.endsWith(QLatin1Char('\n')))
        shown.chop(1);
    m_memo->setPlainText(shown);
}

QString HintPanel::text() const
{
    return m_memo->toPlainText();
}

QColor HintPanel::background()
{
    // Colour value 13631487: red 255, green 255, blue 207.
    return QColor(255, 255, 207);
}
