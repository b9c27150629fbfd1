#pragma once

#include <QString>

// The names a process of Градикс carries. gradix and gradix-cli carry the same ones, so
// the per-user places Qt derives from them (QStandardPaths::AppDataLocation, the
// default QSettings store) are one folder for both programs.
namespace ProgramIdentity {

// The organization is the maker's, UserDataFolder::organization.
inline constexpr char application[] = "gradix";

// Names the running application and records its version ("0.1.0+git12.gabc1234") and
// the caption of its message boxes (empty: "Градикс").
void apply(const QString &version, const QString &title = {});

// The version applied; empty in processes that applied none (tests, tools).
QString version();
// The caption of the program's message boxes.
QString title();

} // namespace ProgramIdentity
