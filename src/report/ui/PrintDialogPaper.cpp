#include "report/ui/PrintDialogPaper.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>

PrintDialogPaper::PrintDialogPaper(QPrintDialog &dialog, QSizeF sheetMm) : m_sheetMm(sheetMm)
{
    // The names are those of Qt's own dialog; where they are not found, the dialog stays
    // as Qt made it and the print job still refuses paper the document does not fit.
    auto *properties = dialog.findChild<QPushButton *>(QStringLiteral("properties"));
    if (!properties)
        return;
    // "pressed" comes before the click opens the properties modally: the timer fires
    // inside their event loop, once they are up.
    QObject::connect(properties, &QPushButton::pressed, &dialog, [this, &dialog] {
        m_opened = true;
        QTimer::singleShot(0, &dialog, [this, &dialog] {
            QWidget *open = QApplication::activeModalWidget();
            if (open && open != &dialog)
                show(*open, m_sheetMm);
        });
    });
}

bool PrintDialogPaper::show(QWidget &properties, QSizeF sheetMm)
{
    auto *sizes = properties.findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
    auto *width = properties.findChild<QDoubleSpinBox *>(QStringLiteral("pageWidth"));
    auto *height = properties.findChild<QDoubleSpinBox *>(QStringLiteral("pageHeight"));
    auto *units = properties.findChild<QComboBox *>(QStringLiteral("unitCombo"));
    const bool landscape = sheetMm.width() > sheetMm.height();
    auto *turn = properties.findChild<QRadioButton *>(landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    if (!sizes || !turn)
        return false;
    // Qt follows the buttons' clicks, not their state.
    if (!turn->isChecked())
        turn->click();

    const QSizeF upright(std::min(sheetMm.width(), sheetMm.height()), std::max(sheetMm.width(), sheetMm.height()));
    int named = -1, custom = -1;
    for (int i = 0; i < sizes->count(); ++i) {
        const QVariant data = sizes->itemData(i);
        if (!data.isValid()) {
            custom = i;     // "Custom": no size of its own
            continue;
        }
        const QSizeF s = data.value<QPageSize>().size(QPageSize::Millimeter);
        if (std::abs(std::min(s.width(), s.height()) - upright.width()) < 0.5
            && std::abs(std::max(s.width(), s.height()) - upright.height()) < 0.5 && named < 0)
            named = i;
    }
    if (named >= 0) {
        sizes->setCurrentIndex(named);
        return true;
    }
    if (custom < 0 || !width || !height)
        return false;
    if (units) {
        const int mm = units->findData(QVariant::fromValue(QPageLayout::Millimeter));
        if (mm >= 0)
            units->setCurrentIndex(mm);
    }
    sizes->setCurrentIndex(custom);
    // The fields are the paper as it lies, turned with the orientation.
    width->setValue(sheetMm.width());
    height->setValue(sheetMm.height());
    return true;
}
