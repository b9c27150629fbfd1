#include "journal/RecordWriter.h"

#include "core/JournalDate.h"
#include "journal/CardListTables.h"
#include "journal/FrdoStore.h"
#include "journal/JournalError.h"
#include "journal/TGradixZQuery.h"

#include <QHash>
#include <QSet>
#include <QStringBuilder>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <deque>

namespace {

using CardListTables::CellKind;
using CardListTables::ListTable;

QString quotedIdentifier(const QString &name)
{
    QString escaped = name;
    escaped.replace(u'"', QLatin1String("\"\""));
    return u'"' + escaped + u'"';
}

// Card ids are integers; anything else is bound as the text it is.
QVariant cardIdValue(const QString &cardId)
{
    bool ok = false;
    const qlonglong id = cardId.trimmed().toLongLong(&ok);
    return ok ? QVariant(id) : QVariant(cardId);
}

QVariant integerCell(const QString &value)
{
    if (value.trimmed().isEmpty())
        return qlonglong(0);
    bool ok = false;
    const qlonglong n = value.trimmed().toLongLong(&ok);
    if (!ok)
        throw JournalError(QStringLiteral("«%1» не является целым числом").arg(value));
    return n;
}

QVariant realCell(const QString &value)
{
    QString text = value.trimmed();
    if (text.isEmpty())
        return 0.0;
    text.replace(u',', u'.'); // card lists carry reals with the decimal comma
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok)
        throw JournalError(QStringLiteral("«%1» не является числом").arg(value));
    return d;
}

// A name of a settings list as the list matches it: same length, letter case aside.
struct NameKey {
    QStringView name;
    bool operator==(const NameKey &other) const
    {
        // Names mostly come in the case the map writes them: the plain comparison first.
        return name.size() == other.name.size()
            && (name == other.name || name.compare(other.name, Qt::CaseInsensitive) == 0);
    }
};

// Equal names hash alike: each character counts by its case-folded form when that is
// ASCII, any other character by its position only.
size_t qHash(const NameKey &key, size_t seed = 0)
{
    size_t h = seed ^ size_t(key.name.size());
    for (const QChar c : key.name) {
        const char16_t u = c.unicode();
        const char16_t folded =
            u < 0x80 ? char16_t(u >= u'A' && u <= u'Z' ? u + 0x20 : u) : c.toCaseFolded().unicode();
        h = h * 31 + (folded < 0x80 ? folded : 0x80);
    }
    return h;
}

// The name of a line (the text before its first "="); a null view for a line without "=".
QStringView nameOf(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QStringView() : QStringView(line).left(eq);
}

// Where each name of a map's lines is first found, and each line's value cut out once:
// every card of an import goes through the same maps. The lines are kept so that the
// names (views into them) stay valid.
struct MapIndex {
    QStringList lines;
    QStringList values;
    QHash<NameKey, int> first;

    explicit MapIndex(const QStringList &of) : lines(of)
    {
        first.reserve(lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            const QString &line = lines.at(i);
            if (const QStringView name = nameOf(line); name.data() && !first.contains(NameKey{name}))
                first.insert(NameKey{name}, i);
            values << line.mid(line.indexOf(u'=') + 1);
        }
    }
    int find(QStringView name) const { return first.value(NameKey{name}, -1); }
};

// The index of a map every card of an import goes through (an import maps each card
// through two maps in turn): made once while the same maps come back.
const MapIndex &mapIndex(const TSettings &map)
{
    thread_local std::deque<MapIndex> recent;
    for (const MapIndex &index : recent)
        if (index.lines == map.lines())
            return index;
    if (recent.size() == 4)
        recent.pop_back();
    return recent.emplace_front(map.lines());
}

// "INSERT INTO students (...) VALUES (?,...)" for these columns; the cards of an import
// have the same columns one after another, so the last text is kept.
const QString &insertStudentSql(const QStringList &columns)
{
    thread_local QStringList lastColumns;
    thread_local QString lastSql;
    if (lastSql.isEmpty() || columns != lastColumns) {
        QStringList names, marks;
        for (const QString &column : columns) {
            names << quotedIdentifier(column);
            marks << QStringLiteral("?");
        }
        lastSql = QStringLiteral("INSERT INTO students (%1) VALUES (%2)").arg(names.join(u','), marks.join(u','));
        lastColumns = columns;
    }
    return lastSql;
}

} // namespace

TSettings RecordWriter::readFieldTypeMap()
{
    TSettings map;
    map.LoadSection(QString::fromLatin1(fieldTypeMapFile), QStringLiteral("main"));
    return map;
}

QVariant RecordWriter::convertValue(QChar letter, const QString &value)
{
    switch (letter.unicode()) {
    case u'T':
        return value;
    case u'D': {
        if (value.trimmed().isEmpty())
            return QString::fromLatin1(JournalDate::storedNoDate);
        // Text that is no date is kept as it stands, for the check to name, not cut up.
        const QDate date = JournalDate::read(value);
        return date.isValid() ? JournalDate::toStored(date) : value;
    }
    case u'I': {
        // A number left empty stays empty: a 0 would come back as "в 0 году".
        if (value.trimmed().isEmpty())
            return QStringLiteral("");
        bool ok = false;
        const qlonglong n = value.trimmed().toLongLong(&ok);
        return ok ? QVariant(n) : QVariant(value);
    }
    case u'B':
        return qlonglong(value == QStringLiteral("НЕТ") ? 0 : 1);
    case u'A':
        return qlonglong(value == QStringLiteral("В") ? 0 : 1);
    default:
        return value;
    }
}

void RecordWriter::MapCardFields(const TSettings &card, TSettings &columns, bool clear,
                                 const TSettings &fieldTypeMap)
{
    if (clear)
        columns.Clear();
    // Every line of the card is looked up in the map and in the columns: through hashes
    // rather than a scan of each list, with the lists' own name matching.
    const MapIndex &map = mapIndex(fieldTypeMap); // the first of repeated names counts
    // The column names, held here: the set looks at them while the columns change.
    QStringList names;
    for (int i = 0; i < columns.count(); ++i)
        if (columns.line(i).contains(u'='))
            names << columns.name(i);
    QSet<NameKey> named;
    for (const QString &name : std::as_const(names))
        named.insert(NameKey{name});
    for (int i = 0; i < card.count(); ++i) {
        const QStringView name = nameOf(card.line(i));
        if (!name.data())
            continue;
        const int entry = map.find(name);
        if (entry < 0)
            continue;
        const QString &m = map.values.at(entry);
        if (m.isEmpty())
            continue;
        const QString v = card.value(i);
        if (!named.contains(NameKey{m})) {
            columns.AddLine(m % u'=' % v);
            names << m;
            named.insert(NameKey{names.last()});
        } else if (!v.isEmpty()) {
            columns.SetValue(m, v);
        }
    }
}

void RecordWriter::SplitPreparedList(const TSettings &prepared, TSettings &columns, TSettings &card)
{
    columns.Clear();
    card.Clear();
    for (int i = 0; i < prepared.count(); ++i) {
        const QString &line = prepared.line(i);
        if (line.startsWith(u'_')) {
            card.AddLine(line.mid(1));
        } else {
            card.AddLine(line);
            if (line.contains(u'='))
                columns.AddLine(line);
        }
    }
}

JournalError RecordWriter::noColumnsError()
{
    return JournalError(QStringLiteral("Не задано ни одного поля карточки для записи в журнал "
                                       "(проверьте файл %1)").arg(QString::fromLatin1(fieldTypeMapFile)));
}

QString RecordWriter::InsertStudentRow(const TSettings &columns)
{
    QStringList names;
    QVariantList values;
    for (int i = 0; i < columns.count(); ++i) {
        const QString name = columns.name(i);
        if (name.isEmpty())
            continue;
        names << name.mid(1);
        values << convertValue(name.at(0), columns.value(i));
    }
    if (names.isEmpty())
        throw noColumnsError();
    return q_.insertReturningId(insertStudentSql(names), values);
}

void RecordWriter::UpdateStudentRow(const QString &cardId, const TSettings &columns)
{
    QStringList sets;
    QVariantList values;
    for (int i = 0; i < columns.count(); ++i) {
        const QString name = columns.name(i);
        if (name.isEmpty())
            continue;
        sets << quotedIdentifier(name.mid(1)) + QStringLiteral("=?");
        values << convertValue(name.at(0), columns.value(i));
    }
    // Without a column map every edit of the card would be dropped without a word.
    if (sets.isEmpty())
        throw noColumnsError();
    values << cardIdValue(cardId);
    q_.exec(QStringLiteral("UPDATE students SET %1 WHERE id=?").arg(sets.join(u',')), values);
}

namespace {

// The cells of a card's lists ("Disc_3_5=...": the list's prefix, the row and the column,
// counted from 1) read in one pass over the card rather than looked up one by one. As in
// a lookup by name, the prefix ignores case and the first line of a name counts.
class ListCells {
public:
    explicit ListCells(const TSettings &card)
    {
        for (const QString &line : card.lines())
            add(line);
    }
    QString value(int list, int row, int column) const { return cells_.value(key(list, row, column)); }

private:
    static quint64 key(int list, int row, int column)
    {
        return (quint64(list) << 48) | (quint64(row) << 24) | quint64(column);
    }
    // A number written as QString::number writes it (digits, no leading zero), else -1.
    static int number(QStringView text)
    {
        if (text.isEmpty() || text.size() > 6 || text.front() == u'0')
            return -1;
        int n = 0;
        for (const QChar c : text) {
            if (c < u'0' || c > u'9')
                return -1;
            n = n * 10 + (c.unicode() - u'0');
        }
        return n;
    }
    static int listOf(QStringView prefix)
    {
        const QList<ListTable> &lists = CardListTables::all();
        for (int i = 0; i < lists.size(); ++i)
            if (prefix.compare(QLatin1String(lists.at(i).prefix), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    void add(const QString &line)
    {
        const qsizetype eq = line.indexOf(u'=');
        const QStringView name = QStringView(line).left(std::max<qsizetype>(eq, 0));
        const qsizetype first = name.indexOf(u'_');
        const qsizetype second = first < 0 ? -1 : name.indexOf(u'_', first + 1);
        if (second < 0)
            return;
        const int list = listOf(name.left(first));
        const int row = number(name.mid(first + 1, second - first - 1));
        const int column = number(name.mid(second + 1));
        if (list < 0 || row < 0 || column < 0)
            return;
        const quint64 k = key(list, row, column);
        if (!cells_.contains(k))
            cells_.insert(k, line.mid(eq + 1));
    }

    QHash<quint64, QString> cells_;
};

// "INSERT INTO disciplines (name,...,student_id) VALUES (?,...)": the same text for
// every card, made once per list.
const QString &insertChildSql(int list)
{
    static const QStringList texts = [] {
        QStringList made;
        for (const ListTable &l : CardListTables::all()) {
            QStringList names, marks;
            for (const CardListTables::Cell &c : l.cells) {
                names << QString::fromLatin1(c.column);
                marks << QStringLiteral("?");
            }
            names << QStringLiteral("student_id");
            marks << QStringLiteral("?");
            made << QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(QString::fromLatin1(l.table), names.join(u','), marks.join(u','));
        }
        return made;
    }();
    return texts.at(list);
}

} // namespace

void RecordWriter::InsertChildRows(const TSettings &card, const QString &cardId)
{
    const QVariant id = cardIdValue(cardId);
    const ListCells cells(card);
    const QList<ListTable> &lists = CardListTables::all();
    for (int l = 0; l < lists.size(); ++l) {
        const ListTable &list = lists.at(l);
        bool ok = false;
        const int count = card.GetValue(QString::fromLatin1(list.countKey)).trimmed().toInt(&ok);
        if (!ok)
            continue;
        // A count no card list reaches is a damaged file's; rows are not made for it.
        if (count > maxListRows)
            throw JournalError(QStringLiteral("Карточка не записана: %1=%2 — в списке может быть не больше %3 строк.")
                                   .arg(QString::fromLatin1(list.countKey))
                                   .arg(count)
                                   .arg(maxListRows));
        const QString &sql = insertChildSql(l);
        for (int row = 1; row <= count; ++row) {
            QVariantList values;
            for (int c = 0; c < list.cells.size(); ++c) {
                const QString cell = cells.value(l, row, c + 1);
                switch (list.cells.at(c).kind) {
                case CellKind::Text: values << cell; break;
                case CellKind::Whole:
                case CellKind::Mark: values << integerCell(cell); break;
                case CellKind::Real: values << realCell(cell); break;
                }
            }
            values << id;
            q_.exec(sql, values);
        }
    }
}

void RecordWriter::DeleteListRows(const QString &cardId)
{
    for (const ListTable &list : CardListTables::all())
        q_.exec(QStringLiteral("delete from %1 where student_id=?;").arg(QString::fromLatin1(list.table)),
                {cardIdValue(cardId)});
}

void RecordWriter::DeleteRowsUnder(const QString &cardId)
{
    DeleteListRows(cardId);
    FrdoStore::remove(q_, cardId);
}
