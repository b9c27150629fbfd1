/*
 * Edits a page's paper size, orientation and margins as one PageSetup value. The width and height
 * boxes hold the size; the format list is a shortcut into them and a label for them. paperChosen
 * copies a listed size into the boxes, and sizeEdited goes the other way, selecting the entry that
 * matches the boxes. A caller fills the widgets with setPageSetup and reads them back with
 * pageSetup; no page is changed here.
 */
#include "report/ui/PageSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
struct Paper {
    const char *caption;
    QSizeF sizeMm;
};
// Sheets the records office prints on; anything else is "Другой".
const Paper papers[] = {
    {"A4 (210 × 297 мм)", {210, 297}},
    {"A3 (297 × 420 мм)", {297, 420}},
    {"A5 (148 × 210 мм)", {148, 210}},
    {"Бланк диплома (205 × 290 мм)", {205, 290}},
};

// The box clamps to 0..max and rounds to one decimal, so a width of 209.97 set from a page reads
// back as 210.0.
QDoubleSpinBox *millimetres(double max)
{
    auto *box = new QDoubleSpinBox;
    box->setRange(0, max);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" мм"));
    return box;
}
} // namespace

PageSetupDialog::PageSetupDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Параметры страницы"));
    m_paper = new QComboBox;
    for (const Paper &p : papers)
        m_paper->addItem(QString::fromUtf8(p.caption), p.sizeMm);
    // Must stay last and without a size: sizeEdited falls back to the last index, and paperChosen
    // knows this entry by its missing data.
    m_paper->addItem(tr("Другой"));
    m_width = millimetres(2000);
    m_height = millimetres(2000);
    m_orientation = new QComboBox;
    // The order matters: setPageSetup and pageSetup treat index 1 as landscape.
    m_orientation->addItem(tr("Книжная"));
    m_orientation->addItem(tr("Альбомная"));
    m_left = millimetres(500);
    m_top = millimetres(500);
    m_right = millimetres(500);
    m_bottom = millimetres(500);

    auto *paperBox = new QGroupBox(tr("Бумага"));
    auto *paperForm = new QFormLayout(paperBox);
    paperForm->addRow(tr("Формат:"), m_paper);
    paperForm->addRow(tr("Ширина:"), m_width);
    paperForm->addRow(tr("Высота:"), m_height);
    paperForm->addRow(tr("Ориентация:"), m_orientation);

    auto *marginsBox = new QGroupBox(tr("Поля"));
    auto *marginsForm = new QFormLayout(marginsBox);
    marginsForm->addRow(tr("Левое:"), m_left);
    marginsForm->addRow(tr("Верхнее:"), m_top);
    marginsForm->addRow(tr("Правое:"), m_right);
    marginsForm->addRow(tr("Нижнее:"), m_bottom);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(paperBox);
    layout->addWidget(marginsBox);
    layout->addWidget(buttons);

    // `activated` comes only from the user's choice, so the setCurrentIndex call in sizeEdited
    // does not lead back into paperChosen.
    connect(m_paper, &QComboBox::activated, this, &PageSetupDialog::paperChosen);
    connect(m_width, &QDoubleSpinBox::valueChanged, this, &PageSetupDialog::sizeEdited);
    connect(m_height, &QDoubleSpinBox::valueChanged, this, &PageSetupDialog::sizeEdited);
}

void PageSetupDialog::paperChosen(int index)
{
    const QVariant size = m_paper->itemData(index);
    if (!size.isValid())
        return;
    // Unblocked, the width would reach sizeEdited before the height: going from A4 to A3, the
    // passing 297 × 297 would switch the list to "Другой" for a moment.
    const QSignalBlocker bw(m_width), bh(m_height);
    m_width->setValue(size.toSizeF().width());
    m_height->setValue(size.toSizeF().height());
}

void PageSetupDialog::sizeEdited()
{
    const QSizeF now(m_width->value(), m_height->value());
    int found = m_paper->count() - 1;
    for (int i = 0; i < m_paper->count() - 1; ++i) {
        // QSizeF compares with a tolerance, so rounding noise does not prevent a match. The sides
        // are not swapped: 297 × 210 counts as "Другой", not as A4.
        if (m_paper->itemData(i).toSizeF() == now)
            found = i;
    }
    m_paper->setCurrentIndex(found);
}

void PageSetupDialog::setPageSetup(const PageSetup &setup)
{
    m_width->setValue(setup.paperSizeMm.width());
    m_height->setValue(setup.paperSizeMm.height());
    // The boxes signal only real changes. In a new dialog they already hold 0, so a 0 × 0 setup
    // would otherwise leave the list on A4.
    sizeEdited();
    m_orientation->setCurrentIndex(setup.orientation == ReportPage::Orientation::Landscape ? 1 : 0);
    m_left->setValue(setup.marginsMm.left());
    m_top->setValue(setup.marginsMm.top());
    m_right->setValue(setup.marginsMm.right());
    m_bottom->setValue(setup.marginsMm.bottom());
}

PageSetup PageSetupDialog::pageSetup() const
{
    PageSetup s;
    s.paperSizeMm = QSizeF(m_width->value(), m_height->value());
    s.orientation = m_orientation->currentIndex() == 1 ? ReportPage::Orientation::Landscape
                                                       : ReportPage::Orientation::Portrait;
    s.marginsMm = QMarginsF(m_left->value(), m_top->value(), m_right->value(), m_bottom->value());
    return s;
}
