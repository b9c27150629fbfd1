/*
 * An event filter, owned by the line edit it watches, takes over the keyboard paste and the paste
 * entry of the context menu. Both end in paste(), which cleans the clipboard text and hands it to
 * the given function or to the field itself; other events go through unchanged.
 */
#include "cards/SingleLinePaste.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

namespace {

class PasteFilter : public QObject {
public:
    PasteFilter(QLineEdit *edit, std::function<void(const QString &)> insert)
        : QObject(edit), edit_(edit), insert_(std::move(insert))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A read-only field keeps its standard handling.
        if (watched != edit_ || edit_->isReadOnly())
            return false;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
            paste();
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            QPointer<QMenu> menu = edit_->createStandardContextMenu();
            if (QAction *pasteAction = menu->findChild<QAction *>(QStringLiteral("edit-paste"))) {
                // The menu's own paste would insert the raw text as well, so its connections go
                // before paste() is connected.
                disconnect(pasteAction, &QAction::triggered, nullptr, nullptr);
                connect(pasteAction, &QAction::triggered, this, &PasteFilter::paste);
            }
            menu->exec(static_cast<QContextMenuEvent *>(event)->globalPos());
            delete menu;
            return true;
        }
        return false;
    }

private:
    void paste()
    {
        const QString text = SingleLinePaste::cleaned(QGuiApplication::clipboard()->text());
        // Whitespace alone cleans to nothing; returning here keeps a selection that insert() would
        // otherwise replace.
        if (text.isEmpty())
            return;
        if (insert_)
            insert_(text);
        else
            edit_->insert(text);
    }

    QLineEdit *edit_;
    std::function<void(const QString &)> insert_;
};

} // namespace

namespace SingleLinePaste {

QString cleaned(const QString &pasted)
{
    return pasted.simplified();
}

void install(QLineEdit *edit, std::function<void(const QString &)> insert)
{
    edit->installEventFilter(new PasteFilter(edit, std::move(insert)));
}

} // namespace SingleLinePaste
