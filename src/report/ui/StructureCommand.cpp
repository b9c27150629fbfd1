#include "report/ui/StructureCommand.h"

#include "report/ReportObject.h"

StructureCommand::StructureCommand(const QString &text, Action action, std::vector<Entry> entries)
    : QUndoCommand(text), m_action(action), m_entries(std::move(entries))
{
}

StructureCommand::~StructureCommand() = default;

void StructureCommand::undo()
{
    if (m_action == Action::Insert)
        detach();
    else
        attach();
}

void StructureCommand::redo()
{
    if (m_action == Action::Insert)
        attach();
    else
        detach();
}

// Entries are kept in ascending order, so attaching front to back puts each object
// at its recorded index, and detaching back to front leaves earlier indices valid.
void StructureCommand::attach()
{
    for (Entry &e : m_entries) {
        ReportObject *added = e.parent->addChild(std::move(e.detached));
        e.parent->moveChild(added, e.index);
    }
}

void StructureCommand::detach()
{
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        it->detached = it->parent->takeChild(it->object);
}
