#pragma once

#include "report/PreparedDocument.h"
#include "report/ReportValueResolver.h"

#include <QHash>


class Report;
class ReportBand;
class ReportBarcode;
class ReportMemo;
class ReportObject;
class ReportPage;
class ReportPicture;

// Prepares one document of a report into prepared pages appended to `out`.
//
// Each page of the layout starts a new sheet. On every sheet the free-standing
// objects and the page header come first and the page footer sits at the bottom
// of the area. Then come the report title bands, the data groups (header, one
// master data band per row of its dataset, footer) in layout order, and the
// report summary bands. A band that does not fit below what is already on the
// sheet starts a new one, where the data band's header is repeated.
class ReportPreparer {
public:
    ReportPreparer(Report &report, PreparedDocument &out);
    ~ReportPreparer();

    // `totalPages` is what TotalPages# answers; 0 when not yet known.
    void run(int totalPages);
    // Pages this run added.
    int pageCount() const { return m_pageCount; }
    // True when some memo asks for TotalPages#, which then needs a counting run first.
    static bool needsPageCount(const Report &report);

private:
    struct LaidOut {
        std::vector<PreparedItem> items;    // relative to the band's top-left corner
        double heightMm = 0;
    };
    struct Group {
        ReportBand *header = nullptr;
        ReportBand *data = nullptr;
        ReportBand *footer = nullptr;
    };

    void runPage(ReportPage &page);
    void runGroup(const Group &group);
    void startSheet();
    void finishSheet();
    void placeBand(ReportBand *band);
    // Goes on in the next column of the sheet, or on a new sheet after the last column.
    void nextColumn();
    void place(const LaidOut &laid, double yMm);

    LaidOut layOut(const ReportObject &container, double designHeightMm, bool stretch);
    void layOutMemo(const ReportMemo &memo, bool stretch, LaidOut &out);
    void layOutPicture(const ReportPicture &picture, LaidOut &out);
    void layOutBarcode(const ReportBarcode &barcode, LaidOut &out);
    bool mentionsPageNumber(const ReportBand &band);

    Report &m_report;
    PreparedDocument &m_out;
    ReportValueResolver m_values;
    QHash<const ReportBand *, bool> m_bandMentionsPage;

    // The sheet being filled.
    ReportPage *m_layoutPage = nullptr;
    PreparedPage *m_sheet = nullptr;
    QRectF m_area;                      // inside the margins, mm
    double m_y = 0;                     // next free position, mm from the sheet's top
    double m_contentTop = 0;            // where bands start on this sheet (below the page header)
    double m_bottom = 0;                // lowest position bands may reach (above the page footer)
    QList<ReportBand *> m_pageHeaders, m_pageFooters;
    ReportBand *m_repeatedHeader = nullptr;
    int m_pageCount = 0;
    int m_column = 0;                   // column the data bands run in on this sheet
};
