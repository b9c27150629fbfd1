/*
 * Edits and draws the cells of a card's list, keeping out input that a column does not take. Typed
 * keys are judged in eventFilter() before they reach the editor; text arriving another way, such
 * as a paste, is judged by the textChanged handler and rolled back to what setEditorData() saved.
 * Without a list id neither check runs.
 */
#include "cards/CardCellDelegate.h"

#include "cards/CellInputRules.h"
#include "cards/SingleLinePaste.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

namespace {
const char columnProperty[] = "gradixColumn";
}

CardCellDelegate::CardCellDelegate(std::optional<CardKeys::ListId> list, QObject *parent)
    : QStyledItemDelegate(parent)
    , list_(list)
{
}

QWidget *CardCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("CellEditor"));
    editor->setFrame(false);
    editor->setProperty(columnProperty, index.column());
    SingleLinePaste::install(editor);
    editor_ = editor;
    const int column = index.column();
    if (list_) {
        const CardKeys::ListId list = *list_;
        // The check while the text changes: a text the column does not take goes back to
        // the text the cell had when its editing began (pasting included).
        connect(editor, &QLineEdit::textChanged, editor, [this, editor, list, column](const QString &text) {
            // setText() fires textChanged again, but restoring a text already in place fires
            // nothing, so this cannot loop even if the starting text is itself refused.
            if (!CellInputRules::acceptsText(list, column, text))
                editor->setText(editStartText_);
        });
    }
    connect(editor, &QObject::destroyed, this, [this, editor] {
        // A newer editor may have been opened before this one is destroyed, and its pointer has to
        // stay.
        if (editor_ == editor)
            editor_ = nullptr;
    });
    const_cast<CardCellDelegate *>(this)->editorOpened();
    return editor;
}

void CardCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // Saved before the base class fills the editor, because that fill already runs the textChanged
    // check.
    editStartText_ = index.data(Qt::EditRole).toString();
    QStyledItemDelegate::setEditorData(editor, index);
}

bool CardCellDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QLineEdit *>(object);
    if (editor && list_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        if (!text.isEmpty() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const int column = editor->property(columnProperty).toInt();
            const QChar c = text.at(0);
            // The text that remains once the key replaces the selection: with "2" selected in
            // "12", the key is judged against "1".
            const QString current = editor->hasSelectedText()
                ? editor->text().remove(editor->selectionStart(), editor->selectedText().size())
                : editor->text();
            if (!CellInputRules::acceptsKey(*list_, column, c, current))
                return true; // dropped
            // Typing 4 where 5 stands gives 4, not 54: the editor is emptied first, then the key
            // goes on to it.
            if (c.isDigit() && CellInputRules::digitReplacesText(*list_, column))
                editor->clear(); // a mark is always one digit
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// Draws without the base class, so icons, check boxes and the style's own selection colours do not
// appear. Column 0 gets the button colour and no selection frame.
void CardCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool fixed = index.column() == 0;
    painter->save();
    painter->fillRect(option.rect, fixed ? option.palette.button() : option.palette.base());
    painter->setPen(option.palette.color(QPalette::Text));
    painter->setFont(option.font);
    const QRect textRect = option.rect.adjusted(2, 2, -2, 0);
    const QString text = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    if (!fixed && (option.state & QStyle::State_Selected)) {
        // A dotted frame the user can see on any style.
        QPen pen(option.palette.color(QPalette::Highlight));
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        // The outline reaches one pixel past the rectangle's width and height, so the rectangle is
        // shrunk to keep the frame inside the cell.
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}
