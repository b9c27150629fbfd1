#pragma once

#include "frdo/FrdoColumns.h"
#include "frdo/XlsxPackage.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>

// A template workbook of the federal register (".xlsx"): its sheet «Шаблон» (else its
// first visible sheet), the header row among the first rows (the row with the most
// recognised headers; rows above it are titles), each column recognised by its header,
// and the lists of the hidden sheet «Проверки» through the workbook's named ranges. The
// export fills the workbook itself, so the template's every other part goes out as it
// came in.
class FrdoTemplate {
public:
    struct Column {
        QString header;                 // the text that names the column, as written
        std::optional<FrdoColumn> id;   // none: a column the export does not know
        // The register marks required headers red, those required for a duplicate pink.
        bool required = false;
        bool requiredForDuplicate = false;
    };
    // How the template's header row differs from the register's that the program knows.
    struct Changes {
        QStringList added;     // headers the program does not know
        QStringList missing;   // the register's headers the template lacks
        QStringList moved;     // "M «…»: в столбце N"
        bool isEmpty() const { return added.isEmpty() && missing.isEmpty() && moved.isEmpty(); }
    };

    static constexpr int maxHeaderRows = 10;
    static constexpr int maxColumns = 300;
    static constexpr char builtInFileName[] = "frdo-template.xlsx";
    static constexpr char sheetTitle[] = "Шаблон";

    // Raises ExchangeError with the text to show: an unreadable workbook, or one whose
    // first rows name no column the export knows.
    static FrdoTemplate read(const QString &fileName);
    // The built-in template of the installation folder.
    static QString builtInPath();

    XlsxPackage package;
    QString sheetName;
    QString sheetPath;
    int headerRow = 1;
    QList<QStringList> headerRows;   // every header row, one text per column
    QList<Column> columns;           // one per column, from the first
    // Named range -> its values, as the template's own lists hold them.
    QHash<QString, QStringList> lists;
    // The lists that come from the built-in template, not the office's own.
    QSet<QString> builtInLists;

    bool has(FrdoColumn id) const;
    // The column (from 1) that holds `id`, or 0.
    int columnOf(FrdoColumn id) const;
    // The template's list, or the built-in one when the template has no such range.
    QStringList list(const QString &name) const;
    // Headers of the columns left empty, in their order.
    QStringList unknownHeaders() const;
    // The columns the program does not know that the template marks required
    // ("AU «…»"); those required for a duplicate only when `duplicates`.
    QStringList unfillableRequired(bool duplicates) const;
    Changes changes() const;
};
