/*
 * Stacks two arrow buttons and turns their clicks into one signal, stepped, carrying the column
 * number and the direction. The widget changes no cells itself; whoever is connected to the signal
 * does the stepping.
 */
#include "layout_tuning/HeaderSpinButton.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {
QToolButton *arrowButton(Qt::ArrowType arrow, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    button->setFixedSize(16, 11);
    // Holding the button down repeats clicked, and so stepped, until it is released.
    button->setAutoRepeat(true);
    return button;
}
} // namespace

HeaderSpinButton::HeaderSpinButton(int column, QWidget *parent)
    : QWidget(parent), m_column(column), m_up(arrowButton(Qt::UpArrow, this)), m_down(arrowButton(Qt::DownArrow, this))
{
    setFocusPolicy(Qt::NoFocus);
    // Exactly two 16 by 11 buttons on top of each other; this size and the one in arrowButton have
    // to change together.
    setFixedSize(16, 22);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, [this] { emit stepped(m_column, true); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit stepped(m_column, false); });
}
