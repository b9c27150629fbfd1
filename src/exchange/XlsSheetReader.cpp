#include "exchange/XlsSheetReader.h"

#include "exchange/CellFormats.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTextFile.h"

#include <QFile>
#include <freexl.h>

namespace {

struct FreexlHandle {
    const void *handle = nullptr;
    ~FreexlHandle()
    {
        if (handle)
            freexl_close(handle);
    }
};

ExchangeError notReadable(const QString &fileName, int code)
{
    return ExchangeError(QStringLiteral("Файл «%1» не удалось прочитать как книгу Excel 97-2003 (.xls): "
                                        "файл повреждён или это не книга Excel (код ошибки %2).")
                             .arg(ExchangeTextFile::displayName(fileName)).arg(code));
}

QString cellText(const FreeXL_CellValue &cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return CellFormats::number(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_TIME:
        return cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString();
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
        return cell.value.text_value ? CellFormats::isoDateTime(QString::fromUtf8(cell.value.text_value))
                                     : QString();
    default:
        return {};
    }
}

} // namespace

namespace XlsSheetReader {

SheetCells read(const QString &fileName)
{
    FreexlHandle xls;
    int rc = freexl_open(QFile::encodeName(fileName).constData(), &xls.handle);
    if (rc != FREEXL_OK)
        throw notReadable(fileName, rc);
    if ((rc = freexl_select_active_worksheet(xls.handle, 0)) != FREEXL_OK)
        throw notReadable(fileName, rc);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if ((rc = freexl_worksheet_dimensions(xls.handle, &rows, &columns)) != FREEXL_OK)
        throw notReadable(fileName, rc);

    SheetCells cells;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(xls.handle, r, c, &value) == FREEXL_OK)
                cells.set(int(r) + 1, int(c) + 1, cellText(value));
        }
    }
    return cells;
}

} // namespace XlsSheetReader
