#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Rows a master data band runs through. Field names are the aliases layouts use
// in [DataSet."Field"].
class ReportDataSet {
public:
    explicit ReportDataSet(const QString &name) : m_name(name) {}
    virtual ~ReportDataSet() = default;

    const QString &name() const { return m_name; }
    virtual QStringList fieldNames() const = 0;
    bool hasField(const QString &field) const { return fieldNames().contains(field); }

    virtual void first() = 0;
    virtual void next() = 0;
    virtual void prior() = 0;
    virtual bool eof() = 0;
    // Value of a field in the current row; invalid for an unknown field.
    virtual QVariant value(const QString &field) = 0;

private:
    QString m_name;
};
