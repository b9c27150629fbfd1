// Templates of the federal register: a workbook read as a template (its parts, sheets,
// named ranges and header row), its sheet filled in place, and the sheet filler on a
// part of any content.
#include "exchange/ExchangeError.h"
#include "frdo/FrdoColumns.h"
#include "frdo/FrdoSheetFiller.h"
#include "frdo/FrdoTemplate.h"

#include <QTemporaryFile>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<FrdoSheetFiller::Row> rows = {{{1, {QStringLiteral("Диплом"), false}}, {18, {QStringLiteral("3"), true}}}};
    QString error;
    FrdoSheetFiller::fill(bytes, 1, rows, error);
    FrdoColumns::recognise(QString::fromUtf8(bytes.left(4096)));

    QTemporaryFile file;
    if (!file.open())
        return 0;
    file.write(bytes);
    file.close();
    try {
        const FrdoTemplate t = FrdoTemplate::read(file.fileName());
        FrdoSheetFiller::fill(t.package.part(t.sheetPath), t.headerRow, rows, error);
    } catch (const ExchangeError &) {
    }
    return 0;
}
