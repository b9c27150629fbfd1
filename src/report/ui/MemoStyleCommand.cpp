/*
 * Puts whole `before` or `after` styles back into the memos through stored pointers, so the memos
 * must outlive the command.
 */
#include "report/ui/MemoStyleCommand.h"

MemoStyleCommand::MemoStyleCommand(const QString &text, QList<Change> changes, bool typing)
    : QUndoCommand(text), m_changes(std::move(changes)), m_typing(typing)
{
}

void MemoStyleCommand::undo()
{
    for (const Change &c : m_changes)
        c.before.applyTo(*c.memo);
}

void MemoStyleCommand::redo()
{
    for (const Change &c : m_changes)
        c.after.applyTo(*c.memo);
}

bool MemoStyleCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const MemoStyleCommand *>(other);
    if (!next->m_typing || m_changes.size() != 1 || next->m_changes.size() != 1
        || m_changes[0].memo != next->m_changes[0].memo)
        return false;
    // Our own `before` stays, so one undo returns to the text as it was before the typing began.
    m_changes[0].after = next->m_changes[0].after;
    return true;
}
