#pragma once

#include "core/TSettings.h"

// Start-up and close steps of the main settings list ("gradix.ini", section "main").
namespace MainSettings {

inline constexpr char fileName[] = "gradix.ini";
inline constexpr char section[] = "main";
inline constexpr char templatePathKey[] = "templatepath";

// "gradix.ini" in the user's own folder (UserDataFolder::ownFolder()): beside the
// executable in a portable install, in the per-user data folder in a packaged one.
QString filePath();
// Loads "gradix.ini" and sets `templatepath` to the
// templates folder of the user data folder, replacing whatever the file held.
void load(TSettings &settings);
// Writes the whole list back to "gradix.ini". A file that cannot be written is not
// reported to the user; the result says whether it was.
bool save(const TSettings &settings);

// A flag key is on exactly when its value is "1".
bool flag(const TSettings &settings, const QString &key);

} // namespace MainSettings
