#pragma once

#include <QWidget>

class QToolButton;

// A pair of small arrow buttons, up over down, that never take the focus; placed in
// the grid's header cells to step a whole column.
class HeaderSpinButton : public QWidget {
    Q_OBJECT
public:
    HeaderSpinButton(int column, QWidget *parent);

    int column() const { return m_column; }
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    void stepped(int column, bool up);

private:
    int m_column;
    QToolButton *m_up;
    QToolButton *m_down;
};
