#pragma once

#include <QString>

// The card editor keeps one hint per page: the card-mode text and the template-mode
// text joined by "|".
namespace CardEditorHints {

// Reads "<keyword>.htm" and "<keyword>_1.htm" and joins them.
QString pageHint(const QString &helpFile, const QString &keyword);
// The part before the first "|" in card mode, the part after it in template mode.
QString shownPart(const QString &hint, bool templateMode);

} // namespace CardEditorHints
