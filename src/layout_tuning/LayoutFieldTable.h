#pragma once

#include "layout_tuning/LayoutFieldGrid.h"

#include <QMap>
#include <QTableWidget>

class HeaderSpinButton;
class QCheckBox;
class QComboBox;

// The field grid of the layouts page (`ComponentsGrid`): one row per listed field
// with its mark, geometry in millimetres, font and word wrap. Typing follows the
// grid rules; the header spin buttons step a column of the marked rows (or of the
// selected row); the font drop-down opens over a font cell; a press on the mark or
// field cell toggles the mark, one on the wrap cell toggles "Да"/"Нет".
class LayoutFieldTable : public QTableWidget {
    Q_OBJECT
public:
    explicit LayoutFieldTable(const LayoutFieldGrid &rules, QWidget *parent = nullptr);

    void setRows(const QList<LayoutFieldRow> &rows);
    QList<LayoutFieldRow> rows() const;
    // Replaces the texts of the cells, keeping the rows and their marks.
    void setCellTexts(const QList<LayoutFieldRow> &rows);
    void setFonts(const QStringList &families);
    // Takes the text of a cell being typed in, as if the user had pressed Enter.
    void commitEditing();

    QCheckBox *headerCheckBox() const { return CheckBox13; }
    QComboBox *fontBox() const { return ComboBox1; }
    HeaderSpinButton *spinButton(int column) const { return m_spinButtons.value(column); }
    bool isMarked(int row) const;
    bool isQrCode(int row) const;
    void setMarked(int row, bool marked);

public slots:
    void SpinButtonClick(int column, bool up);
    void CheckBox13Click(bool checked);
    void ComboBox1Change(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void ComponentsGridSelectCell(int row, int column);
    void ComponentsGridTopLeftChanged();
    void placeHeaderControls();
    void setCellText(int row, int column, const QString &text);

    const LayoutFieldGrid &m_rules;
    QCheckBox *CheckBox13;
    QComboBox *ComboBox1;
    QMap<int, HeaderSpinButton *> m_spinButtons;
};
