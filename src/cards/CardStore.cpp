/*
 * Reads a card from the journal into one flat key=value list and writes such a list back, over a
 * single shared query object. Loading passes the student columns through the reversed field map
 * and then walks the list tables. Saving splits the card into column entries and list entries
 * before it opens a transaction, then writes the student row and replaces the rows under it. Since
 * all steps share the query, values are copied out and the result closed before the next
 * statement. A JournalError inside a transaction is rolled back and rethrown with a sentence
 * naming the failed operation.
 */
#include "cards/CardStore.h"

#include "cards/CardKeys.h"
#include "core/JournalDate.h"
#include "journal/CardListTables.h"
#include "journal/FrdoStore.h"
#include "journal/JournalError.h"
#include "journal/RecordWriter.h"
#include "journal/TGradixZQuery.h"

#include <QDate>
#include <QHash>
#include <QStringBuilder>
#include <cmath>

using namespace CardKeys;

namespace {

using CardListTables::CellKind;
using CardListTables::ListTable;

// A null number becomes the text of 0, a null text an empty string. Whole and mark cells are
// rounded, not cut: 4.6 gives "5", and halves go away from zero.
QString cellText(const QVariant &v, CellKind kind)
{
    switch (kind) {
    case CellKind::Text:
        return v.isNull() ? QString() : v.toString();
    case CellKind::Whole:
    case CellKind::Mark:
        return QString::number(v.isNull() ? 0 : qint64(std::llround(v.toDouble())));
    case CellKind::Real:
        return formatReal(v.isNull() ? 0.0 : v.toDouble());
    }
    return {};
}

// Where each of a list's cells lies in the open result.
QList<int> placesOf(const TGradixZQuery &q, const QList<CardListTables::Cell> &cells)
{
    QList<int> places;
    for (const CardListTables::Cell &c : cells) {
        // Looked up by name because the lists are read with "select *", where the position depends
        // on the table's own column order.
        const int i = q.columnIndex(QLatin1String(c.column));
        if (i < 0)
            throw JournalError(QStringLiteral("Поле %1 не найдено").arg(QLatin1String(c.column)));
        places << i;
    }
    return places;
}

// A student column as card text: dates dd.mm.yyyy, numbers in decimal digits.
QString studentValue(const TGradixZQuery &q, int i)
{
    const QVariant v = q.value(i);
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return JournalDate::toCard(v.toDate());
    case QMetaType::Double:
        return formatReal(v.toDouble());
    default:
        return JournalDate::storedToCard(v.toString());
    }
}

// An id that reads as a whole number is bound as an integer, any other as the text itself: " 12 "
// binds as 12, "A7" as "A7".
QVariant idValue(const QString &cardId)
{
    bool ok = false;
    const qlonglong id = cardId.trimmed().toLongLong(&ok);
    return ok ? QVariant(id) : QVariant(cardId);
}

} // namespace

TSettings CardStore::reverseFieldTypeMap(const TSettings &map)
{
    // A column named twice keeps its first line and takes its last field, as SetValue
    // would; the hash keeps this linear.
    QStringList lines;
    QHash<QString, qsizetype> placeOfColumn;
    for (int i = 0; i < map.count(); ++i) {
        const QString key = map.name(i);
        const QString value = map.value(i);
        // The value is one type character followed by the column name, so "FIOEdit=Tfio" is
        // reversed to "fio=FIOEdit". A value of one character names no column.
        if (key.isEmpty() || value.size() < 2)
            continue;
        const QString column = value.mid(1);
        const QString name = column.toLower();
        if (const auto it = placeOfColumn.constFind(name); it != placeOfColumn.constEnd()) {
            QString &line = lines[*it];
            // Cutting just after "=" keeps the first spelling of the column: "Fio=A" followed by
            // field B for "fio" becomes "Fio=B".
            line = line.left(line.indexOf(u'=') + 1) + key;
        } else {
            placeOfColumn.insert(name, lines.size());
            lines << column + u'=' + key;
        }
    }
    TSettings reverse;
    for (const QString &line : std::as_const(lines))
        reverse.AddLine(line);
    return reverse;
}

const TSettings &CardStore::fieldTypeMap() const
{
    // A map handed to the constructor wins. Otherwise the map is read on first use and kept; an
    // empty result is read again at the next call.
    if (map_)
        return *map_;
    if (readMap_.isEmpty())
        readMap_ = RecordWriter::readFieldTypeMap();
    return readMap_;
}

TSettings CardStore::LoadCard(const QString &cardId) const
{
    // Once filled, the reverse is reused for later loads, so changes made to the map after that
    // are not picked up.
    if (reverse_.isEmpty())
        reverse_ = reverseFieldTypeMap(fieldTypeMap());
    TSettings columns;
    q_.open(QStringLiteral("select * from students where id=?"), {idValue(cardId)});
    if (q_.eof()) {
        q_.close();
        throw JournalError(QStringLiteral("В журнале нет карточки выпускника с номером %1").arg(cardId));
    }
    for (int i = 0; i < q_.columnCount(); ++i)
        columns.AddLine(q_.columnName(i) % u'=' % studentValue(q_, i));
    q_.close();

    TSettings card;
    // The columns through the reverse map give the student fields (MapCardFields).
    RecordWriter::MapCardFields(columns, card, true, reverse_);

    for (const ListTable &list : CardListTables::all()) {
        q_.open(QStringLiteral("select * from %1 where student_id=?").arg(QLatin1String(list.table)),
                {idValue(cardId)});
        // Cells are collected first because the count is known only after the last row, while its
        // entry is written ahead of them.
        QStringList cells;
        QList<int> places;
        int rows = 0;
        for (; !q_.eof(); q_.next()) {
            // Positions are looked up at the first row and reused for the rest; a table without
            // rows for this card does not have its columns checked.
            if (places.isEmpty())
                places = placesOf(q_, list.cells);
            ++rows;
            // "Disc_3_5=": the list's prefix, the row and the cell, counted from 1.
            const QString row = QLatin1String(list.loadedPrefix) % u'_' % QString::number(rows) % u'_';
            for (int c = 0; c < list.cells.size(); ++c)
                cells << row % QString::number(c + 1) % u'=' % cellText(q_.value(places.at(c)), list.cells.at(c).kind);
        }
        q_.close();
        card.SetValue(QLatin1String(list.countKey), QString::number(rows));
        for (const QString &line : cells)
            card.AddLine(line);
    }
    return card;
}

QString CardStore::SaveCard(const QString &cardId, const TSettings &card, SaveMode mode)
{
    TSettings columns;
    TSettings lists;
    // Both modes end in the same pair: columns for the student row, lists for the rows under it.
    // This runs outside the try block, so an error here reaches the caller unwrapped and before a
    // transaction exists.
    if (mode == SaveMode::EditorCard) {
        RecordWriter::MapCardFields(card, columns, true, fieldTypeMap());
        lists = card;
    } else {
        RecordWriter::SplitPreparedList(card, columns, lists);
    }

    RecordWriter writer(q_);
    QString id = cardId;
    try {
        q_.StartTransaction();
        // The row comes before its lists, because a new card has no id for them until the insert
        // returns one.
        if (id.isEmpty())
            id = writer.InsertStudentRow(columns);
        else
            writer.UpdateStudentRow(id, columns);
        // Old list rows go before the new ones are inserted; otherwise saving an existing card
        // again would double them.
        writer.DeleteListRows(id);
        writer.InsertChildRows(lists, id);
        // Gets the whole card, not the split lists, and runs before the commit so that its failure
        // undoes the steps above too.
        FrdoStore::save(q_, id, card);
        q_.CommitTransaction();
    } catch (const JournalError &e) {
        rollbackQuietly();
        throw JournalError(QStringLiteral("Не удалось сохранить карточку выпускника: %1").arg(e.text()));
    } catch (const std::exception &e) {
        // Other standard exceptions must end the transaction as well, and they leave as
        // JournalError so that callers have one type to handle.
        rollbackQuietly();
        throw JournalError(QStringLiteral("Не удалось сохранить карточку выпускника: %1")
                               .arg(QString::fromLocal8Bit(e.what())));
    }
    return id;
}

void CardStore::DeleteCard(const QString &cardId)
{
    try {
        q_.StartTransaction();
        // Dependent rows go first; removing the student row before them would leave them without a
        // parent, or fail where a foreign key is enforced.
        RecordWriter(q_).DeleteRowsUnder(cardId);
        q_.exec(QStringLiteral("delete from students where id=?;"), {idValue(cardId)});
        q_.CommitTransaction();
    } catch (const JournalError &e) {
        rollbackQuietly();
        throw JournalError(QStringLiteral("Не удалось удалить карточку выпускника: %1").arg(e.text()));
    }
}

QStringList CardStore::cardIds() const
{
    QStringList ids;
    for (q_.open(QStringLiteral("select id from students")); !q_.eof(); q_.next())
        ids << q_.text(0);
    q_.close();
    return ids;
}

void CardStore::rollbackQuietly()
{
    // Called while another error is being reported, so a JournalError from the rollback is
    // swallowed rather than allowed to replace it.
    try {
        q_.RollbackTransaction();
    } catch (const JournalError &) {
        // Nothing was started, or the database has rolled back already.
    }
}
