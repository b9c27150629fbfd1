/*
 * Swaps whole rectangles instead of adding shifts, so undo and redo restore the stored values
 * however often they run. QUndoStack calls redo() on push, which makes the edit the first time.
 */
#include "report/ui/GeometryCommand.h"

#include "report/ReportObject.h"

GeometryCommand::GeometryCommand(const QString &text, QList<Change> changes, bool nudge)
    : QUndoCommand(text), m_changes(std::move(changes)), m_nudge(nudge)
{
}

void GeometryCommand::undo()
{
    for (const Change &c : m_changes)
        c.object->setRect(c.before);
}

void GeometryCommand::redo()
{
    for (const Change &c : m_changes)
        c.object->setRect(c.after);
}

// Only the after side is taken over: three nudges of 0.1 from x = 10 leave before at 10 and after
// at 10.3. The text check keeps moves and resizes apart. QUndoStack calls this only for equal ids,
// which the cast relies on.
bool GeometryCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const GeometryCommand *>(other);
    if (!next->m_nudge || next->text() != text() || next->m_changes.size() != m_changes.size())
        return false;
    for (qsizetype i = 0; i < m_changes.size(); ++i) {
        if (m_changes[i].object != next->m_changes[i].object)
            return false;
    }
    for (qsizetype i = 0; i < m_changes.size(); ++i)
        m_changes[i].after = next->m_changes[i].after;
    return true;
}
