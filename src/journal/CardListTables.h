#pragma once

#include <QList>

// The six lists of a graduate card, each one child table of the journal (its rows under a
// `students` row by `student_id`) and one key prefix of a card list:
//
//   <countKey>=<n>   <prefix>_<row>_<cell>=<text>   rows and cells counted from 1
//
// The record writer, the card store, the card keys, the editor's grids, the report
// variables and the journal upgrade all read the lists here: a new list column is one
// line in `cells` below, plus its column in the journal (template.sql and the upgrade).
namespace CardListTables {

enum class ListId { Kurs, Pract, Gos, Disc, FacDisc, Prim };

// How a cell is stored and read back.
enum class CellKind {
    Text,  // as it stands; NULL reads as empty
    Whole, // a whole number; an empty cell is 0
    Real,  // a decimal comma in the card ("1,5"); an empty cell is 0
    Mark,  // a mark code of the journal mark list, stored as a whole number
};

// The first cell of every list names its entry (a note's text in notes).
inline constexpr int nameCell = 1;

struct Cell {
    const char *column; // column of the child table
    CellKind kind;
    const char *header; // the editor grid's column header
    int width;          // the editor grid's column width in pixels
};

struct ListTable {
    ListId id;
    const char *table;        // child table of the journal
    const char *countKey;     // "KursCount"
    const char *prefix;       // "Kurs"
    // The spelling the journal loader gives the cells: older programs wrote course-work
    // and practice cells as "kurs_1_1", and card files made from loaded cards keep it
    // (keys ignore letter case).
    const char *loadedPrefix;
    const char *caption;      // the list as the user knows it: "курсовые работы"
    QList<Cell> cells;        // cells 1..n in order

    int cellCount() const { return int(cells.size()); }
    // The cell of the journal column `column`, from 1; 0 when the list has no such column.
    int cellOf(const char *column) const;
    // The cell holding the mark code, from 1; 0 when the list has none (notes).
    int markCell() const;
};

// In writing order: course works, state examinations, disciplines, optional
// disciplines, practices, notes.
const QList<ListTable> &all();
const ListTable &of(ListId id);

// Every table with rows under a card (`student_id`): the six lists and the register's
// data, so that deleting a card or finding rows of a card that is gone misses none.
struct RowTable {
    const char *table;
    const char *caption;
};
const QList<RowTable> &rowTables();

} // namespace CardListTables
