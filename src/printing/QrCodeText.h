#pragma once

#include <QString>

class TSettings;

// What the QR code of a document says: a text with bracketed names, as a layout's text
// ([vuz_full_name], [Student."Диплом_рег_номер"], ...), kept in "gradix.ini". The
// factory layouts print it through the variable [QR_код].
namespace QrCodeText {

inline constexpr char settingKey[] = "QrCodeText";
inline constexpr char variableName[] = "QR_код";

// Needs no web site: the institution, the document, its series and number, the
// registration number, the date of issue and the graduate, one per line.
QString defaultText();
// The setting, or the default when it is missing or blank.
QString of(const TSettings &settings);
// Stores `text`; the default (or a blank text) removes the key, so a later default applies.
void store(TSettings &settings, const QString &text);

} // namespace QrCodeText
