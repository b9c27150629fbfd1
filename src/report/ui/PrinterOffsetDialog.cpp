#include "report/ui/PrinterOffsetDialog.h"

#include "report/ui/PrinterOffsets.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

static QDoubleSpinBox *offsetBox()
{
    auto *box = new QDoubleSpinBox;
    box->setRange(-50, 50);
    box->setDecimals(1);
    box->setSingleStep(0.1);
    box->setSuffix(QStringLiteral(" мм"));
    return box;
}

PrinterOffsetDialog::PrinterOffsetDialog(PrinterOffsets &offsets, const QString &printerName, QWidget *parent)
    : QDialog(parent), m_offsets(offsets)
{
    setWindowTitle(tr("Смещение печати"));
    m_printer = new QComboBox;
    QStringList names = QPrinterInfo::availablePrinterNames();
    if (!printerName.isEmpty() && !names.contains(printerName))
        names.prepend(printerName);
    m_printer->addItems(names);
    m_printer->setCurrentText(printerName);
    m_x = offsetBox();
    m_y = offsetBox();

    auto *hint = new QLabel(tr("Всё, что печатается на этом принтере, сдвигается на заданное расстояние: "
                               "по горизонтали вправо, по вертикали вниз (отрицательные значения — влево и вверх)."));
    hint->setWordWrap(true);
    auto *form = new QFormLayout;
    form->addRow(tr("Принтер:"), m_printer);
    form->addRow(tr("По горизонтали:"), m_x);
    form->addRow(tr("По вертикали:"), m_y);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(420);

    connect(m_printer, &QComboBox::currentTextChanged, this, &PrinterOffsetDialog::printerChosen);
    printerChosen();
}

void PrinterOffsetDialog::printerChosen()
{
    const QPointF offset = m_offsets.offsetMm(m_printer->currentText());
    m_x->setValue(offset.x());
    m_y->setValue(offset.y());
}

void PrinterOffsetDialog::accept()
{
    m_offsets.setOffsetMm(m_printer->currentText(), QPointF(m_x->value(), m_y->value()));
    QDialog::accept();
}
