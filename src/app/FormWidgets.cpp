/*
 * Creates the controls of the windows, owned by the parent passed in and mostly given an object
 * name by which they can be found. The two ready-filled lists are built on dropDownList(). The
 * journal kind list keeps the kind itself as item data, and chosenKind() and chooseKind() work
 * through that data, so they don't depend on the order of the items.
 */
#include "app/FormWidgets.h"

#include "journal/JournalKind.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <limits>

namespace FormWidgets {

QLineEdit *lineEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QPlainTextEdit *memo(QWidget *parent, const QString &name, int lines)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setTabChangesFocus(true);
    // With a line spacing of 16 pixels, three lines give 16 * 3 + 12 = 60 pixels.
    edit->setFixedHeight(edit->fontMetrics().lineSpacing() * lines + 12);
    return edit;
}

QSpinBox *numberBox(QWidget *parent, const QString &name, int designedValue)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    // The range must come before the value: a new QSpinBox spans 0..99 and setValue() clamps to
    // the current range.
    box->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    box->setValue(designedValue);
    box->setMinimumWidth(100);
    return box;
}

QComboBox *dropDownList(QWidget *parent, const QString &name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(false);
    return box;
}

QComboBox *practUnitsList(QWidget *parent)
{
    QComboBox *box = dropDownList(parent, QStringLiteral("cbbPractUnits"));
    box->addItems({QStringLiteral("Недели"), QStringLiteral("Часы")});
    box->setCurrentIndex(0);
    return box;
}

QComboBox *journalKindList(QWidget *parent)
{
    QComboBox *box = dropDownList(parent, QStringLiteral("KindBox"));
    for (int kind : {JournalKind::CollegeCertificates, JournalKind::CollegeDiplomas})
        box->addItem(JournalKind::caption(kind), kind);
    box->setCurrentIndex(0);
    return box;
}

int chosenKind(const QComboBox *box)
{
    // With nothing selected currentData() is invalid, and the kind for new journals stands in.
    const QVariant kind = box->currentData();
    return kind.isValid() ? kind.toInt() : JournalKind::ForNewJournals;
}

void chooseKind(QComboBox *box, int kind)
{
    const int at = box->findData(kind);
    // findData() returns -1 for a kind the list lacks.
    box->setCurrentIndex(at >= 0 ? at : box->findData(JournalKind::ForNewJournals));
}

QDialogButtonBox *okCancelButtons(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QStringLiteral("ОК"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace FormWidgets
