#pragma once

#include "core/TSettings.h"

class TGradixZQuery;
namespace SQLite {
class Database;
}

// The journal properties: the one row of `properties` and the settings list that carries
// it in memory, with these keys (column in brackets where it differs):
//   templ (template_name), uz_name, uz_place, uz_foreign_name, pract_units, listtype,
//   fio_dir (director_fio), fio_dekan (dekan_fio), fio_predgak (predgak_fio),
//   fio_sekretar (sekretar_fio), end_year, sort, first_number.
// Values are text; integers as decimal digits; an empty value has no entry.
namespace JournalProperties {

inline constexpr char templ[] = "templ";
inline constexpr char uzName[] = "uz_name";
inline constexpr char uzPlace[] = "uz_place";
inline constexpr char uzForeignName[] = "uz_foreign_name";
inline constexpr char practUnits[] = "pract_units";
inline constexpr char listtype[] = "listtype";
inline constexpr char fioDir[] = "fio_dir";
inline constexpr char fioDekan[] = "fio_dekan";
inline constexpr char fioPredgak[] = "fio_predgak";
inline constexpr char fioSekretar[] = "fio_sekretar";
inline constexpr char endYear[] = "end_year";
inline constexpr char sort[] = "sort";
inline constexpr char firstNumber[] = "first_number";

} // namespace JournalProperties

// Adds missing `properties` columns and sets the list's keys from the first row (the
// list is not emptied first). With no row the list is left as it is. Raises
// JournalError when a base column cannot be read; the keys set before it stay.
void LoadJournalProperties(SQLite::Database &journal, TSettings &properties);
void LoadJournalProperties(TGradixZQuery &journal, TSettings &properties);

// Adds missing columns and writes the list into the row (inserted when the table has
// none; every row updated otherwise); `listtype` is not written. Raises JournalError,
// leaving the row as it was, when end_year, first_number or pract_units is empty or not
// a whole number. The caller reloads the journal mark lists afterwards.
void SaveJournalProperties(SQLite::Database &journal, const TSettings &properties);
void SaveJournalProperties(TGradixZQuery &journal, const TSettings &properties);
