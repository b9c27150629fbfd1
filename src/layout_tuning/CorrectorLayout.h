#pragma once

#include <QRect>
#include <QString>

class Report;
class ReportMemo;

// The corrector's own small layout: one A4 page whose only object of interest is
// the memo "MainMemo" that carries the inscription. Positions are whole millimetres
// from the sheet's edges.
namespace CorrectorLayout {

inline constexpr char memoName[] = "MainMemo";

// Empties `report` and builds the layout used until a corrector layout file exists.
void build(Report &report);
// The memo of the first page; nullptr when the layout lacks it.
ReportMemo *memo(const Report &report);

// Whole millimetres of a length in layout units, truncated toward zero.
int toWholeMm(double units);

} // namespace CorrectorLayout
