/*
 * Holds the text rows of one list and converts them to and from card entries. Callers count rows
 * and columns from 1, and each access shifts them to the stored indexes. Loading, adding and
 * resetting build rows of columns_ cells, so the accessors need to check a column only against
 * columns_.
 */
#include "cards/CardListRows.h"

using namespace CardKeys;

CardListRows::CardListRows(ListId list)
    : list_(list)
    , columns_(cardList(list).columns)
{
    reset();
}

QString CardListRows::cell(int row, int column) const
{
    if (row < 1 || row > rows_.size() || column < 1 || column > columns_)
        return {};
    return rows_.at(row - 1).at(column - 1);
}

void CardListRows::setCell(int row, int column, const QString &text)
{
    if (row < 1 || row > rows_.size() || column < 1 || column > columns_)
        return;
    rows_[row - 1][column - 1] = text;
}

QStringList CardListRows::newRow() const
{
    QStringList row;
    row << QString();
    // Four columns give "", "0", "0", "5"; with one column the loop does not run and the row is a
    // single empty cell.
    for (int c = 2; c <= columns_; ++c)
        row << (c == columns_ ? QStringLiteral("5") : QStringLiteral("0"));
    return row;
}

void CardListRows::reset()
{
    rows_ = {newRow()};
}

bool CardListRows::loadFromCard(const TSettings &card)
{
    const CardList &listDef = cardList(list_);
    bool ok = false;
    // toInt() also yields 0 for unreadable text, so ok is what tells a real count of 0 from a
    // missing one.
    const int count = card.GetValue(QLatin1String(listDef.countKey)).trimmed().toInt(&ok);
    if (!ok || count < 0)
        return false;
    if (count == 0) {
        reset();
        return true;
    }
    rows_.clear();
    for (int r = 1; r <= count; ++r) {
        QStringList row;
        for (int c = 1; c <= columns_; ++c)
            row << card.GetValue(cellKey(listDef, r, c));
        rows_ << row;
    }
    return true;
}

void CardListRows::appendToCard(TSettings &card) const
{
    const CardList &listDef = cardList(list_);
    // The first cell speaks for the whole list, so a list in the state left by reset() is saved as
    // empty although its other cells hold "0" and "5".
    const int count = rows_.isEmpty() || rows_.first().first().isEmpty() ? 0 : int(rows_.size());
    card.SetValue(QLatin1String(listDef.countKey), QString::number(count));
    for (int r = 1; r <= count; ++r)
        for (int c = 1; c <= columns_; ++c)
            if (!cell(r, c).isEmpty())
                card.SetValue(cellKey(listDef, r, c), cell(r, c));
}

int CardListRows::addRow(int selected)
{
    // The number of the selected row equals the index just below it: with 3 rows, 2 inserts at
    // index 2 and returns row 3. 0 inserts at the top, and larger values append.
    const int at = qBound(0, selected, int(rows_.size()));
    rows_.insert(at, newRow());
    return at + 1;
}

void CardListRows::deleteRow(int selected)
{
    if (selected < 1 || selected > rows_.size())
        return;
    if (rows_.size() == 1) {
        // Makes columns_ null strings, so unlike newRow() no "0" or "5" is left.
        rows_[0] = QStringList(QList<QString>(columns_));
        return;
    }
    rows_.removeAt(selected - 1);
}

bool CardListRows::moveUp(int selected)
{
    if (selected <= 1 || selected > rows_.size())
        return false;
    rows_.swapItemsAt(selected - 1, selected - 2);
    return true;
}

bool CardListRows::moveDown(int selected)
{
    if (selected < 1 || selected >= rows_.size())
        return false;
    rows_.swapItemsAt(selected - 1, selected);
    return true;
}
