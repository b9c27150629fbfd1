#pragma once

#include "report/ReportExpression.h"

#include <QDate>
#include <QSet>
#include <QStringList>

class Report;

// Answers names during preparation, in this order: the system variables Line#,
// Page#, TotalPages# and Date; then the report's variable callback; then the
// layout's own variables; anything else is empty. Fields come from the report's
// registered datasets.
class ReportValueResolver : public ReportExpressionScope {
public:
    explicit ReportValueResolver(Report &report) : m_report(report) {}

    int line = 0;           // row number within the data band being printed, from 1
    int page = 0;           // page number within the document being prepared, from 1
    int totalPages = 0;
    QDate date = QDate::currentDate();

    QVariant variable(const QString &name) override;
    QVariant field(const QString &dataSet, const QString &field) override;

    // Faults met while evaluating (a layout variable that fails, ...).
    QStringList errors;

private:
    Report &m_report;
    QSet<QString> m_evaluating;     // layout variables being worked out, against cycles
};
