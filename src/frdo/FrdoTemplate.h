#pragma once

#include "frdo/FrdoColumns.h"

#include <QList>
#include <QStringList>

#include <optional>

// A template of the federal register: the header rows of the first sheet of a workbook
// the register gives out (".xlsx", ".xls", or the ";"-separated text of the built-in
// template), each column recognised by its header. The header row is the row among the
// first ones with the most recognised headers; the rows above it are kept as they are
// (titles, groups of columns). A column whose header is empty in that row takes the
// nearest text above it, as a merged group header reads.
class FrdoTemplate {
public:
    struct Column {
        QString header;                 // the text that names the column, as written
        std::optional<FrdoColumn> id;   // none: a column the export does not know
    };

    static constexpr int maxHeaderRows = 10;
    static constexpr int maxColumns = 300;
    static constexpr char builtInFileName[] = "frdo-template.csv";

    // Raises ExchangeError with the text to show: an unreadable workbook, or one whose
    // first rows name no column the export knows.
    static FrdoTemplate read(const QString &fileName);
    // The built-in template of the installation folder.
    static QString builtInPath();

    QString sheetName;               // the first sheet's name, or "Лист1"
    QList<QStringList> headerRows;   // every header row, one text per column
    QList<Column> columns;           // one per column, from the first

    bool has(FrdoColumn id) const;
    // Headers of the columns left empty, in their order.
    QStringList unknownHeaders() const;
};
