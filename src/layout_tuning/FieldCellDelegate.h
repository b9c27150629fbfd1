#pragma once

#include <QStyledItemDelegate>

class LayoutFieldGrid;

// The editor of the grid's number cells: "." and "," typed in a millimetre cell
// become the locale decimal separator, and a text that is no number falls back to
// the last accepted text of the cell.
class FieldCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    FieldCellDelegate(const LayoutFieldGrid &rules, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

private:
    const LayoutFieldGrid &m_rules;
};
