#pragma once

#include <QDialog>

class PrinterOffsets;
class QComboBox;
class QDoubleSpinBox;
class QLabel;

// "Смещение печати": the shift of one printer, in millimetres, kept per printer, on
// the document as it is read (right and toward its foot), with a small picture saying so.
class PrinterOffsetDialog : public QDialog {
    Q_OBJECT
public:
    PrinterOffsetDialog(PrinterOffsets &offsets, const QString &printerName, QWidget *parent = nullptr);

    QComboBox *printerBox() const { return m_printer; }
    QDoubleSpinBox *xBox() const { return m_x; }
    QDoubleSpinBox *yBox() const { return m_y; }
    QLabel *hint() const { return m_hint; }
    // The small picture of a document as read with the offset's directions.
    QWidget *picture() const { return m_picture; }

public slots:
    void accept() override;

private:
    void printerChosen();

    PrinterOffsets &m_offsets;
    QComboBox *m_printer;
    QDoubleSpinBox *m_x;
    QDoubleSpinBox *m_y;
    QLabel *m_hint;
    QWidget *m_picture;
};
