/*
 * Creates the line editor of a grid cell and corrects its text at each edit by the user. Typed
 * characters are first translated by the grid's rules, then the whole text is either kept or
 * replaced by the last accepted one. The rules are held by reference, so the LayoutFieldGrid has
 * to outlive the delegate.
 */
#include "layout_tuning/FieldCellDelegate.h"

#include "layout_tuning/LayoutFieldGrid.h"

#include <QLineEdit>

#include <memory>

FieldCellDelegate::FieldCellDelegate(const LayoutFieldGrid &rules, QObject *parent)
    : QStyledItemDelegate(parent), m_rules(rules)
{
}

QWidget *FieldCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    const int column = index.column();
    // The text the cell had when editing began is the first accepted one.
    auto lastAccepted = std::make_shared<QString>(index.data().toString());
    // textEdited reports only the user's edits, so the setText calls below don't run this handler
    // again. The lambda outlives createEditor, which is why the accepted text sits behind a shared
    // pointer.
    connect(editor, &QLineEdit::textEdited, editor, [this, editor, column, lastAccepted](const QString &typed) {
        QString text = typed;
        for (QChar &c : text)
            c = m_rules.typedCharacter(column, c);
        // An empty text may stay but isn't remembered: clear "12", type a letter, and "12" comes
        // back.
        if (text.isEmpty() || m_rules.acceptsText(column, text)) {
            if (!text.isEmpty())
                *lastAccepted = text;
            if (text != typed) {
                // setText moves the cursor to the end. Characters were replaced one for one, so
                // the old position still fits.
                const int cursor = editor->cursorPosition();
                editor->setText(text);
                editor->setCursorPosition(cursor);
            }
            return;
        }
        const int cursor = editor->cursorPosition();
        editor->setText(*lastAccepted);
        // Steps back over the rejected character: "12" with "x" typed after the 1 has the cursor
        // at 2, and the restored "12" gets it at 1.
        editor->setCursorPosition(qMin(cursor - 1, int(lastAccepted->size())));
    });
    return editor;
}
