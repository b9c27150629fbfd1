#pragma once

#include <QList>
#include <QUndoCommand>

#include <memory>

class ReportObject;

// Adds objects to a layout or removes them from it. While an object is out of the
// layout the command owns it, so pointers held by other commands stay valid.
class StructureCommand : public QUndoCommand {
public:
    enum class Action { Insert, Remove };
    struct Entry {
        ReportObject *parent;
        int index;                              // position among the parent's children
        ReportObject *object;
        std::unique_ptr<ReportObject> detached; // set while the object is out of the layout
    };

    // Insert: every entry carries its detached object. Remove: the objects are in the layout.
    StructureCommand(const QString &text, Action action, std::vector<Entry> entries);
    ~StructureCommand() override;

    void undo() override;
    void redo() override;

private:
    void attach();
    void detach();

    Action m_action;
    std::vector<Entry> m_entries;   // in ascending order of (parent, index)
};
