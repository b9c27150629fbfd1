#pragma once

#include <QFrame>

class QPlainTextEdit;

// The light yellow strip at the bottom of a window that explains the window or its
// current page: a read-only text box with a lowered bevel.
class HintPanel : public QFrame
{
    Q_OBJECT
public:
    explicit HintPanel(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    QPlainTextEdit *memo() const { return m_memo; }

    static QColor background();

private:
    QPlainTextEdit *m_memo;
};
