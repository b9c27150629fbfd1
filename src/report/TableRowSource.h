/*
 * Serves rows from memory through a cursor that starts at the first row, or at -1 when there are
 * none. The cursor is stored unchecked, and reading a value checks it instead.
 */
#pragma once

#include "report/ReportRowSource.h"

#include <QList>
#include <QStringList>

// A row source held in memory: column names and rows of values.
class TableRowSource : public ReportRowSource {
public:
    TableRowSource(const QStringList &columns, const QList<QVariantList> &rows)
        : m_columns(columns), m_rows(rows), m_current(rows.isEmpty() ? -1 : 0) {}

    int rowCount() const override { return int(m_rows.size()); }
    int currentRow() const override { return m_current; }
    void setCurrentRow(int row) override { m_current = row; }
    QVariant value(const QString &column) const override
    {
        const int c = int(m_columns.indexOf(column));
        if (c < 0 || m_current < 0 || m_current >= rowCount())
            return {};
        // A row shorter than the column list gives an empty value for the columns it lacks.
        return m_rows[m_current].value(c);
    }

private:
    QStringList m_columns;
    QList<QVariantList> m_rows;
    int m_current;
};
