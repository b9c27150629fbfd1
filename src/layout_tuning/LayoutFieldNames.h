#pragma once

#include <QString>

// What a field of a layout prints, told in words for the field grid: the text
// "[vuz_full_name]" is «Наименование учебного заведения», "Протокол № [Номер_протокола]"
// is «Протокол № «номер протокола»». A name the program does not describe is given
// with its underscores as spaces.
namespace LayoutFieldNames {

QString describeName(const QString &name);
QString printedName(const QString &fieldText, bool qrCode = false);

} // namespace LayoutFieldNames
