#pragma once

#include "report/ReportRowSource.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TGradixZQuery;

// The graduates of the journal as the report engine reads them: every column of
// `students`, one record per graduate in the order of the main list. The records are
// read once when printing starts, so the engine can move freely between them while
// the journal's own queries are used for the cards.
class StudentsRowSource : public ReportRowSource {
public:
    // Runs `selectSql` (the main list's statement) on `query` and keeps the rows.
    // Raises JournalError when the journal cannot be read.
    void load(TGradixZQuery &query, const QString &selectSql);
    // For tests and tools: rows given directly.
    void setRows(const QStringList &columns, const QList<QVariantList> &rows);
    // Puts the records in the order `order` gives (each a record index, once); the
    // cursor goes before the first.
    void reorder(const QList<int> &order);

    int rowCount() const override { return int(m_rows.size()); }
    int currentRow() const override { return m_current; }
    void setCurrentRow(int row) override { m_current = row; }
    // Value of a column of the current record; columns compare without regard to case.
    // NULL and unknown columns give an invalid value.
    QVariant value(const QString &column) const override;

    // The record number of the current record as the main list counts it (from 1);
    // 0 when there is none.
    int currentRecordNumber() const { return m_current + 1; }
    const QStringList &columns() const { return m_columns; }

private:
    QStringList m_columns;
    QList<QVariantList> m_rows;
    int m_current = -1;
};
