/*
 * Lets the user give a scan's size in millimetres directly or through its resolution. The pixel
 * count links the two: a finished edit of the resolution goes through setDpi(), which rewrites
 * width and height, while editing a size leaves the resolution as it is.
 */
#include "report/ui/ScanSizeDialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

static constexpr double mmPerInch = 25.4;

ScanSizeDialog::ScanSizeDialog(QSize pixels, QSizeF sizeMm, QWidget *parent) : QDialog(parent), m_pixels(pixels)
{
    setWindowTitle(tr("Размер скана бланка"));
    auto spin = [this](double min, double max, const QString &suffix) {
        auto *s = new QDoubleSpinBox(this);
        s->setRange(min, max);
        s->setDecimals(1);
        s->setSuffix(suffix);
        return s;
    };
    m_dpi = spin(10, 4800, tr(" точек на дюйм"));
    m_width = spin(1, 2000, tr(" мм"));
    m_height = spin(1, 2000, tr(" мм"));
    m_width->setValue(sizeMm.width());
    m_height->setValue(sizeMm.height());
    // Guards the division. For 2480 pixels over 210 mm this gives 299.96, shown as 300.0.
    if (sizeMm.width() > 0)
        m_dpi->setValue(m_pixels.width() * mmPerInch / sizeMm.width());

    auto *form = new QFormLayout(this);
    form->addRow(tr("Разрешение:"), m_dpi);
    form->addRow(tr("Ширина:"), m_width);
    form->addRow(tr("Высота:"), m_height);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Only the user's edits of the resolution recompute the size.
    connect(m_dpi, &QDoubleSpinBox::editingFinished, this, [this] { setDpi(m_dpi->value()); });
}

QSizeF ScanSizeDialog::sizeMm() const
{
    return {m_width->value(), m_height->value()};
}

void ScanSizeDialog::setDpi(double dpi)
{
    // Written as a negation so that NaN is turned away together with zero and negatives.
    if (!(dpi > 0))
        return;
    // Setting a value from code does not emit editingFinished, so this cannot call itself again.
    m_dpi->setValue(dpi);
    m_width->setValue(m_pixels.width() * mmPerInch / dpi);
    m_height->setValue(m_pixels.height() * mmPerInch / dpi);
}
