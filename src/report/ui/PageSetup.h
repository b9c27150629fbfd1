#pragma once

#include "report/ReportPage.h"

// A page's sheet and margins, taken and put back as one value for undo.
struct PageSetup {
    QSizeF paperSizeMm{210, 297};
    ReportPage::Orientation orientation = ReportPage::Orientation::Portrait;
    QMarginsF marginsMm{10, 10, 10, 10};

    static PageSetup of(const ReportPage &page) { return {page.paperSizeMm, page.orientation, page.marginsMm}; }
    void applyTo(ReportPage &page) const
    {
        page.paperSizeMm = paperSizeMm;
        page.orientation = orientation;
        page.marginsMm = marginsMm;
    }
    bool operator==(const PageSetup &) const = default;
};
