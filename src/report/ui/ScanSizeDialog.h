#pragma once

#include <QDialog>
#include <QSize>
#include <QSizeF>

class QDoubleSpinBox;

// "Размер скана бланка": the scan's size on the sheet in millimetres, or the
// resolution it was scanned at, from which the size follows.
class ScanSizeDialog : public QDialog {
    Q_OBJECT
public:
    explicit ScanSizeDialog(QSize pixels, QSizeF sizeMm, QWidget *parent = nullptr);

    QSizeF sizeMm() const;
    void setDpi(double dpi);

private:
    QSize m_pixels;
    QDoubleSpinBox *m_dpi;
    QDoubleSpinBox *m_width;
    QDoubleSpinBox *m_height;
};
