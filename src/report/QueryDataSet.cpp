/*
 * Presents a row source as a report dataset, either as a walk over all its rows or as a single
 * pass over the record it stands on. A reader calls first(), then tests eof(), reads values and
 * calls next().
 */
#include "report/QueryDataSet.h"

#include "report/ReportRowSource.h"

QueryDataSet::QueryDataSet(const QString &name, ReportRowSource *source, const QList<Field> &fields, Range range)
    : ReportDataSet(name), m_source(source), m_fields(fields), m_range(range)
{
}

QStringList QueryDataSet::fieldNames() const
{
    QStringList names;
    for (const Field &f : m_fields) {
        if (!f.hidden)
            names << f.alias;
    }
    return names;
}

void QueryDataSet::first()
{
    if (m_range == Range::CurrentRecord) {
        m_pastCurrent = false;
        return;
    }
    m_row = 0;
    // An empty source is left untouched, and eof() is true at once.
    if (m_row < m_source->rowCount())
        m_source->setCurrentRow(m_row);
}

void QueryDataSet::next()
{
    if (m_range == Range::CurrentRecord) {
        m_pastCurrent = true;
        return;
    }
    // The row may run past the end while the source stays on its last record. With three rows,
    // m_row 3 means eof, and prior() goes back to 2.
    ++m_row;
    if (m_row < m_source->rowCount())
        m_source->setCurrentRow(m_row);
}

void QueryDataSet::prior()
{
    if (m_range == Range::CurrentRecord) {
        m_pastCurrent = false;
        return;
    }
    if (m_row > 0)
        --m_row;
    if (m_row < m_source->rowCount())
        m_source->setCurrentRow(m_row);
}

bool QueryDataSet::eof()
{
    if (m_range == Range::CurrentRecord) {
        // A source with no valid current record gives no rows instead of one.
        const int current = m_source->currentRow();
        return m_pastCurrent || current < 0 || current >= m_source->rowCount();
    }
    return m_row >= m_source->rowCount();
}

QVariant QueryDataSet::value(const QString &field)
{
    for (const Field &f : m_fields) {
        if (!f.hidden && f.alias == field)
            return m_source->value(f.column);
    }
    return {};
}
