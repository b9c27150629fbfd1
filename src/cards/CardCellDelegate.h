#pragma once

#include "cards/CardKeys.h"

#include <QStyledItemDelegate>
#include <optional>

class QLineEdit;

// Edits and draws the cells of a card editor grid: filters typed keys and checks the
// text while a cell is edited (CellInputRules), remembers the text a cell had when its
// editing began, and draws every cell itself (column 0 on the button face, others on
// the window colour, text 2 pixels in, a focus rectangle on selected cells).
class CardCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CardCellDelegate(std::optional<CardKeys::ListId> list, QObject *parent);

    // The text of the cell being edited at the start of its editing.
    const QString &editStartText() const { return editStartText_; }
    QLineEdit *openEditor() const { return editor_; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

Q_SIGNALS:
    void editorOpened();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    std::optional<CardKeys::ListId> list_;
    mutable QString editStartText_;
    mutable QLineEdit *editor_ = nullptr;
};
