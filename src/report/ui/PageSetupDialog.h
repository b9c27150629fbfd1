/*
 * Shows a PageSetup value for editing: setPageSetup fills the widgets, and pageSetup builds a new
 * value from them.
 */
#pragma once

#include "report/ui/PageSetup.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;

// "Параметры страницы" of the designer: paper size, orientation and margins, in millimetres.
class PageSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit PageSetupDialog(QWidget *parent = nullptr);

    void setPageSetup(const PageSetup &setup);
    // Returns what the widgets show now, whether the dialog was accepted or cancelled.
    PageSetup pageSetup() const;

private:
    void paperChosen(int index);
    void sizeEdited();

    QComboBox *m_paper;
    QDoubleSpinBox *m_width;
    QDoubleSpinBox *m_height;
    QComboBox *m_orientation;
    QDoubleSpinBox *m_left;
    QDoubleSpinBox *m_top;
    QDoubleSpinBox *m_right;
    QDoubleSpinBox *m_bottom;
};
