#pragma once

#include <QString>
#include <QVariant>

#include <memory>

// Answers the names an expression refers to.
class ReportExpressionScope {
public:
    virtual ~ReportExpressionScope() = default;
    // A plain name: [Фамилия], [first_line_number], <Line#>.
    virtual QVariant variable(const QString &name) = 0;
    // A dataset field: [Student."ФИО"].
    virtual QVariant field(const QString &dataSet, const QString &field) = 0;
};

// What stands between brackets in a memo: numbers, 'text' or "text", names,
// <Name> (the same as a name), DataSet."Field", + - * / div mod, comparisons
// = <> < > <= >=, and or not, parentheses. "+" joins when either side is text.
class ReportExpression {
public:
    struct Node;

    ReportExpression();
    ReportExpression(ReportExpression &&) noexcept;
    ReportExpression &operator=(ReportExpression &&) noexcept;
    ~ReportExpression();

    // Parses `text`; on failure the result is invalid and `error` says why.
    static ReportExpression parse(const QString &text, QString *error = nullptr);
    bool isValid() const { return bool(m_root); }

    // An invalid expression gives an invalid value. Faults (a division by zero,
    // text where a number is needed) give an invalid value and set `error`.
    QVariant evaluate(ReportExpressionScope &scope, QString *error = nullptr) const;

    // How a value prints: numbers without trailing zeros in the current locale,
    // dates as dd.MM.yyyy, nothing for an invalid value.
    static QString toText(const QVariant &value);
    static bool isZero(const QVariant &value);

private:
    std::unique_ptr<Node> m_root;
};
