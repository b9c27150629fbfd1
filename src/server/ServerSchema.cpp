/*
 * Turns the table layout of a SQLite journal file into a PostgreSQL schema and finds such schemas
 * on a server. layoutOf() reads the file's tables into Table and Column values, create() makes
 * empty tables from them, and finish() sets the id counters, card versions and triggers. The rows
 * must be loaded between create() and finish(), because finish() reads ids from the tables.
 * Neither begins a transaction, so a caller who wants all or nothing must wrap the whole sequence.
 * A schema counts as a journal when it has a gradix_journal table.
 */
#include "server/ServerSchema.h"

#include "journal/CardListTables.h"
#include "journal/JournalError.h"
#include "journal/TGradixZQuery.h"
#include "server/ChangeListener.h"
#include "server/ServerConnection.h"

#include <QDate>

namespace ServerSchema {

namespace {

// Doubles the quotes inside, so "it's" becomes 'it''s'. Used where the text becomes part of the
// statement and cannot be bound.
QString literal(const QString &text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// The file's declared default (as SQLite keeps its text) for the server's column.
QString serverDefault(const QString &declared, Kind kind)
{
    QString value = declared.trimmed();
    if (value.isEmpty() || value.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return {};
    bool quoted = false;
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front()) {
        const QChar quote = value.front();
        // Undoes the doubling of quotes: the declared 'it''s' becomes it's, and literal() doubles
        // the quote again for the server.
        value = value.mid(1, value.size() - 2).replace(QString(2, quote), QString(quote));
        quoted = true;
    }
    bool ok = false;
    switch (kind) {
    case Kind::Whole: {
        // Quoted numbers are accepted too, so '5' gives 5. Text that is no number gives an empty
        // result, which create() takes as no default.
        const qlonglong n = value.trimmed().toLongLong(&ok);
        return ok ? QString::number(n) : QString();
    }
    case Kind::Real: {
        const double d = value.trimmed().toDouble(&ok);
        // Seventeen significant digits are enough to bring a double back unchanged.
        return ok ? QString::number(d, 'g', 17) : QString();
    }
    case Kind::Date: {
        // Both spellings end up as ISO dates: 01.09.2023 becomes '2023-09-01', and from 2023-09-01
        // 00:00:00 the first ten characters are used.
        QDate d = QDate::fromString(value, QStringLiteral("dd.MM.yyyy"));
        if (!d.isValid())
            d = QDate::fromString(value.left(10), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? literal(d.toString(QStringLiteral("yyyy-MM-dd"))) : QString();
    }
    case Kind::Text:
        // An unquoted number is a number to SQLite, which a text column keeps as its text.
        if (!quoted) {
            // An unquoted 007 therefore becomes '7', while a quoted '007' keeps its zeros.
            const qlonglong n = value.toLongLong(&ok);
            if (ok)
                return literal(QString::number(n));
        }
        return literal(value);
    }
    return {};
}

QString serverType(const Column &c)
{
    // An `id` key gets a sequence of its own, which finish() sets later. A whole-number key with
    // another name, such as student_id, takes its values from the rows written.
    if (c.key && c.kind == Kind::Whole)
        return c.name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0 ? QStringLiteral("bigserial")
                                                                              : QStringLiteral("bigint");
    switch (c.kind) {
    case Kind::Whole: return QStringLiteral("bigint");
    case Kind::Real: return QStringLiteral("double precision");
    case Kind::Date: return QStringLiteral("date");
    case Kind::Text: return QStringLiteral("text");
    }
    return QStringLiteral("text");
}

QString id(const QString &name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// PostgreSQL folds unquoted names to lower case, so tables and columns are created that way and
// the program's unquoted statements find them. The schema goes through id() and keeps its
// spelling.
QString lowId(const QString &name)
{
    return id(name.toLower());
}

} // namespace

int Table::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const QStringList &cardTables()
{
    // `students` and every table with rows under a card, as the card lists describe them.
    static const QStringList tables = [] {
        QStringList t{QStringLiteral("students")};
        for (const CardListTables::RowTable &r : CardListTables::rowTables())
            t << QString::fromLatin1(r.table);
        return t;
    }();
    return tables;
}

// The order of the tests matters and follows SQLite's own: INT is looked for before CHAR, and CHAR
// before REAL. BIGINT gives Whole and VARCHAR(20) gives Text. Dates are matched by the whole word
// first. Anything unmatched, such as DECIMAL(5,2), becomes Text.
Kind kindOf(const QString &declared)
{
    const QString t = declared.trimmed().toUpper();
    if (t == QLatin1String("DATE") || t == QLatin1String("DATETIME"))
        return Kind::Date;
    if (t.contains(QLatin1String("INT")))
        return Kind::Whole;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return Kind::Text;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return Kind::Real;
    return Kind::Text;
}

QList<Table> layoutOf(SQLite::Database &file)
{
    TGradixZQuery q(file);
    QStringList names;
    for (q.open(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' "
                               "ORDER BY name"));
         !q.eof(); q.next())
        names << q.text(0);
    q.close();
    QList<Table> tables;
    for (const QString &name : std::as_const(names)) {
        Table t{name, {}};
        for (q.open(QStringLiteral("PRAGMA table_info(\"%1\")").arg(name)); !q.eof(); q.next()) {
            Column c;
            c.name = q.text(QStringLiteral("name"));
            c.kind = kindOf(q.text(QStringLiteral("type")));
            // SQLite gives the column's position within the primary key here, and 0 for a column
            // outside it.
            c.key = q.text(QStringLiteral("pk")) != QLatin1String("0");
            c.notNull = q.text(QStringLiteral("notnull")) == QLatin1String("1");
            c.serverDefault = serverDefault(q.text(QStringLiteral("dflt_value")), c.kind);
            t.columns << c;
        }
        q.close();
        tables << t;
    }
    return tables;
}

// Asks the system catalog, so it also finds a journal whose schema this role may not use.
// journals() leaves such schemas out.
bool exists(ServerConnection &c, const QString &journal)
{
    return !c.value(QStringLiteral("SELECT 1 FROM pg_catalog.pg_class t JOIN pg_catalog.pg_namespace n "
                                   "ON n.oid = t.relnamespace WHERE n.nspname = $1 AND t.relname = 'gradix_journal'"),
                    {journal.toUtf8()})
                .isNull();
}

QStringList journals(ServerConnection &c)
{
    const PgResult r = c.run(QStringLiteral(
        "SELECT n.nspname FROM pg_catalog.pg_class t JOIN pg_catalog.pg_namespace n ON n.oid = t.relnamespace "
        "WHERE t.relname = 'gradix_journal' AND t.relkind = 'r' "
        "AND has_schema_privilege(n.oid, 'USAGE') ORDER BY 1"));
    QStringList names;
    for (int i = 0; i < PQntuples(r.get()); ++i)
        names << QString::fromUtf8(PQgetvalue(r.get(), i, 0));
    return names;
}

void create(ServerConnection &c, const QString &journal, const QList<Table> &layout)
{
    if (exists(c, journal))
        throw JournalError(QStringLiteral("На сервере уже есть журнал «%1»").arg(journal));
    const QString s = id(journal);
    c.run(QStringLiteral("CREATE SCHEMA %1").arg(s));
    c.run(QStringLiteral("CREATE TABLE %1.gradix_journal (format integer NOT NULL, made timestamptz NOT NULL "
                         "DEFAULT now(), made_by text NOT NULL DEFAULT current_user)")
              .arg(s));
    c.run(QStringLiteral("INSERT INTO %1.gradix_journal (format) VALUES (1)").arg(s));
    c.run(QStringLiteral("CREATE TABLE %1.gradix_columns (name text PRIMARY KEY)").arg(s));
    c.run(QStringLiteral("CREATE TABLE %1.gradix_card_versions (student_id bigint PRIMARY KEY, "
                         "version bigint NOT NULL)")
              .arg(s));
    // Collects the column names in the file's spelling. The tables have them in lower case, so
    // gradix_columns is where the original capitals are kept.
    QStringList names;
    for (const Table &t : layout) {
        QStringList columns;
        for (const Column &col : t.columns) {
            QString def = lowId(col.name) + u' ' + serverType(col);
            // The key is declared on the column itself, so a table in the layout may have one key
            // column.
            if (col.key)
                def += QStringLiteral(" PRIMARY KEY");
            else if (col.notNull && col.kind == Kind::Text)
                def += QStringLiteral(" NOT NULL");
            // A bigserial column brings its own default from the sequence, and PostgreSQL refuses
            // a second one.
            if (!col.serverDefault.isEmpty() && !(col.key && col.kind == Kind::Whole))
                def += QStringLiteral(" DEFAULT ") + col.serverDefault;
            columns << def;
            if (!names.contains(col.name))
                names << col.name;
        }
        c.run(QStringLiteral("CREATE TABLE %1.%2 (%3)").arg(s, lowId(t.name), columns.join(QStringLiteral(", "))));
        if (t.columnIndex(QStringLiteral("student_id")) >= 0 && t.name.toLower() != QLatin1String("frdo"))
            c.run(QStringLiteral("CREATE INDEX ON %1.%2 (student_id)").arg(s, lowId(t.name)));
    }
    for (const QString &name : std::as_const(names))
        c.run(QStringLiteral("INSERT INTO %1.gradix_columns (name) VALUES ($1) ON CONFLICT DO NOTHING").arg(s),
              {name.toUtf8()});
}

void finish(ServerConnection &c, const QString &journal, const QList<Table> &layout,
            const QList<std::pair<QString, qint64>> &counters)
{
    const QString s = id(journal);
    for (const Table &t : layout) {
        const int key = t.columnIndex(QStringLiteral("id"));
        // The same condition under which serverType() chose bigserial; other tables have no
        // sequence to set.
        if (key < 0 || !t.columns.at(key).key || t.columns.at(key).kind != Kind::Whole)
            continue;
        // A table not named in `counters` starts from 0, so its largest id decides.
        qint64 counter = 0;
        for (const auto &[table, value] : counters)
            if (table.compare(t.name, Qt::CaseInsensitive) == 0)
                counter = value;
        // The counter never goes back: a new card never takes the id of a deleted one.
        c.run(QStringLiteral("SELECT setval(pg_get_serial_sequence($1, 'id'), greatest($2::bigint, "
                             "(SELECT coalesce(max(id), 0) FROM %1.%2), 1), "
                             "greatest($2::bigint, (SELECT coalesce(max(id), 0) FROM %1.%2)) > 0)")
                  .arg(s, lowId(t.name)),
              {(s + u'.' + lowId(t.name)).toUtf8(), QByteArray::number(counter)});
    }
    // Gives the loaded cards version 1. The triggers are made after this: had they fired during
    // loading, the version rows would exist already and this insert would break the primary key.
    c.run(QStringLiteral("INSERT INTO %1.gradix_card_versions (student_id, version) SELECT id, 1 FROM %1.students")
              .arg(s));

    const QString channel = literal(QString::fromLatin1(ChangeListener::channel));
    // Runs once per changed row, so inserting a card and two rows under it leaves version 3. The
    // EXISTS test keeps the removal of rows under a deleted card from bringing its version row
    // back. The notification reads "schema:card id" and is delivered when the transaction commits.
    // The function names the schema everywhere, so it does not depend on the search path.
    c.run(QStringLiteral(R"(CREATE FUNCTION %1.gradix_card_changed() RETURNS trigger LANGUAGE plpgsql AS $f$
DECLARE
    card bigint;
BEGIN
    IF TG_TABLE_NAME = 'students' THEN
        IF TG_OP = 'DELETE' THEN card := OLD.id; ELSE card := NEW.id; END IF;
    ELSE
        IF TG_OP = 'DELETE' THEN card := OLD.student_id; ELSE card := NEW.student_id; END IF;
    END IF;
    IF card IS NULL THEN
        RETURN NULL;
    END IF;
    IF TG_TABLE_NAME = 'students' AND TG_OP = 'DELETE' THEN
        DELETE FROM %1.gradix_card_versions WHERE student_id = card;
    ELSIF EXISTS (SELECT 1 FROM %1.students WHERE id = card) THEN
        INSERT INTO %1.gradix_card_versions AS v (student_id, version) VALUES (card, 1)
            ON CONFLICT (student_id) DO UPDATE SET version = v.version + 1;
    END IF;
    PERFORM pg_notify(%2, TG_TABLE_SCHEMA || ':' || card);
    RETURN NULL;
END
$f$)")
              .arg(s, channel));
    // Sends the schema with nothing after the colon, which means the journal as a whole and not
    // one card.
    c.run(QStringLiteral(R"(CREATE FUNCTION %1.gradix_journal_changed() RETURNS trigger LANGUAGE plpgsql AS $f$
BEGIN
    PERFORM pg_notify(%2, TG_TABLE_SCHEMA || ':');
    RETURN NULL;
END
$f$)")
              .arg(s, channel));
    for (const Table &t : layout) {
        const QString table = t.name.toLower();
        // The comparison is case-sensitive, hence the lower-case name. Card tables fire per row
        // because the function needs the card's id. The two settings tables fire once per
        // statement. Other tables get no trigger, so changes to them are not announced.
        if (cardTables().contains(table))
            c.run(QStringLiteral("CREATE TRIGGER gradix_card_changed AFTER INSERT OR UPDATE OR DELETE ON %1.%2 "
                                 "FOR EACH ROW EXECUTE FUNCTION %1.gradix_card_changed()")
                      .arg(s, lowId(table)));
        else if (table == QLatin1String("properties") || table == QLatin1String("frdo_defaults"))
            c.run(QStringLiteral("CREATE TRIGGER gradix_journal_changed AFTER INSERT OR UPDATE OR DELETE ON %1.%2 "
                                 "FOR EACH STATEMENT EXECUTE FUNCTION %1.gradix_journal_changed()")
                      .arg(s, lowId(table)));
    }
}

} // namespace ServerSchema
