// gradix-xls-reader FILE: the first worksheet of an ".xls" workbook, read through freexl,
// written to standard output as the reply described in exchange/XlsReply.h.
//
// freexl trusts the lengths stored inside the file, and a damaged workbook can make it
// read outside its buffers. It runs in this separate process so that such a file ends
// only this process, never the program that imports the workbook.
#include "exchange/XlsReply.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cmath>
#include <freexl.h>

namespace {

using XlsReply::ReadExit;
using XlsReply::RefusedExit;
using XlsReply::UsageExit;

struct FreexlHandle {
    const void *handle = nullptr;
    ~FreexlHandle()
    {
        if (handle)
            freexl_close(handle);
    }
};

// [row, column, kind, value] with rows and columns from 1; null for an empty cell.
QJsonValue cellEntry(unsigned int row, unsigned short column, const FreeXL_CellValue &cell)
{
    const auto entry = [&](const char *kind, const QJsonValue &value) {
        return QJsonArray{qint64(row) + 1, int(column) + 1, QLatin1String(kind), value};
    };
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return entry("i", cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        // JSON has no NaN or infinity; a damaged cell holding one is left empty.
        return std::isfinite(cell.value.double_value) ? entry("n", cell.value.double_value) : QJsonValue();
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_TIME:
        return cell.value.text_value ? entry("t", QString::fromUtf8(cell.value.text_value)) : QJsonValue();
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
        return cell.value.text_value ? entry("d", QString::fromUtf8(cell.value.text_value)) : QJsonValue();
    default:
        return {};
    }
}

int reply(const QJsonObject &object, int exitCode)
{
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return UsageExit;
    out.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    return exitCode;
}

int refused(int code)
{
    return reply(QJsonObject{{QStringLiteral("error"), code}}, RefusedExit);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2)
        return UsageExit;

    FreexlHandle xls;
    int rc = freexl_open(QFile::encodeName(arguments.at(1)).constData(), &xls.handle);
    if (rc != FREEXL_OK)
        return refused(rc);
    if ((rc = freexl_select_active_worksheet(xls.handle, 0)) != FREEXL_OK)
        return refused(rc);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if ((rc = freexl_worksheet_dimensions(xls.handle, &rows, &columns)) != FREEXL_OK)
        return refused(rc);

    QJsonArray cells;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(xls.handle, r, c, &value) != FREEXL_OK)
                continue;
            const QJsonValue entry = cellEntry(r, c, value);
            if (!entry.isNull())
                cells.append(entry);
        }
    }
    return reply(QJsonObject{{QStringLiteral("cells"), cells}}, ReadExit);
}
