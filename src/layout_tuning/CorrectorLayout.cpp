/*
 * Builds the corrector's default layout and finds its way around in one. build() and memo() agree
 * only through memoName: the name given to the memo there is the one searched for here, so a
 * layout loaded from elsewhere has to use it too. Lengths are stored in layout units, and
 * toWholeMm turns them back into the millimetres they were set in.
 */
#include "layout_tuning/CorrectorLayout.h"

#include "report/Report.h"
#include "report/ReportMemo.h"
#include "report/ReportPage.h"
#include "report/ReportUnits.h"

#include <cmath>

namespace CorrectorLayout {

void build(Report &report)
{
    report.clear();
    ReportPage *page = report.addPage();
    page->setName(QStringLiteral("Page1"));
    page->paperSizeMm = QSizeF(210, 297);
    // The inscription is placed from the sheet's own edges.
    page->marginsMm = QMarginsF(0, 0, 0, 0);
    auto memo = std::make_unique<ReportMemo>();
    memo->setName(QString::fromLatin1(memoName));
    // In millimetres the memo spans 39 to 91 across and 41 to 54 down.
    memo->setRect(QRectF(ReportUnits::fromMm(39), ReportUnits::fromMm(41), ReportUnits::fromMm(52),
                         ReportUnits::fromMm(13)));
    memo->autoWidth = true;
    page->add(std::move(memo));
}

ReportMemo *memo(const Report &report)
{
    const ReportPage *page = report.page(0);
    if (!page)
        return nullptr;
    // Looks at the page's direct children only; a memo of that name inside a band is not found.
    // The kind is tested before the cast, and the report keeps ownership of the result.
    for (const auto &child : page->children())
        if (child->kind() == ReportObject::Kind::Memo && child->name() == QLatin1String(memoName))
            return static_cast<ReportMemo *>(child.get());
    return nullptr;
}

int toWholeMm(double units)
{
    // A length set as 40 mm may come back as 39.9999999; the nudge lifts it over 40 before
    // truncation. Real fractions are still cut: 2.7 gives 2 and -2.7 gives -2.
    const double mm = ReportUnits::toMm(units);
    // Whole millimetres written as units must read back as the same number.
    return int(std::trunc(mm + (mm < 0 ? -1e-6 : 1e-6)));
}

} // namespace CorrectorLayout
