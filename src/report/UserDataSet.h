#pragma once

#include "report/ReportDataSet.h"

#include <functional>

// A dataset whose rows the program supplies through callbacks. A callback left
// unset does nothing; without a CheckEOF callback the dataset has no rows.
class UserDataSet : public ReportDataSet {
public:
    UserDataSet(const QString &name, const QStringList &fields) : ReportDataSet(name), m_fields(fields) {}

    std::function<void()> onFirst;
    std::function<void()> onNext;
    std::function<void()> onPrior;
    // Sets the flag when the rows are exhausted; leaves it alone otherwise.
    std::function<void(bool &eof)> onCheckEOF;
    // Sets the value of a field for the current row; leaving it untouched prints empty.
    std::function<void(const QString &field, QVariant &value)> onGetValue;

    QStringList fieldNames() const override { return m_fields; }
    void first() override { if (onFirst) onFirst(); }
    void next() override { if (onNext) onNext(); }
    void prior() override { if (onPrior) onPrior(); }
    bool eof() override
    {
        if (!onCheckEOF)
            return true;
        bool flag = false;
        onCheckEOF(flag);
        return flag;
    }
    QVariant value(const QString &field) override
    {
        QVariant v;
        if (onGetValue)
            onGetValue(field, v);
        return v;
    }

private:
    QStringList m_fields;
};
