#pragma once

#include <QUndoCommand>

#include <functional>

// A change of plain values (a name, a band's settings, a page's sheet) given as
// two functions: one sets the new values, the other puts the old ones back.
class ValueCommand : public QUndoCommand {
public:
    ValueCommand(const QString &text, std::function<void()> apply, std::function<void()> revert)
        : QUndoCommand(text), m_apply(std::move(apply)), m_revert(std::move(revert))
    {
    }

    void undo() override { m_revert(); }
    void redo() override { m_apply(); }

protected:
    std::function<void()> m_apply;
    std::function<void()> m_revert;
};
