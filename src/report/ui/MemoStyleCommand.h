#pragma once

#include "report/ui/MemoStyle.h"

#include <QList>
#include <QUndoCommand>

// Changes text, font, alignment or wrapping of one or more memos. Typing into the
// text of the same memo merges into one step of the undo history.
class MemoStyleCommand : public QUndoCommand {
public:
    struct Change {
        ReportMemo *memo;
        MemoStyle before;
        MemoStyle after;
    };

    MemoStyleCommand(const QString &text, QList<Change> changes, bool typing);

    void undo() override;
    void redo() override;
    int id() const override { return m_typing ? 2 : -1; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    QList<Change> m_changes;
    bool m_typing;
};
