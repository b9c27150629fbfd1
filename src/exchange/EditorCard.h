#pragma once

#include "core/TSettings.h"

class JournalMarkLists;

// The card list the card editor writes, built without the window, for the imports and
// the export to the outside system.
namespace EditorCard {

// What a reset editor writes: empty texts, today's date in the date fields, no chosen
// list item (-1), unticked boxes, every list empty ("0"). The sex box has no choice: an
// import must not take the sex of whatever card the editor showed before.
TSettings resetCard();

// A reset editor filled from the journal's template (every section), as an import
// prepares it.
TSettings fromTemplate(const TSettings &journalTemplate);

// A card list loaded from the journal put in the editor's order: the student fields in
// the editor's order (missing ones as a reset editor has them), the six lists in the
// editor's writing order, then the mark lists m2..m9 and ii1..ii3 of the journal.
TSettings inEditorOrder(const TSettings &loaded, const JournalMarkLists &markLists);

} // namespace EditorCard
