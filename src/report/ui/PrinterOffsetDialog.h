#pragma once

#include <QDialog>

class PrinterOffsets;
class QComboBox;
class QDoubleSpinBox;

// "Смещение печати": the shift of one printer, in millimetres, kept per printer.
class PrinterOffsetDialog : public QDialog {
    Q_OBJECT
public:
    PrinterOffsetDialog(PrinterOffsets &offsets, const QString &printerName, QWidget *parent = nullptr);

    QComboBox *printerBox() const { return m_printer; }
    QDoubleSpinBox *xBox() const { return m_x; }
    QDoubleSpinBox *yBox() const { return m_y; }

public slots:
    void accept() override;

private:
    void printerChosen();

    PrinterOffsets &m_offsets;
    QComboBox *m_printer;
    QDoubleSpinBox *m_x;
    QDoubleSpinBox *m_y;
};
