#pragma once

// Layout geometry is kept in layout units; this is the one place that knows their size.
namespace ReportUnits {

inline constexpr double unitsPerMm = 3.7795;

constexpr double fromMm(double mm) { return mm * unitsPerMm; }
constexpr double toMm(double units) { return units / unitsPerMm; }

// Typographic points (font sizes, line widths) to millimetres.
constexpr double pointsToMm(double pt) { return pt * 25.4 / 72.0; }

} // namespace ReportUnits
