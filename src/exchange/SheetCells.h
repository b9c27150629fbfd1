#pragma once

#include <QHash>
#include <QString>

// The cell texts of one worksheet, kept sparse: only cells that hold text take room.
// Rows and columns count from 1.
class SheetCells {
public:
    void set(int row, int column, const QString &text)
    {
        if (row < 1 || column < 1)
            return;
        if (text.isEmpty()) {
            cells_.remove(key(row, column));
        } else {
            cells_.insert(key(row, column), text);
            lastRow_ = qMax(lastRow_, row);
        }
    }
    QString text(int row, int column) const
    {
        return row < 1 || column < 1 ? QString() : cells_.value(key(row, column));
    }
    bool isEmpty() const { return cells_.isEmpty(); }
    // The last row that held text when set (0 for none).
    int lastRow() const { return lastRow_; }
    void clear()
    {
        cells_.clear();
        lastRow_ = 0;
    }

private:
    static quint64 key(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }
    QHash<quint64, QString> cells_;
    int lastRow_ = 0;
};
