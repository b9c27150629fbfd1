/*
 * Splits a text once into literal parts and bracketed expressions, then builds the result from
 * those parts at each evaluation. BracketMatcher finds where a bracket ends, and the constructor
 * tries to parse what lies between. Source that does not parse stays in the text as written, and
 * its error is kept and reported at each evaluation.
 */
#include "report/ReportText.h"

#include <QStringList>

#include <vector>

namespace {

// Kept apart from -1, which is a final answer, so that an unclosed bracket is not scanned again.
constexpr qsizetype notScanned = -2;

// Where the ']' closing each '[' stands, skipping quoted text and nested brackets;
// -1 when it is never closed. One scan answers every '[' it meets outside quotes,
// since a scan from any of them would follow the same path: text full of unclosed
// brackets is read once, not once per bracket.
class BracketMatcher {
public:
    explicit BracketMatcher(const QString &s) : m_s(s), m_close(size_t(s.size()), notScanned) {}

    // The position has to be that of a '[' in the text.
    qsizetype closing(qsizetype open)
    {
        if (m_close[size_t(open)] == notScanned)
            scanFrom(open);
        return m_close[size_t(open)];
    }

private:
    // The stack pairs each ']' with the latest open '[': in "[a[b]c]" the bracket at 2 closes at 4
    // and the one at 0 at 6. An unclosed quote hides the rest of the text from this scan; brackets
    // inside it stay unscanned until asked for.
    void scanFrom(qsizetype open)
    {
        std::vector<qsizetype> opened;
        QChar quote;
        for (qsizetype i = open; i < m_s.size(); ++i) {
            const QChar c = m_s[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
            } else if (c == QLatin1Char('[')) {
                opened.push_back(i);
            } else if (c == QLatin1Char(']') && !opened.empty()) {
                qsizetype &close = m_close[size_t(opened.back())];
                if (close == notScanned)
                    close = i;
                opened.pop_back();
                if (opened.empty())
                    return;
            }
        }
        for (const qsizetype o : opened) {
            if (m_close[size_t(o)] == notScanned)
                m_close[size_t(o)] = -1;
        }
    }

    // Only a reference, so the text has to outlive the matcher.
    const QString &m_s;
    std::vector<qsizetype> m_close;   // by position; meaningful at '[' only
};

// An expression's source as a message quotes it: long ones are cut.
QString quotedSource(const QString &source)
{
    constexpr qsizetype shown = 60;
    return source.size() <= shown ? source : source.left(shown) + QChar(0x2026);
}

} // namespace

ReportText::ReportText(const QString &text)
{
    BracketMatcher brackets(text);
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == QLatin1Char('[')) {
            const qsizetype close = brackets.closing(i);
            // Also false for -1, in which case the '[' is taken as an ordinary character and
            // reading goes on right after it.
            if (close > i) {
                const QString source = text.mid(i + 1, close - i - 1);
                QString error;
                ReportExpression e = ReportExpression::parse(source, &error);
                if (e.isValid()) {
                    if (!literal.isEmpty())
                        m_parts.push_back({literal, {}});
                    literal.clear();
                    m_parts.push_back({source, std::move(e)});
                } else {
                    literal += text.mid(i, close - i + 1);
                    m_parseErrors << QStringLiteral("[%1]: %2").arg(quotedSource(source), error);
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

// Looks for the name anywhere in an expression's source, so a longer name containing it matches
// too; literal text does not count.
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
    if (errors)
        errors->append(m_parseErrors);
    QString out;
    for (const Part &p : m_parts) {
        if (!p.expression.isValid()) {
            out += p.text;
            continue;
        }
        QString error;
        const QVariant v = p.expression.evaluate(scope, &error);
        if (!error.isEmpty() && errors)
            errors->append(QStringLiteral("[%1]: %2").arg(quotedSource(p.text), error));
        // Only the expression's own output is dropped; literal text around it remains.
        if (hideZeros && ReportExpression::isZero(v))
            continue;
        out += ReportExpression::toText(v);
    }
    return out;
}
