/*
 * Resolves a name while an expression is being evaluated. A layout variable is parsed and
 * evaluated with this same object as its scope, so its value may name further variables and fields
 * and come back here recursively. Faults gather in the errors list.
 */
#include "report/ReportValueResolver.h"

#include "report/Report.h"
#include "report/ReportDataSet.h"

QVariant ReportValueResolver::variable(const QString &name)
{
    if (name == QLatin1String("Line#"))
        return line;
    if (name == QLatin1String("Page#"))
        return page;
    if (name == QLatin1String("TotalPages#"))
        return totalPages;
    if (name == QLatin1String("Date"))
        return date;

    if (const auto &callback = m_report.variableCallback()) {
        QVariant value;
        callback(name, value);
        if (value.isValid())
            return value;
    }

    for (const ReportVariable &v : m_report.variables) {
        if (v.name != name)
            continue;
        // Being in the set means this name is still being evaluated further up the stack: if A
        // uses B and B uses A, the second request for A stops here.
        if (m_evaluating.contains(name)) {
            errors << QStringLiteral("переменная %1 ссылается на саму себя").arg(name);
            return {};
        }
        QString parseError;
        const ReportExpression e = ReportExpression::parse(v.value, &parseError);
        if (!e.isValid())
            return v.value;     // plain text stands for itself
        m_evaluating.insert(name);
        QString error;
        const QVariant value = e.evaluate(*this, &error);
        // Removed again at once, so that a later use of the same variable is not taken for a
        // cycle.
        m_evaluating.remove(name);
        if (!error.isEmpty())
            errors << QStringLiteral("переменная %1: %2").arg(name, error);
        return value;
    }
    return {};
}

QVariant ReportValueResolver::field(const QString &dataSet, const QString &fieldName)
{
    ReportDataSet *set = m_report.dataSet(dataSet);
    if (!set)
        return {};
    return set->value(fieldName);
}
