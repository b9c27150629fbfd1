#pragma once

#include <QString>

// Where the card editor shows a field, in words a user finds it by: the caption
// beside the field without its colon ("Рег. номер"), with the group where the
// caption alone is ambiguous ("Выпускная работа: оценка"), and for a list row the
// tab and the row ("Дисциплины, строка 3").
namespace FieldCaptions {

QString caption(const QString &cardKey);
// `countKey` is the list's count key ("DiscCount"); `row` from 1, 0 for the list itself.
QString listCaption(const QString &countKey, int row = 0);
// The tab of a list: "Дисциплины".
QString listTab(const QString &countKey);

} // namespace FieldCaptions
