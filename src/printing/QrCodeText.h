#pragma once

#include "report/QrCode.h"

#include <QString>

class TSettings;

// What the QR code of a document says: a text with bracketed names, as a layout's text
// ([vuz_full_name], [Student."Диплом_рег_номер"], ...), kept in "gradix.ini". The
// factory layouts print it through the variable [QR_код].
namespace QrCodeText {

inline constexpr char settingKey[] = "QrCodeText";
inline constexpr char variableName[] = "QR_код";

// The title's white field for the code, and the correction level its layout asks for.
inline constexpr double fieldMm = 30;
inline constexpr QrCode::Level fieldLevel = QrCode::Level::M;

// Needs no web site and stays short, so that the code in the 30 mm field reads from a
// phone: the document, its series and number, the registration number, the date of
// issue and the graduate, one per line.
QString defaultText();
// The setting, or the default when it is missing or blank.
QString of(const TSettings &settings);
// Stores `text`; the default (or a blank text) removes the key, so a later default applies.
void store(TSettings &settings, const QString &text);

// How dense `text` makes the code in the title's field, with the bracketed names filled
// as for a sample graduate with a long full name.
struct Density {
    QString sample;         // the text as encoded
    int modules = 0;        // per side, without the quiet zone; 0 when the code cannot be made
    double moduleMm = 0;
    QString error;          // why it cannot be made
};
Density densityOf(const QString &text);
// The density in a sentence for the parameters dialog.
QString describe(const Density &density);

} // namespace QrCodeText
