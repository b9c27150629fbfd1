#pragma once

#include <QString>
#include <QVariant>

// Rows of a table the program holds, such as a database query, seen by the
// engine through a cursor. The engine moves the cursor while it runs through
// the rows, so the owner always knows which record is being printed.
class ReportRowSource {
public:
    virtual ~ReportRowSource() = default;
    virtual int rowCount() const = 0;
    virtual int currentRow() const = 0;             // 0-based; -1 when there is none
    virtual void setCurrentRow(int row) = 0;
    virtual QVariant value(const QString &column) const = 0;    // of the current row
};
