#pragma once

#include <QString>

// Journal kinds, the `listtype` property. Only kinds 2 and 3 are opened; the program
// starts with kind 1 and new journals get kind 2.
namespace JournalKind {

inline constexpr int Class = 1;             // "Журнал класса"
inline constexpr int CollegeCertificates = 2; // "Журнал группы СПО (академические справки)"
inline constexpr int CollegeDiplomas = 3;   // "Журнал группы СПО (дипломы)"
inline constexpr int UniversityCertificates = 4; // "Журнал группы ВПО (академические справки)"
inline constexpr int UniversityDiplomas = 5;     // "Журнал группы ВПО (дипломы)"

inline constexpr int AtStartUp = Class;
inline constexpr int ForNewJournals = CollegeCertificates;

// The system's name of a kind; empty for a number that is no kind.
QString caption(int kind);
// True for the kinds this program opens.
bool isSupported(int kind);

} // namespace JournalKind
