#pragma once

#include "cards/CardKeys.h"
#include "core/TSettings.h"

// Applying a speciality template to a card ("Из шаблона", applying the journal's
// template to chosen cards, imports).
namespace TemplateMerge {

// For each discipline of the template whose name equals a discipline name of the card
// exactly (letter case counts), the template's mark becomes the card's mark; a later
// matching card row wins; an empty card mark removes the template's mark. Skipped when
// the template's DiscCount is not a whole number.
void keepDisciplineMarks(TSettings &templ, const TSettings &card);

// A template's value put into a card field: the field's new value, or a null text when
// the field keeps its value because the template does not really hold one (empty
// values; positions that are not whole numbers or are -1, "none chosen"; flags other
// than "1" and "0"; dates that are no real date or "01.01.1900", "no date"; a sex that
// is none of "Ж", "М", "-").
QString fieldValueFromTemplate(const QString &key, const QString &templateValue);

// Whether the template holds list `list`: a count of at least one row. A count of 0
// (an empty list in the template editor) leaves the card's list as it is.
bool holdsList(const TSettings &templ, CardKeys::ListId list);

// The template without what it does not really hold (see fieldValueFromTemplate and
// holdsList); student fields in their card form. Mark lists and other entries stay.
TSettings heldValues(const TSettings &templ);

// The card list a card becomes when `templ` is applied to it, as the editor does it:
// the template's usable student fields replace the card's, fields the template lacks keep
// the card's values, and every list whose count the template holds takes the template's
// rows (disciplines keeping the card's marks, see keepDisciplineMarks). Mark lists and
// other entries of the card stay.
TSettings applyTemplate(const TSettings &card, const TSettings &templ);

} // namespace TemplateMerge
