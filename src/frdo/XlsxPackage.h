#pragma once

#include "exchange/SheetCells.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// An Office Open XML workbook (".xlsx") held as its parts: the zip archive's entries in
// their order, each unpacked. A part left alone is written back byte for byte, so a
// workbook can be changed in one part and keep everything else (other sheets, named
// ranges, validations, styles, protection) as its maker wrote it.
class XlsxPackage {
public:
    struct Sheet {
        QString name;
        QString path;   // "xl/worksheets/sheet1.xml"
        bool hidden = false;
    };

    // Largest part read, unpacked, and largest workbook in all: far above any template.
    static constexpr qint64 maxPartSize = 64 * 1024 * 1024;
    static constexpr qint64 maxTotalSize = 256 * 1024 * 1024;
    static constexpr int maxParts = 10000;

    // Raises ExchangeError naming the file when it is no such workbook.
    static XlsxPackage read(const QString &fileName);
    // Writes every part into `fileName`; empty on success, else why not.
    QString write(const QString &fileName) const;

    QStringList partNames() const;
    bool has(const QString &name) const;
    QByteArray part(const QString &name) const;
    void setPart(const QString &name, const QByteArray &data);

    // From xl/workbook.xml and its relations, in the workbook's order.
    const QList<Sheet> &sheets() const { return sheets_; }
    // Workbook-level defined names (those of one sheet left out) and what they refer to.
    const QHash<QString, QString> &definedNames() const { return names_; }
    // The texts of a sheet's cells (shared strings, inline strings, numbers as written).
    SheetCells cells(const QString &sheetPath) const;
    // The style index (attribute s) of a cell, 0 when it has none.
    int cellStyle(const QString &sheetPath, int row, int column) const;
    // The solid fill colour of a cell style as "RRGGBB", empty when it has none.
    QString fillColour(int style) const;
    // The non-empty texts a reference such as "Проверки!$A$2:$A$20" covers, row by row.
    QStringList rangeTexts(const QString &reference) const;

private:
    struct Entry {
        QString name;
        QByteArray data;
        QDateTime time;
        int method = 8;
    };
    void readWorkbook();
    const QStringList &sharedStrings() const;
    [[noreturn]] void fail(const QString &why) const;

    QString fileName_;
    QList<Entry> entries_;
    QList<Sheet> sheets_;
    QHash<QString, QString> names_;
    mutable QStringList strings_;
    mutable bool stringsRead_ = false;
};
