/*
 * Turns the text of an expression into a tree and works out its value against a scope. Parser has
 * a function for each level of precedence, from orExpr() down to primary(), which take their
 * operands from the next tighter one; a null node means failure and travels up while the first
 * message is kept. eval() walks the finished tree, asks the scope for names and throws EvalError
 * on a fault, which evaluate() turns into an invalid value and a message. The depth limit applied
 * while parsing also bounds the recursion of eval().
 */
#include "report/ReportExpression.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <vector>

struct ReportExpression::Node {
    enum class Type { Constant, Variable, Field, Unary, Binary };
    // Constant has to stay the default: the parser's literal branches fill in `constant` and never
    // set the type.
    Type type = Type::Constant;
    QVariant constant;
    QString name;           // variable name, or dataset name of a field
    QString field;
    QString op;             // lower-case operator
    std::unique_ptr<Node> a, b;
    int depth = 1;          // levels of the tree below and including this node
};

using Node = ReportExpression::Node;

namespace {

// Thrown by toNumber() and eval() and caught in evaluate(), so a fault deep in the tree needs no
// checks on the way up.
struct EvalError {
    QString message;
};

// Parsing, evaluating and freeing recurse once per level: a deeper expression
// (thousands of brackets or a long chain of operators) would exhaust the stack.
constexpr int maxDepth = 256;

QString tooComplex()
{
    return QStringLiteral("слишком сложное выражение");
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#');
}

class Parser {
public:
    explicit Parser(const QString &text) : s(text) {}

    std::unique_ptr<Node> parseAll()
    {
        auto node = orExpr();
        skipSpace();
        // Text left after a complete expression is an error, so "a b" is refused rather than read
        // as "a".
        if (node && pos < s.size())
            return fail(QStringLiteral("лишние символы «%1»").arg(s.mid(pos)));
        return node;
    }

    QString error;

private:
    std::unique_ptr<Node> fail(const QString &message)
    {
        if (error.isEmpty())
            error = message;
        return nullptr;
    }

    // Counts the levels of recursion of the parse functions that nest.
    class Nesting {
    public:
        // Brackets create no node, so Node::depth cannot count them and this counter must. The
        // outermost orExpr() takes one level itself: 255 nested bracket pairs pass, one more
        // fails.
        explicit Nesting(Parser &p) : m_p(p) { ++m_p.m_nesting; }
        ~Nesting() { --m_p.m_nesting; }
        bool tooDeep() const { return m_p.m_nesting > maxDepth; }
    private:
        Parser &m_p;
    };

    void skipSpace()
    {
        while (pos < s.size() && s[pos].isSpace())
            ++pos;
    }

    // Matches a symbol or a keyword (keywords must end at a non-name character).
    bool accept(const char *token)
    {
        skipSpace();
        const QLatin1String t(token);
        if (s.mid(pos, t.size()).compare(t, Qt::CaseInsensitive) != 0)
            return false;
        // Keeps a keyword from matching the start of a longer name: "or" is not taken from
        // "order". Symbols skip this test, so "a+b" needs no spaces.
        if (isNameChar(QLatin1Char(token[0])) && pos + t.size() < s.size() && isNameChar(s[pos + t.size()]))
            return false;
        pos += t.size();
        return true;
    }

    std::unique_ptr<Node> binary(const char *op, std::unique_ptr<Node> a, std::unique_ptr<Node> b)
    {
        if (!a || !b)
            return nullptr;
        auto n = std::make_unique<Node>();
        n->type = Node::Type::Binary;
        // Stores the parser's own token, not the spelling in the text, so "AND" becomes "and" and
        // eval() can compare exactly.
        n->op = QLatin1String(op);
        n->depth = 1 + std::max(a->depth, b->depth);
        n->a = std::move(a);
        n->b = std::move(b);
        // A chain such as 1+1+1 is built in a loop and deepens the tree without deepening the
        // parser's recursion, so Nesting misses it. Each operator adds a level on the left: 256
        // operands pass, 257 fail.
        if (n->depth > maxDepth)
            return fail(tooComplex());
        return n;
    }

    std::unique_ptr<Node> orExpr()
    {
        const Nesting nesting(*this);
        if (nesting.tooDeep())
            return fail(tooComplex());
        auto left = andExpr();
        while (left && accept("or"))
            left = binary("or", std::move(left), andExpr());
        return left;
    }

    std::unique_ptr<Node> andExpr()
    {
        auto left = comparison();
        while (left && accept("and"))
            left = binary("and", std::move(left), comparison());
        return left;
    }

    // Takes at most one comparison: in "a = b = c" the second "=" is left over and parseAll()
    // refuses it. Brackets are needed to compare a comparison's result.
    std::unique_ptr<Node> comparison()
    {
        auto left = additive();
        if (!left)
            return left;
        // Longer tokens must come before their prefixes. With "<" tried first, "a <= b" would
        // leave "= b" as the right operand and fail.
        for (const char *op : {"<>", "<=", ">=", "=", "<", ">"}) {
            if (accept(op))
                return binary(op, std::move(left), additive());
        }
        return left;
    }

    std::unique_ptr<Node> additive()
    {
        auto left = multiplicative();
        // Looping instead of recursing groups from the left: 10 - 3 - 2 becomes (10 - 3) - 2,
        // which is 5.
        while (left) {
            if (accept("+"))
                left = binary("+", std::move(left), multiplicative());
            else if (accept("-"))
                left = binary("-", std::move(left), multiplicative());
            else
                break;
        }
        return left;
    }

    std::unique_ptr<Node> multiplicative()
    {
        auto left = unary();
        while (left) {
            const char *op = nullptr;
            for (const char *candidate : {"*", "/", "div", "mod"}) {
                if (accept(candidate)) {
                    op = candidate;
                    break;
                }
            }
            if (!op)
                break;
            left = binary(op, std::move(left), unary());
        }
        return left;
    }

    // Signs bind tighter than any binary operator, and so does "not": "not a = b" means (not a) =
    // b. Recursing into itself allows runs such as "not not a", which is why the nesting is
    // counted here too.
    std::unique_ptr<Node> unary()
    {
        for (const char *op : {"-", "not"}) {
            if (accept(op)) {
                const Nesting nesting(*this);
                if (nesting.tooDeep())
                    return fail(tooComplex());
                auto operand = unary();
                if (!operand)
                    return nullptr;
                auto n = std::make_unique<Node>();
                n->type = Node::Type::Unary;
                n->op = QLatin1String(op);
                n->depth = operand->depth + 1;
                n->a = std::move(operand);
                return n;
            }
        }
        return primary();
    }

    std::unique_ptr<Node> primary()
    {
        skipSpace();
        if (pos >= s.size())
            return fail(QStringLiteral("выражение оборвано"));
        const QChar c = s[pos];
        if (c == QLatin1Char('(')) {
            ++pos;
            auto inner = orExpr();
            if (inner && !accept(")"))
                return fail(QStringLiteral("нет закрывающей скобки"));
            return inner;
        }
        // An operand is due here, so "<" cannot be the comparison, which comparison() accepts only
        // after its left side. Both uses can meet, as in "a < <b>".
        if (c == QLatin1Char('<')) {
            // <Name> or <DataSet."Field">: the angle brackets only delimit the name.
            ++pos;
            auto inner = reference();
            if (inner && (pos >= s.size() || s[pos] != QLatin1Char('>')))
                return fail(QStringLiteral("нет закрывающей угловой скобки"));
            ++pos;
            return inner;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString text;
            if (!quoted(&text))
                return fail(QStringLiteral("строка не закрыта"));
            auto n = std::make_unique<Node>();
            n->constant = text;
            return n;
        }
        // Must precede the name test, because isNameChar() accepts digits too. A bare name
        // therefore cannot begin with a digit, but one in angle brackets can.
        if (c.isDigit())
            return numberLiteral();
        if (isNameChar(c))
            return reference();
        return fail(QStringLiteral("неожиданный символ «%1»").arg(c));
    }

    // A quoted text starting at pos; a doubled quote stands for itself.
    bool quoted(QString *text)
    {
        const QChar quote = s[pos++];
        while (pos < s.size()) {
            if (s[pos] == quote) {
                // 'it''s' gives it's: the first quote of the pair is kept, both are skipped and
                // the text goes on.
                if (pos + 1 < s.size() && s[pos + 1] == quote) {
                    text->append(quote);
                    pos += 2;
                    continue;
                }
                ++pos;
                return true;
            }
            text->append(s[pos++]);
        }
        return false;
    }

    std::unique_ptr<Node> numberLiteral()
    {
        const qsizetype start = pos;
        while (pos < s.size() && (s[pos].isDigit() || s[pos] == QLatin1Char('.')))
            ++pos;
        bool ok = false;
        const QString digits = s.mid(start, pos - start);
        auto n = std::make_unique<Node>();
        // The point decides the type, which later decides whether arithmetic yields an integer: 12
        // is stored as a 64-bit integer, 12.0 as a double. Two points, or an integer too big for
        // 64 bits, leave ok false.
        if (digits.contains(QLatin1Char('.')))
            n->constant = digits.toDouble(&ok);
        else
            n->constant = digits.toLongLong(&ok);
        if (!ok)
            return fail(QStringLiteral("неверное число «%1»").arg(digits));
        return n;
    }

    std::unique_ptr<Node> reference()
    {
        skipSpace();
        const qsizetype start = pos;
        while (pos < s.size() && isNameChar(s[pos]))
            ++pos;
        const QString name = s.mid(start, pos - start);
        if (name.isEmpty())
            return fail(QStringLiteral("ожидалось имя"));
        auto n = std::make_unique<Node>();
        n->name = name;
        // Only a point directly followed by a double quote makes a field. `name` then holds the
        // dataset, and stepping over the point puts pos on the quote, where quoted() expects it.
        if (pos + 1 < s.size() && s[pos] == QLatin1Char('.') && s[pos + 1] == QLatin1Char('"')) {
            ++pos;
            if (!quoted(&n->field))
                return fail(QStringLiteral("имя поля не закрыто"));
            n->type = Node::Type::Field;
        } else {
            n->type = Node::Type::Variable;
        }
        return n;
    }

    // Held by reference, so the text must outlive the parser; parse() uses both within one call.
    const QString &s;
    qsizetype pos = 0;
    int m_nesting = 0;
};

// Bool counts as a number, so true adds as 1 and false compares equal to 0.
bool isNumeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isInteger(const QVariant &v)
{
    return isNumeric(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

bool isText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString;
}

// A number for arithmetic: numbers as they are, an empty value as 0, text when
// it reads as a number (with a point or a comma).
double toNumber(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    if (isNumeric(v))
        return v.toDouble();
    QString text = v.toString().trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    double d = text.toDouble(&ok);
    // The comma is tried only after the plain reading fails: "1,5" gives 1.5, while "1.234,5"
    // becomes "1.234.5" and is a fault.
    if (!ok)
        d = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok)
        throw EvalError{QStringLiteral("«%1» не число").arg(text)};
    return d;
}

// Tells whether an operand lets the result stay an integer. A missing value does, and so does the
// text "2", but not the text "2.0" or a double, even a whole one.
bool integerValued(const QVariant &v)
{
    if (isInteger(v) || !v.isValid())
        return true;
    if (isText(v)) {
        bool ok = false;
        v.toString().trimmed().toLongLong(&ok);
        return ok;
    }
    return false;
}

QVariant numberResult(double d, bool integral)
{
    // Below 9e15 a double holds every whole number exactly, so the conversion loses nothing;
    // larger results stay doubles.
    if (integral && std::abs(d) < 9e15)
        return QVariant(qint64(std::llround(d)));
    return QVariant(d);
}

// A missing value is false. Text is false when empty, "0" or "false" in any case; other text is
// true, "0.0" included.
bool truth(const QVariant &v)
{
    if (isNumeric(v))
        return v.toDouble() != 0;
    return !v.toString().isEmpty() && v.toString() != QLatin1String("0") &&
           v.toString().compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

// Gives a negative, zero or positive result. A missing value counts as 0 beside a number but as
// empty text beside text. If only one side is a number the printed forms are compared by
// character, so '10' < 9 holds.
int compare(const QVariant &a, const QVariant &b)
{
    if ((isNumeric(a) || !a.isValid()) && (isNumeric(b) || !b.isValid())) {
        const double x = toNumber(a), y = toNumber(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate) {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(ReportExpression::toText(a), ReportExpression::toText(b));
}

QVariant eval(const Node &n, ReportExpressionScope &scope)
{
    switch (n.type) {
    case Node::Type::Constant:
        return n.constant;
    case Node::Type::Variable:
        return scope.variable(n.name);
    case Node::Type::Field:
        return scope.field(n.name, n.field);
    case Node::Type::Unary: {
        const QVariant v = eval(*n.a, scope);
        if (n.op == QLatin1String("not"))
            return !truth(v);
        return numberResult(-toNumber(v), integerValued(v));
    }
    case Node::Type::Binary:
        break;
    }
    const QString &op = n.op;
    // The right side is evaluated only when the left has not settled the answer: with x = 0, "x <>
    // 0 and 10 / x > 1" is false instead of a division fault.
    if (op == QLatin1String("and"))
        return truth(eval(*n.a, scope)) && truth(eval(*n.b, scope));
    if (op == QLatin1String("or"))
        return truth(eval(*n.a, scope)) || truth(eval(*n.b, scope));
    const QVariant a = eval(*n.a, scope), b = eval(*n.b, scope);
    if (op == QLatin1String("+")) {
        // Must be tested before the arithmetic: '1' + 2 gives the text 12, not 3. Dates are joined
        // in their printed form as well.
        if (isText(a) || isText(b) || a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate)
            return ReportExpression::toText(a) + ReportExpression::toText(b);
        return numberResult(toNumber(a) + toNumber(b), integerValued(a) && integerValued(b));
    }
    if (op == QLatin1String("-") || op == QLatin1String("*")) {
        const double x = toNumber(a), y = toNumber(b);
        return numberResult(op == QLatin1String("-") ? x - y : x * y, integerValued(a) && integerValued(b));
    }
    if (op == QLatin1String("/") || op == QLatin1String("div") || op == QLatin1String("mod")) {
        const double x = toNumber(a), y = toNumber(b);
        if (y == 0)
            throw EvalError{QStringLiteral("деление на ноль")};
        if (op == QLatin1String("/"))
            return numberResult(x / y, false);
        // Whole-number division works on 64-bit integers.
        constexpr double limit = 9.2e18;
        // Converting a double outside the 64-bit range is undefined, hence the check before the
        // casts. The negated form also catches NaN, for which every "<" is false.
        if (!(std::abs(x) < limit && std::abs(y) < limit))
            throw EvalError{QStringLiteral("число слишком велико для %1").arg(op)};
        const qint64 xi = qint64(std::trunc(x)), yi = qint64(std::trunc(y));
        // The earlier zero test sees the untruncated divisor: in 7 div 0.5 it lets 0.5 through,
        // which becomes 0 only here.
        if (yi == 0)
            throw EvalError{QStringLiteral("деление на ноль")};
        // Both operands have lost their fractions, so 7.9 div 2 is 3. The remainder takes the sign
        // of the left side: -7 mod 3 is -1.
        return QVariant(op == QLatin1String("div") ? xi / yi : xi % yi);
    }
    const int c = compare(a, b);
    if (op == QLatin1String("="))
        return c == 0;
    if (op == QLatin1String("<>"))
        return c != 0;
    if (op == QLatin1String("<"))
        return c < 0;
    if (op == QLatin1String(">"))
        return c > 0;
    if (op == QLatin1String("<="))
        return c <= 0;
    return c >= 0;
}

} // namespace

// These are defaulted here rather than in the header because destroying unique_ptr<Node> needs the
// complete Node.
ReportExpression::ReportExpression() = default;
ReportExpression::ReportExpression(ReportExpression &&) noexcept = default;
ReportExpression &ReportExpression::operator=(ReportExpression &&) noexcept = default;
ReportExpression::~ReportExpression() = default;

ReportExpression ReportExpression::parse(const QString &text, QString *error)
{
    Parser parser(text);
    ReportExpression e;
    e.m_root = parser.parseAll();
    if (!e.m_root && error)
        *error = parser.error.isEmpty() ? QStringLiteral("пустое выражение") : parser.error;
    return e;
}

// `error` is written only on a fault and never cleared, so pass an empty string to tell a fault
// from a value that is merely missing. An invalid expression sets no message here.
QVariant ReportExpression::evaluate(ReportExpressionScope &scope, QString *error) const
{
    if (!m_root)
        return {};
    try {
        return eval(*m_root, scope);
    } catch (const EvalError &e) {
        if (error)
            *error = e.message;
        return {};
    }
}

QString ReportExpression::toText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Whole doubles print as plain integers, so 6 / 3, which is a double, prints as 2.
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9e15)
            return QString::number(qint64(d));
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3, with the
        // locale's decimal sign.
        return QLocale().toString(d, 'g', 15);
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

// False counts as zero because isNumeric() includes Bool; the text "0" and a missing value do not.
bool ReportExpression::isZero(const QVariant &value)
{
    return isNumeric(value) && value.toDouble() == 0;
}
