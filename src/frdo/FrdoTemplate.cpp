#include "frdo/FrdoTemplate.h"

#include "core/InstallFolder.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTextFile.h"
#include "exchange/TExcel.h"
#include "frdo/XlsxSheetName.h"

namespace {

const QString defaultSheetName = QStringLiteral("Лист1");

} // namespace

QString FrdoTemplate::builtInPath()
{
    return InstallFolder::resolve(QString::fromLatin1(builtInFileName));
}

FrdoTemplate FrdoTemplate::read(const QString &fileName)
{
    TExcel book;
    book.setFileName(fileName);
    book.OpenBook();

    int lastColumn = 0, headerRow = 0, bestCount = 0;
    for (int r = 1; r <= maxHeaderRows; ++r) {
        int recognised = 0;
        for (int c = 1; c <= maxColumns; ++c) {
            const QString text = book.CellText(r, c);
            if (text.trimmed().isEmpty())
                continue;
            lastColumn = std::max(lastColumn, c);
            if (FrdoColumns::recognise(text))
                ++recognised;
        }
        if (recognised > bestCount) {
            bestCount = recognised;
            headerRow = r;
        }
    }
    if (headerRow == 0)
        throw ExchangeError(QStringLiteral("В файле «%1» не найдено ни одного известного столбца ФИС ФРДО в первых "
                                           "%2 строках первого листа. Выберите шаблон, полученный в ФИС ФРДО.")
                                .arg(ExchangeTextFile::displayName(fileName))
                                .arg(maxHeaderRows));

    FrdoTemplate t;
    lastColumn = 0;
    for (int r = 1; r <= headerRow; ++r)
        for (int c = 1; c <= maxColumns; ++c)
            if (!book.CellText(r, c).trimmed().isEmpty())
                lastColumn = std::max(lastColumn, c);
    for (int r = 1; r <= headerRow; ++r) {
        QStringList row;
        for (int c = 1; c <= lastColumn; ++c)
            row << book.CellText(r, c);
        t.headerRows << row;
    }
    for (int c = 1; c <= lastColumn; ++c) {
        Column column;
        for (int r = headerRow; r >= 1 && column.header.trimmed().isEmpty(); --r)
            column.header = book.CellText(r, c);
        column.id = FrdoColumns::recognise(column.header);
        t.columns << column;
    }
    t.sheetName = book.kind() == TExcel::Kind::Xlsx
        ? XlsxSheetName::acceptable(XlsxSheetName::read(fileName), defaultSheetName)
        : defaultSheetName;
    book.CloseBook();
    return t;
}

bool FrdoTemplate::has(FrdoColumn id) const
{
    for (const Column &c : columns)
        if (c.id == id)
            return true;
    return false;
}

QStringList FrdoTemplate::unknownHeaders() const
{
    QStringList headers;
    for (const Column &c : columns)
        if (!c.id && !c.header.trimmed().isEmpty())
            headers << c.header.simplified();
    return headers;
}
