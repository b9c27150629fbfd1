/*
 * Rewrites an SQLite statement into PostgreSQL's form. translate() scans the text once from left
 * to right, copying quoted text and comments unchanged, lowering quoted identifiers and numbering
 * parameters; upsert() then recasts an INSERT OR form in the result. The order matters: the
 * pattern in upsert() meets $n and lowered quoted names, not the original spelling.
 */
#include "server/PgSql.h"

#include <QRegularExpression>

namespace PgSql {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

QString quoted(const QString &identifier)
{
    return u'"' + QString(identifier).replace(u'"', QStringLiteral("\"\"")).toLower() + u'"';
}

QString upsert(const QString &sql)
{
    // Captures the action, an optional quote, the table, the column list and the rest. A closing
    // semicolon is left out, since ON CONFLICT is appended after the rest.
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*INSERT\s+OR\s+(REPLACE|IGNORE)\s+INTO\s+("?)(\w+)\2\s*\(([^)]*)\)(.*?)\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = form.match(sql);
    if (!m.hasMatch())
        return sql;
    const QString table = m.captured(3);
    const QString insert = QStringLiteral("INSERT INTO %1 (%2)%3").arg(table, m.captured(4), m.captured(5));
    if (m.captured(1).compare(QLatin1String("IGNORE"), Qt::CaseInsensitive) == 0)
        return insert + QStringLiteral(" ON CONFLICT DO NOTHING");
    // For frdo with columns student_id,a the result ends in ON CONFLICT (student_id) DO UPDATE SET
    // a=EXCLUDED.a; columns not listed keep their values. The server demands a unique index on the
    // key column.
    const QString key = keyColumn(table);
    QStringList sets;
    for (const QString &column : m.captured(4).split(u',')) {
        const QString c = column.trimmed();
        if (QString(c).remove(u'"').compare(key, Qt::CaseInsensitive) != 0)
            sets << QStringLiteral("%1=EXCLUDED.%1").arg(c);
    }
    // With the key as the sole column there is nothing to set, and DO UPDATE needs at least one
    // assignment.
    if (sets.isEmpty())
        return insert + QStringLiteral(" ON CONFLICT (%1) DO NOTHING").arg(key);
    return insert + QStringLiteral(" ON CONFLICT (%1) DO UPDATE SET %2").arg(key, sets.join(u','));
}

} // namespace

QString keyColumn(const QString &table)
{
    const QString t = table.toLower();
    if (t == QLatin1String("frdo"))
        return QStringLiteral("student_id");
    if (t == QLatin1String("frdo_defaults"))
        return QStringLiteral("name");
    return QStringLiteral("id");
}

Translated translate(const QString &sql)
{
    Translated out;
    QString &r = out.sql;
    r.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (c == u'\'') { // text, '' inside
            // A doubled quote is stepped over as a pair, so the ? inside 'it''s ?' is not taken
            // for a parameter.
            qsizetype j = i + 1;
            while (j < n && !(sql.at(j) == u'\'' && (j + 1 >= n || sql.at(j + 1) != u'\'')))
                j += sql.at(j) == u'\'' ? 2 : 1;
            r += sql.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == u'"' || c == u'[') { // an identifier
            const QChar close = c == u'"' ? u'"' : u']';
            QString name;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (sql.at(j) == close) {
                    if (close == u'"' && j + 1 < n && sql.at(j + 1) == u'"') {
                        name += u'"';
                        ++j;
                        continue;
                    }
                    break;
                }
                name += sql.at(j);
            }
            r += quoted(name);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') { // a comment
            const qsizetype end = sql.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? n : end;
            r += sql.mid(i, stop - i);
            i = stop;
        } else if (c == u'?') {
            qsizetype j = i + 1;
            while (j < n && sql.at(j).isDigit())
                ++j;
            if (j > i + 1) { // ?NNN: that number
                // The list is filled up to the given number: ?3 alone makes three entries, and a
                // plain ? after it becomes $4.
                const int index = sql.mid(i + 1, j - i - 1).toInt();
                while (out.parameters.size() < index)
                    out.parameters << QString();
                r += u'$' + QString::number(index);
            } else {
                out.parameters << QString();
                r += u'$' + QString::number(out.parameters.size());
            }
            i = j;
        } else if (c == u':' && i + 1 < n && isNameStart(sql.at(i + 1)) && (i == 0 || sql.at(i - 1) != u':')) {
            // A cast such as x::text does not come here: its first colon is followed by a colon,
            // its second preceded by one.
            qsizetype j = i + 1;
            while (j < n && isNamePart(sql.at(j)))
                ++j;
            const QString name = sql.mid(i, j - i);
            // A name met again gets its first number: a=:id OR b=:id uses $1 twice.
            qsizetype index = out.parameters.indexOf(name);
            if (index < 0) {
                out.parameters << name;
                index = out.parameters.size() - 1;
            }
            r += u'$' + QString::number(index + 1);
            i = j;
        } else {
            r += c;
            ++i;
        }
    }
    r = upsert(r);
    return out;
}

} // namespace PgSql
