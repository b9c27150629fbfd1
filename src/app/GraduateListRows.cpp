/*
 * Reads the main list in two stages: first the ids in list order, then the cells for a given set
 * of ids. Both run on the query the caller passes in, replacing its statement and closing it when
 * they finish, so the caller must not be in the middle of reading from it.
 */
#include "app/GraduateListRows.h"

#include "core/JournalDate.h"

#include "journal/MainListOrder.h"
#include "journal/TGradixZQuery.h"

#include <QDate>
#include <QHash>

namespace {
// Null values and invalid dates become empty text, and valid dates take the card's format.
QString cellText(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().isValid() ? JournalDate::toCard(value.toDate()) : QString();
    return value.toString();
}
} // namespace

QList<qint64> ReadGraduateListIds(TGradixZQuery &query, const QString &sortValue)
{
    QList<qint64> ids;
    query.close();
    query.setSql(MainListOrder::selectStatement(sortValue));
    query.open();
    // Looked up once: a lookup by name compares every column name of the row.
    const int idColumn = query.columnIndex(QStringLiteral("id"));
    // Without an id column each record still adds a 0, so the list keeps its length.
    for (; !query.eof(); query.next())
        ids << (idColumn < 0 ? 0 : query.text(idColumn).toLongLong());
    query.close();
    return ids;
}

QList<GraduateListRow> ReadGraduateListCells(TGradixZQuery &query, const QList<qint64> &ids)
{
    static const char *const columns[] = {"FIO", "birth_date", "diplom_sn", "diplom_regnum", "vid_date"};
    QList<GraduateListRow> rows;
    if (ids.isEmpty())
        return rows;
    QStringList marks;
    QVariantList values;
    // One placeholder per id, with the values bound in the same order: three ids give "in
    // (?,?,?)".
    for (qint64 id : ids) {
        marks << QStringLiteral("?");
        values << id;
    }
    // SQL promises no order for "in (...)", so rows are gathered by id and put back in the order
    // of the request below.
    QHash<qint64, GraduateListRow> byId;
    query.open(QStringLiteral("select * from students where id in (%1)").arg(marks.join(u',')), values);
    const int idColumn = query.columnIndex(QStringLiteral("id"));
    if (idColumn < 0) {
        query.close();
        return rows;
    }
    QList<int> cellColumns;
    for (const char *column : columns)
        cellColumns << query.columnIndex(QString::fromLatin1(column));
    for (; !query.eof(); query.next()) {
        GraduateListRow row;
        row.id = query.text(idColumn).toLongLong();
        try {
            for (int column : cellColumns) {
                // Stopping at a missing column, not skipping it, keeps later values from sliding
                // into the wrong column.
                if (column < 0)
                    break;
                row.cells << cellText(query.value(column));
            }
        } catch (const std::exception &) {
            // The row keeps the cells read so far.
        }
        byId.insert(row.id, row);
    }
    query.close();
    for (qint64 id : ids)
        if (const auto it = byId.constFind(id); it != byId.cend())
            rows << *it;
    return rows;
}
