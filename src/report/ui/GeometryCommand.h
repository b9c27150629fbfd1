#pragma once

#include <QList>
#include <QRectF>
#include <QUndoCommand>

class ReportObject;

// Moves and resizes objects of a layout: one rectangle before and after per object.
// Arrow-key nudges of the same objects merge into one step of the undo history.
class GeometryCommand : public QUndoCommand {
public:
    struct Change {
        ReportObject *object;
        QRectF before;
        QRectF after;
    };

    GeometryCommand(const QString &text, QList<Change> changes, bool nudge);

    void undo() override;
    void redo() override;
    int id() const override { return m_nudge ? 1 : -1; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    QList<Change> m_changes;
    bool m_nudge;
};
