#include "app/TSplash.h"

#include "help/ApplicationHelp.h"
#include "help/HelpKeywords.h"

#include "app/FormWidgets.h"
#include "app/Pictures.h"
#include "app/StartupRules.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TSplash::TSplash(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Splash"));
    ApplicationHelp::installF1(this, [] { return HelpKeywords::StartChoiceKeyword; });
    setWindowTitle(StartupRules::ApplicationTitle);
    auto *layout = new QVBoxLayout(this);

    m_items = new QListWidget(this);
    m_items->setObjectName(QStringLiteral("StartChoiceList"));
    m_items->setIconSize(QSize(48, 48));
    m_items->setSpacing(4);
    m_items->addItem(new QListWidgetItem(Pictures::themeIcon("document-new"),
                                         QStringLiteral("Создать новый журнал")));
    m_items->addItem(new QListWidgetItem(Pictures::themeIcon("document-open"),
                                         QStringLiteral("Открыть существующий журнал")));
    m_items->setMinimumSize(360, 130);
    m_items->setSelectionMode(QAbstractItemView::SingleSelection);
    // Enter, OK or a double click take the highlighted item (the one the keyboard
    // focus stands on, selected or not).
    connect(m_items, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_items, &QListWidget::itemActivated, this, &QDialog::accept);
    layout->addWidget(m_items);

    layout->addWidget(FormWidgets::okCancelButtons(this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TSplash::Choice TSplash::choice() const
{
    // The highlighted item is the choice, whether the keyboard or the mouse put it there.
    const int row = m_items->currentItem() ? m_items->currentRow() : -1;
    return row == 0 ? CreateJournal : row == 1 ? OpenJournal : NoChoice;
}
