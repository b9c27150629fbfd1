/*
 * Copies a query's result into memory and serves it through a row cursor, with -1 meaning no
 * current row. Loading also replaces dative names from the office dictionary and puts the cursor
 * on the first row. After reorder() a row must be selected again before value() returns anything.
 */
#include "printing/StudentsRowSource.h"

#include "cards/DativeDictionary.h"
#include "journal/TGradixZQuery.h"

void StudentsRowSource::load(TGradixZQuery &query, const QString &selectSql)
{
    // Cleared before the query runs, so if opening it raises an error no rows of an earlier load
    // remain.
    m_columns.clear();
    m_rows.clear();
    m_current = -1;
    query.close();
    query.setSql(selectSql);
    query.open();
    for (int c = 0; c < query.columnCount(); ++c)
        m_columns << query.columnName(c);
    for (; !query.eof(); query.next()) {
        QVariantList row;
        row.reserve(m_columns.size());
        for (int c = 0; c < m_columns.size(); ++c)
            row << query.value(c);
        m_rows << row;
    }
    query.close();
    // The office's own datives win over what a card stored before they were remembered.
    const DativeDictionary &office = DativeDictionary::office();
    auto column = [this](const char *name) {
        for (qsizetype c = 0; c < m_columns.size(); ++c) {
            if (m_columns.at(c).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return c;
        }
        return qsizetype(-1);
    };
    const qsizetype fio = column("FIO"), dative = column("dat_FIO"), sex = column("sex");
    // Needs both name columns; "sex" is optional and passed as empty text when absent.
    if (!office.isEmpty() && fio >= 0 && dative >= 0) {
        for (QVariantList &row : m_rows)
            row[dative] = office.printed(row[fio].toString(), row[dative].toString(), sex >= 0 ? row[sex].toString() : QString());
    }
    if (!m_rows.isEmpty())
        m_current = 0;
}

void StudentsRowSource::setRows(const QStringList &columns, const QList<QVariantList> &rows)
{
    m_columns = columns;
    m_rows = rows;
    m_current = rows.isEmpty() ? -1 : 0;
}

QVariant StudentsRowSource::value(const QString &column) const
{
    if (m_current < 0 || m_current >= m_rows.size())
        return {};
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].compare(column, Qt::CaseInsensitive) == 0) {
            // value(c) gives an invalid QVariant when a row is shorter than the column list, where
            // at(c) would be out of range.
            const QVariant &v = m_rows[m_current].value(c);
            return v.isNull() ? QVariant() : v;
        }
    }
    return {};
}

void StudentsRowSource::reorder(const QList<int> &order)
{
    QList<QVariantList> rows;
    rows.reserve(order.size());
    for (int i : order)
        if (i >= 0 && i < m_rows.size())
            rows << m_rows.at(i);
    // Indexes out of range were dropped above, so {0, 5} over two rows yields one and the old
    // order stays. Only counts are compared, so the caller must give each index once.
    if (rows.size() == m_rows.size())
        m_rows = rows;
    m_current = -1;
}
