#pragma once

#include "cards/CardKeys.h"

#include <QChar>
#include <QString>

// What may be typed into a cell of a list grid, and the check made while its text
// changes. Columns are those of the card list (1 = name). Control characters (below 32,
// such as Backspace) are always accepted.
namespace CellInputRules {

// Whether `key` may be typed into a cell that now holds `text`.
bool acceptsKey(CardKeys::ListId list, int column, QChar key, const QString &text);

// Mark cells that hold one digit: an accepted digit replaces the whole text.
bool digitReplacesText(CardKeys::ListId list, int column);

// The check while a cell is edited: false means the cell gets back the text it had when
// its editing began. Empty text counts as 0.
bool acceptsText(CardKeys::ListId list, int column, const QString &text);

} // namespace CellInputRules
