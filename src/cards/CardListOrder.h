#pragma once

#include "core/TSettings.h"

// A card list put into the editor's writing order with the canonical key spelling:
// the mark lists m2..m9 and ii1..ii3 (where present), every student field in the
// field table's order (empty ones included), then each list (count and non-empty cells)
// in the order course works, state examinations, disciplines, optional disciplines,
// practices, notes. Entries of other names follow as they stand.
TSettings CardInEditorOrder(const TSettings &card);
