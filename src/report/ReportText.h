#pragma once

#include "report/ReportExpression.h"

#include <QString>
#include <QStringList>

#include <vector>

// A memo's text split into literal pieces and bracketed expressions, parsed once
// and evaluated for every row and page.
class ReportText {
public:
    explicit ReportText(const QString &text);

    // True when some expression refers to `name` (as <name> or plain).
    bool mentions(const QString &name) const;

    // The text with every expression replaced by its value. Expressions that do
    // not parse stay as written, brackets included, so the layout's author sees them,
    // and are reported in `errors`. Faults of evaluation are appended to `errors`
    // and the expression prints empty.
    QString evaluate(ReportExpressionScope &scope, bool hideZeros, QStringList *errors) const;

    bool isConstant() const { return m_parts.size() <= 1 && (m_parts.empty() || !m_parts.front().expression.isValid()); }

private:
    struct Part {
        QString text;                   // a literal, or the source of the expression
        ReportExpression expression;    // valid for an expression part
    };
    std::vector<Part> m_parts;
    QStringList m_parseErrors;
};
