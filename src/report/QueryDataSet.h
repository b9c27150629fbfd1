#pragma once

#include "report/ReportDataSet.h"

#include <QList>

class ReportRowSource;

// A dataset over a row source (the program's database query). Layouts see the
// columns under aliases; columns without an alias, or hidden, are not fields.
class QueryDataSet : public ReportDataSet {
public:
    enum class Range {
        CurrentRecord,  // only the record the source is on; the cursor is not moved
        AllRecords,     // every record from the first; the source's cursor follows
    };
    struct Field {
        QString column;
        QString alias;
        bool hidden = false;
    };

    QueryDataSet(const QString &name, ReportRowSource *source, const QList<Field> &fields, Range range);

    QStringList fieldNames() const override;
    void first() override;
    void next() override;
    void prior() override;
    bool eof() override;
    QVariant value(const QString &field) override;

private:
    ReportRowSource *m_source;
    QList<Field> m_fields;
    Range m_range;
    int m_row = 0;          // AllRecords: the row the dataset is on
    bool m_pastCurrent = false; // CurrentRecord: next() was called
};
