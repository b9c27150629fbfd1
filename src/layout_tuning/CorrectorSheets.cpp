/*
 * Gathers paper sizes and fonts from the layouts of the documents on offer. Both sheets() and
 * layoutFonts() walk the offered kinds in order and load each layout afresh through loadDocument
 * into a Report that lives for one pass, so their results hold plain values and no pointers into a
 * report. A document whose layout can't be loaded is left out without an error.
 */
#include "layout_tuning/CorrectorSheets.h"

#include "printing/DocumentKinds.h"
#include "printing/FactoryLayouts.h"
#include "report/Report.h"
#include "report/ReportMemo.h"

#include <QFileInfo>
#include <QHash>

#include <cmath>

#include <algorithm>

namespace CorrectorSheets {
namespace {

// The document's layout as it prints today.
bool loadDocument(int number, Report &report)
{
    const QString path = DocumentKinds::LayoutPath(number);
    // A layout file that exists but fails to load or has no pages is passed over in favour of the
    // shipped layout. True promises at least one page, which sheets() relies on.
    if (QFileInfo::exists(path) && report.load(path).ok() && report.pageCount() > 0)
        return true;
    const QByteArray shipped = FactoryLayouts::layout(number);
    return !shipped.isEmpty() && report.loadXml(shipped).ok() && report.pageCount() > 0;
}

QString millimetres(double mm)
{
    // Whole numbers get no decimals, others one, with a comma whatever the locale: 210 gives "210"
    // and 209.5 gives "209,5".
    return QString::number(mm, 'f', mm == std::floor(mm) ? 0 : 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

QString describe(const QSizeF &paperSizeMm, ReportPage::Orientation orientation)
{
    const bool landscape = orientation == ReportPage::Orientation::Landscape;
    // The sides are sorted first, so it doesn't matter which way round the page stores them: 205
    // by 290 and 290 by 205 in landscape both read "290 × 205 мм, альбомная".
    const double shorter = std::min(paperSizeMm.width(), paperSizeMm.height());
    const double longer = std::max(paperSizeMm.width(), paperSizeMm.height());
    // Width first, as the sheet lies in the printer.
    return QStringLiteral("%1 × %2 мм, %3")
        .arg(millimetres(landscape ? longer : shorter), millimetres(landscape ? shorter : longer),
             landscape ? QStringLiteral("альбомная") : QStringLiteral("книжная"));
}

QList<Sheet> sheets()
{
    QList<Sheet> list;
    const QSizeF a4(210, 297);
    list.append({QStringLiteral("A4: %1").arg(describe(a4, ReportPage::Orientation::Portrait)), a4,
                 ReportPage::Orientation::Portrait});
    for (const DocumentKinds::OfferedKind &kind : DocumentKinds::offeredKinds()) {
        Report report;
        if (!loadDocument(kind.number, report))
            continue;
        const ReportPage *page = report.page(0);
        // The size goes into the sheet as the page stores it; only the name has its sides put in
        // order.
        list.append({QStringLiteral("%1: %2").arg(kind.listName, describe(page->paperSizeMm, page->orientation)),
                     page->paperSizeMm, page->orientation});
    }
    return list;
}

QStringList layoutFonts()
{
    QHash<QString, int> uses;
    // QHash has no dependable order, so the families are also listed here as they are first met.
    QStringList order;
    for (const DocumentKinds::OfferedKind &kind : DocumentKinds::offeredKinds()) {
        Report report;
        if (!loadDocument(kind.number, report))
            continue;
        for (const ReportObject *object : report.allObjects()) {
            if (object->kind() != ReportObject::Kind::Memo)
                continue;
            const QString family = static_cast<const ReportMemo *>(object)->font.family;
            if (family.isEmpty())
                continue;
            if (!uses.contains(family))
                order << family;
            ++uses[family];
        }
    }
    // The stable sort keeps families with equal counts in the order they were met: A, B and C with
    // 2, 5 and 2 uses become B, A, C.
    std::stable_sort(order.begin(), order.end(),
                     [&uses](const QString &a, const QString &b) { return uses.value(a) > uses.value(b); });
    return order;
}

} // namespace CorrectorSheets
