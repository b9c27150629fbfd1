#include "report/ReportText.h"

#include <QStringList>

namespace {

// Index of the ']' that closes the '[' at `open`, skipping quoted text and nested
// brackets; -1 when it is never closed.
qsizetype closingBracket(const QString &s, qsizetype open)
{
    int depth = 0;
    QChar quote;
    for (qsizetype i = open; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = c;
        else if (c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char(']') && --depth == 0)
            return i;
    }
    return -1;
}

} // namespace

ReportText::ReportText(const QString &text)
{
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == QLatin1Char('[')) {
            const qsizetype close = closingBracket(text, i);
            if (close > i) {
                const QString source = text.mid(i + 1, close - i - 1);
                ReportExpression e = ReportExpression::parse(source);
                if (e.isValid()) {
                    if (!literal.isEmpty())
                        m_parts.push_back({literal, {}});
                    literal.clear();
                    m_parts.push_back({source, std::move(e)});
                } else {
                    literal += text.mid(i, close - i + 1);
                }
                i = close + 1;
                continue;
            }
        }
        literal += text[i++];
    }
    if (!literal.isEmpty())
        m_parts.push_back({literal, {}});
}

bool ReportText::mentions(const QString &name) const
{
    for (const Part &p : m_parts) {
        if (p.expression.isValid() && p.text.contains(name))
            return true;
    }
    return false;
}

QString ReportText::evaluate(ReportExpressionScope &scope, bool hideZeros, QStringList *errors) const
{
    QString out;
    for (const Part &p : m_parts) {
        if (!p.expression.isValid()) {
            out += p.text;
            continue;
        }
        QString error;
        const QVariant v = p.expression.evaluate(scope, &error);
        if (!error.isEmpty() && errors)
            errors->append(QStringLiteral("[%1]: %2").arg(p.text, error));
        if (hideZeros && ReportExpression::isZero(v))
            continue;
        out += ReportExpression::toText(v);
    }
    return out;
}
