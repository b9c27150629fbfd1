#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

// The program speaks Russian whatever the system's locale: Qt's own texts of the
// standard dialogs (open, save, print, colours, message box buttons) come from Qt's
// Russian translation file, and dates, numbers and calendars follow the Russian locale
// (months in Russian, weeks starting on Monday).
namespace RussianLanguage {

inline constexpr char qtTranslationFile[] = "qtbase_ru.qm";

// Where the translation file is looked for, first found wins: "translations" in the
// installation folder (the build and portable copies put one there), then Qt's own
// translations folder, then Debian's.
QStringList translationFolders();
// The translation file found in those folders; empty when there is none.
QString findQtTranslation();

// Makes Russian the default locale and loads Qt's Russian texts into `app`. Returns
// the translation file loaded; empty when none was found (the dialogs then keep
// Qt's English texts, nothing else changes).
QString install(QCoreApplication &app);

} // namespace RussianLanguage
