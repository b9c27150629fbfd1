#pragma once

#include "exchange/SheetCells.h"

#include <QSet>
#include <QString>

// The workbook reader of the Excel import: the first worksheet of a ".xls" (freexl) or
// ".xlsx" (zip and XML) workbook, or else a text file whose lines are split at every ";"
// into cells. The kind is told by the file's content, not its name.
//
//     TExcel book;
//     book.setFileName(path);
//     book.OpenBook();             // raises ExchangeError with the text to show
//     QString v = book.CellText(3, 27);   // row 3, column AA
//     book.CloseBook();
class TExcel {
public:
    enum class Kind { None, Xls, Xlsx, Text };

    void setFileName(const QString &fileName) { fileName_ = fileName; }
    const QString &fileName() const { return fileName_; }

    // `columns`: the columns the import takes; a ".xlsx" book keeps only their cells
    // (all when empty).
    void OpenBook(const QSet<int> &columns = {});
    // Row and column from 1; the empty text for a cell outside the sheet.
    QString CellText(int row, int column) const;
    // The last row with text in the columns read (0 for an empty sheet).
    int lastRow() const { return cells_.lastRow(); }
    void CloseBook();

    Kind kind() const { return kind_; }

private:
    QString fileName_;
    Kind kind_ = Kind::None;
    SheetCells cells_;
};
