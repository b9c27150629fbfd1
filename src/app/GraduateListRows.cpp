#include "app/GraduateListRows.h"

#include "app/MainListOrder.h"
#include "journal/TGradixZQuery.h"

#include <QDate>

namespace {
QString cellText(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return value.toString();
}
} // namespace

QList<GraduateListRow> ReadGraduateListRows(TGradixZQuery &query, const QString &sortValue)
{
    static const char *const columns[] = {"FIO", "birth_date", "diplom_sn", "diplom_regnum", "vid_date"};
    QList<GraduateListRow> rows;
    query.close();
    query.setSql(MainListOrder::selectStatement(sortValue));
    for (query.open(); !query.eof(); query.next()) {
        GraduateListRow row;
        try {
            row.id = query.text(QStringLiteral("id")).toLongLong();
            for (const char *column : columns)
                row.cells << cellText(query.value(QString::fromLatin1(column)));
        } catch (const std::exception &) {
            // The row keeps the cells read so far.
        }
        rows << row;
    }
    query.close();
    return rows;
}
