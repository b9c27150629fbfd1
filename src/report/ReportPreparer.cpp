/*
 * Turns a report layout into sheets of positioned items, in millimetres from the sheet's corner.
 * Each container goes through two steps: layOut evaluates its texts and yields items relative to
 * its own corner with the height it needs, then place shifts them onto the current sheet. Between
 * the two, placeBand compares the height with the room left and may move on to another column or
 * sheet. startSheet sets the sheet, the area and the vertical limits that the band methods share,
 * so it has to run before a band is placed, and finishSheet has to run before the next startSheet.
 */
#include "report/ReportPreparer.h"

// GCC 12 reports QString members of std::variant alternatives as maybe-uninitialized
// when vectors of prepared items grow; a known false positive.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "report/FontResolver.h"
#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportBarcode.h"
#include "report/ReportDataSet.h"
#include "report/ReportLine.h"
#include "report/ReportMemo.h"
#include "report/ReportPage.h"
#include "report/ReportPicture.h"
#include "report/ReportUnits.h"
#include "report/TextLineBreaker.h"

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>

#include <algorithm>

using ReportUnits::toMm;

namespace {

// A user dataset whose EOF never comes would hang preparation; past this many
// rows the band stops with a warning.
constexpr int maxRowsPerBand = 100000;

// Text and barcodes hold several absolute positions, so the box and its baselines or dark
// rectangles move together. An item type added to the variant needs a branch here, or it would
// stay at its band-relative place.
void offset(PreparedItem &item, const QPointF &by)
{
    if (auto *t = std::get_if<PreparedText>(&item)) {
        t->boxMm.translate(by);
        for (PreparedTextLine &l : t->lines)
            l.baselineMm += by;
    } else if (auto *l = std::get_if<PreparedLine>(&item)) {
        l->fromMm += by;
        l->toMm += by;
    } else if (auto *i = std::get_if<PreparedImage>(&item)) {
        i->rectMm.translate(by);
    } else if (auto *b = std::get_if<PreparedBarcode>(&item)) {
        b->rectMm.translate(by);
        for (QRectF &r : b->darkMm)
            r.translate(by);
    }
}

// Sides are separate lines running along the box edges; ReportPainter draws them with square caps,
// which fills the corners where two sides meet.
void frameLines(const ReportMemo &memo, const QRectF &box, std::vector<PreparedItem> &out)
{
    const double w = toMm(memo.frameWidth);
    if (memo.frame & ReportMemo::FrameLeft)
        out.push_back(PreparedLine{box.topLeft(), box.bottomLeft(), w});
    if (memo.frame & ReportMemo::FrameTop)
        out.push_back(PreparedLine{box.topLeft(), box.topRight(), w});
    if (memo.frame & ReportMemo::FrameRight)
        out.push_back(PreparedLine{box.topRight(), box.bottomRight(), w});
    if (memo.frame & ReportMemo::FrameBottom)
        out.push_back(PreparedLine{box.bottomLeft(), box.bottomRight(), w});
}

} // namespace

ReportPreparer::ReportPreparer(Report &report, PreparedDocument &out) : m_report(report), m_out(out), m_values(report)
{
}

ReportPreparer::~ReportPreparer() = default;

// Searches the raw text, not the parsed expressions, so a match in plain text also gives true;
// that costs one extra counting run and does not change the output.
bool ReportPreparer::needsPageCount(const Report &report)
{
    for (ReportObject *o : report.allObjects()) {
        if (o->kind() == ReportObject::Kind::Memo &&
            static_cast<ReportMemo *>(o)->text.contains(QLatin1String("TotalPages#")))
            return true;
        if (o->kind() == ReportObject::Kind::Barcode &&
            static_cast<ReportBarcode *>(o)->text.contains(QLatin1String("TotalPages#")))
            return true;
    }
    return false;
}

// Numbering runs on across the layout pages, since m_pageCount is not reset here. For the same
// reason a counting run and the final run each need a preparer of their own.
void ReportPreparer::run(int totalPages)
{
    m_values.totalPages = totalPages;
    for (const auto &page : m_report.pages()) {
        if (page->isVisible())
            runPage(*page);
    }
    m_out.warnings << m_values.errors;
    m_values.errors.clear();
}

// Sorts the bands by type first, because startSheet already needs the complete page header and
// footer lists to find the room between them. Printing then follows the order title, groups,
// summary, whatever the order of these types in the layout.
void ReportPreparer::runPage(ReportPage &page)
{
    m_layoutPage = &page;
    m_pageHeaders.clear();
    m_pageFooters.clear();
    QList<ReportBand *> titles, summaries;
    QList<Group> groups;
    ReportBand *pendingHeader = nullptr;
    for (const auto &child : page.children()) {
        if (child->kind() != ReportObject::Kind::Band)
            continue;
        auto *band = static_cast<ReportBand *>(child.get());
        switch (band->type()) {
        case ReportBand::Type::ReportTitle: titles << band; break;
        case ReportBand::Type::PageHeader: m_pageHeaders << band; break;
        case ReportBand::Type::PageFooter: m_pageFooters << band; break;
        case ReportBand::Type::ReportSummary: summaries << band; break;
        // A header waits for the next master data band, and a later header replaces one still
        // waiting. Header H, data A, footer F, data B gives the groups {H, A, F} and {none, B,
        // none}.
        case ReportBand::Type::Header: pendingHeader = band; break;
        case ReportBand::Type::MasterData:
            groups.append({pendingHeader, band, nullptr});
            pendingHeader = nullptr;
            break;
        case ReportBand::Type::Footer:
            // The first footer after a data band belongs to it; further ones, or one before any
            // data band, are not printed.
            if (!groups.isEmpty() && !groups.last().footer)
                groups.last().footer = band;
            break;
        }
    }

    startSheet();
    for (ReportBand *b : titles)
        placeBand(b);
    for (const Group &g : groups)
        runGroup(g);
    for (ReportBand *b : summaries)
        placeBand(b);
    finishSheet();
}

// A hidden data band, an unknown dataset or one without rows ends the group before its header, so
// neither heading nor footer prints without data.
void ReportPreparer::runGroup(const Group &group)
{
    ReportBand *data = group.data;
    if (!data->isVisible())
        return;
    ReportDataSet *set = nullptr;
    if (!data->dataSetName.isEmpty()) {
        set = m_report.dataSet(data->dataSetName);
        if (!set) {
            m_out.warnings << QStringLiteral("бэнд %1: нет набора данных «%2»").arg(data->name(), data->dataSetName);
            return;
        }
        // Rewinding lets another group, or a second run after the counting one, read the same
        // dataset from its first row.
        set->first();
        if (set->eof())
            return;
    }
    if (group.header && group.header->isVisible()) {
        // A heading is not left alone at the foot of a column: it goes on with its first row.
        m_values.line = 0;
        // These two layouts serve only to learn the heights; placeBand makes its own. The line
        // number is set to what each band will see when printed, because a text that depends on it
        // may wrap differently and change the height.
        const LaidOut header = layOut(*group.header, toMm(group.header->height()), group.header->stretch);
        m_values.line = 1;
        const LaidOut firstRow = layOut(*data, toMm(data->height()), data->stretch);
        // Breaks early only if the header fits but header and row together do not, something
        // already stands above, and the pair fits in an empty column. With content from 10 to 287,
        // m_y at 275, a header of 8 and a row of 6, the header would end at 283 and the row at
        // 289, so both move on.
        if (m_y + header.heightMm <= m_bottom + 1e-6 && m_y + header.heightMm + firstRow.heightMm > m_bottom + 1e-6 &&
            m_y > m_contentTop + 1e-6 && header.heightMm + firstRow.heightMm <= m_bottom - m_contentTop)
            nextColumn();
        m_values.line = 0;
        placeBand(group.header);
        // Set after the header has been placed, so that only a break among the rows repeats it.
        if (group.header->repeatOnNewColumn)
            m_repeatedHeader = group.header;
    }
    int line = 1;
    // Without a dataset the band prints once.
    for (bool more = true; more; ++line) {
        m_values.line = line;
        placeBand(data);
        if (!set)
            break;
        // The end is tested after the move because the check before the loop has already shown
        // that the first row exists.
        set->next();
        more = !set->eof();
        // Tested only while rows remain, so a dataset of exactly maxRowsPerBand rows prints in
        // full without a warning.
        if (more && line >= maxRowsPerBand) {
            m_out.warnings << QStringLiteral("бэнд %1: набор данных «%2» не кончается, печать остановлена на %3 строках")
                                  .arg(data->name(), data->dataSetName).arg(line);
            break;
        }
    }
    // Cleared before the footer, so a footer that moves to a new column does not bring the heading
    // along.
    m_repeatedHeader = nullptr;
    if (group.footer && group.footer->isVisible())
        placeBand(group.footer);
}

void ReportPreparer::startSheet()
{
    ++m_pageCount;
    m_column = 0;
    // The page number has to be set before the layouts below, which evaluate texts that may show
    // it.
    m_values.page = m_pageCount;
    PreparedPage sheet;
    sheet.sizeMm = m_layoutPage->sheetSizeMm();
    sheet.layoutPage = m_layoutPage->name();
    m_out.pages.append(std::move(sheet));
    // Appending may move the pages in memory, so the pointer is taken again for each sheet and is
    // valid only until the next append.
    m_sheet = &m_out.pages.last();
    m_area = m_layoutPage->areaMm();

    // The scan goes in first because items are painted in order, which puts it beneath everything
    // else on the sheet.
    if (!m_layoutPage->backgroundImage.isEmpty() && m_layoutPage->backgroundVisible) {
        const QImage &image = m_layoutPage->background();
        if (!image.isNull())
            m_sheet->items.push_back(PreparedImage{m_layoutPage->backgroundRectMm(), image,
                                                   !m_layoutPage->printBackground});
    }
    // Free-standing objects are laid out as if on one band covering the area.
    LaidOut onPage = layOut(*m_layoutPage, 0, false);
    // The returned height is ignored: free-standing objects take no room from the bands, which
    // start at the top of the area regardless.
    place(onPage, m_area.top());

    m_y = m_area.top();
    for (ReportBand *b : std::as_const(m_pageHeaders)) {
        if (!b->isVisible())
            continue;
        LaidOut laid = layOut(*b, toMm(b->height()), b->stretch);
        place(laid, m_y);
        m_y += laid.heightMm;
    }
    m_contentTop = m_y;
    m_bottom = m_area.bottom();
    // Room for the footers is reserved by their design height. With the area ending at 287 mm and
    // one footer of 12 mm, bands may reach 275.
    for (ReportBand *b : std::as_const(m_pageFooters)) {
        if (b->isVisible())
            m_bottom -= toMm(b->height());
    }
}

// Runs once the sheet's bands are placed and before startSheet raises the page number, so footers
// are evaluated with the number of the sheet they stand on.
void ReportPreparer::finishSheet()
{
    m_column = 0;                       // the page footer spans the sheet
    double y = m_bottom;
    for (ReportBand *b : std::as_const(m_pageFooters)) {
        if (!b->isVisible())
            continue;
        // Laid out without stretching, to match the design height startSheet reserved.
        LaidOut laid = layOut(*b, toMm(b->height()), false);
        place(laid, y);
        y += laid.heightMm;
    }
}

// Lays the band out before choosing its place, since stretched text decides the height. The
// tolerance of 1e-6 mm keeps rounding in the summed heights from pushing out a band that fits
// exactly. After a break the fit is not tested again, so an oversized band cannot cause endless
// new sheets.
void ReportPreparer::placeBand(ReportBand *band)
{
    if (!band->isVisible())
        return;
    LaidOut laid = layOut(*band, toMm(band->height()), band->stretch);
    // Something already stands below the page header and the band does not fit:
    // continue on a new sheet. A band taller than a whole sheet is placed anyway.
    if (m_y + laid.heightMm > m_bottom + 1e-6 && m_y > m_contentTop + 1e-6) {
        nextColumn();
        if (m_repeatedHeader && m_repeatedHeader != band) {
            const int line = m_values.line;
            m_values.line = 0;
            LaidOut header = layOut(*m_repeatedHeader, toMm(m_repeatedHeader->height()), m_repeatedHeader->stretch);
            m_values.line = line;
            place(header, m_y);
            m_y += header.heightMm;
        }
        // The first layout was made before the break and may carry the old page number. Bands that
        // do not use it keep that layout, which saves evaluating and measuring twice.
        if (mentionsPageNumber(*band))
            laid = layOut(*band, toMm(band->height()), band->stretch);
    }
    place(laid, m_y);
    m_y += laid.heightMm;
    // Counted after a possible break, so the row is credited to the sheet it really stands on.
    if (band->type() == ReportBand::Type::MasterData)
        ++m_sheet->dataRows;
}

void ReportPreparer::nextColumn()
{
    // With two columns the first break goes from column 0 to 1 and the second to a new sheet; with
    // one column each break starts a sheet.
    if (m_column + 1 < m_layoutPage->columns) {
        ++m_column;                 // the next column of the same sheet
        m_y = m_contentTop;
    } else {
        finishSheet();
        startSheet();
    }
}

void ReportPreparer::place(const LaidOut &laid, double yMm)
{
    // Columns shift only the horizontal position: with the area starting at 10 mm and a column
    // width of 148, items in column 1 start from 158.
    const QPointF by(m_area.left() + m_column * m_layoutPage->columnWidthMm, yMm);
    for (PreparedItem item : laid.items) {
        offset(item, by);
        m_sheet->items.push_back(std::move(item));
    }
}

// The height starts at the design height and can only grow, through memos and barcodes; lines and
// pictures do not extend it. Child bands are skipped, which is what lets a page be laid out here
// for its free-standing objects alone.
ReportPreparer::LaidOut ReportPreparer::layOut(const ReportObject &container, double designHeightMm, bool stretch)
{
    LaidOut out;
    out.heightMm = designHeightMm;
    for (const auto &child : container.children()) {
        if (!child->isVisible())
            continue;
        switch (child->kind()) {
        case ReportObject::Kind::Memo:
            layOutMemo(static_cast<const ReportMemo &>(*child), stretch, out);
            break;
        case ReportObject::Kind::Line: {
            const auto &line = static_cast<const ReportLine &>(*child);
            const QRectF r(toMm(line.left()), toMm(line.top()), toMm(line.width()), toMm(line.height()));
            // The line is the diagonal of its rectangle, so zero height makes it horizontal and
            // zero width vertical.
            out.items.push_back(PreparedLine{r.topLeft(), r.bottomRight(), toMm(line.lineWidth)});
            break;
        }
        case ReportObject::Kind::Picture:
            layOutPicture(static_cast<const ReportPicture &>(*child), out);
            break;
        case ReportObject::Kind::Barcode:
            layOutBarcode(static_cast<const ReportBarcode &>(*child), out);
            break;
        case ReportObject::Kind::Band:
        case ReportObject::Kind::Page:
            break;
        }
    }
    return out;
}

// Works in a fixed order: evaluate the text, break it into lines, measure them, settle the box,
// and only then align. Alignment and frame depend on the final box, which automatic width and
// stretching may both change.
void ReportPreparer::layOutMemo(const ReportMemo &memo, bool stretch, LaidOut &out)
{
    QStringList errors;
    const QString text = memo.parsedText().evaluate(m_values, memo.hideZeros, &errors);
    for (const QString &e : std::as_const(errors))
        m_out.warnings << QStringLiteral("%1: %2").arg(memo.name(), e);

    FontResolver &fonts = FontResolver::instance();
    QString substitution;
    const QString family = fonts.resolve(memo.font.family, &substitution);
    if (!substitution.isEmpty() && !m_out.fontSubstitutions.contains(substitution))
        m_out.fontSubstitutions << substitution;

    const double gapX = toMm(memo.gapX), gapY = toMm(memo.gapY);
    QRectF box(toMm(memo.left()), toMm(memo.top()), toMm(memo.width()), toMm(memo.height()));
    // A font of no size has no height and no width; it is not drawn either.
    const bool sized = memo.font.pointSize > 0;
    if (!sized && !text.isEmpty())
        m_out.warnings << QStringLiteral("%1: размер шрифта %2, текст не печатается").arg(memo.name()).arg(memo.font.pointSize);
    const QStringList lines = text.isEmpty() || !sized ? QStringList()
        : TextLineBreaker::breakLines(text, memo.font, box.width() - 2 * gapX, memo.wordWrap && !memo.autoWidth);
    // Widths place right-aligned and centred lines, size automatic-width memos and
    // tell how much room the text needs.
    QList<double> widths;
    double widest = 0;
    for (const QString &l : lines) {
        widths << fonts.widthMm(memo.font, l);
        widest = std::max(widest, widths.last());
    }
    // Only the right edge moves; the left one stays where the layout puts it.
    if (memo.autoWidth && !lines.isEmpty())
        box.setWidth(widest + 2 * gapX);

    const FontResolver::Metrics m = fonts.metrics(memo.font);
    const double contentHeight = lines.size() * m.lineHeightMm;
    // Stretching enlarges the box but does not shrink it. Three lines of 5 mm with a gap of 1 need
    // 17 mm, so a box of 10 grows to 17; standing 2 mm below the band's top, it makes the band at
    // least 19 mm high.
    if (stretch && memo.wordWrap)
        box.setHeight(std::max(box.height(), contentHeight + 2 * gapY));
    out.heightMm = std::max(out.heightMm, box.bottom());

    // Text higher than an unstretched box is not cut: it runs out below when aligned to the top,
    // above when aligned to the bottom, and on both sides when centred.
    double y = box.top() + gapY;
    if (memo.vAlign == ReportMemo::VAlign::Center)
        y = box.top() + (box.height() - contentHeight) / 2;
    else if (memo.vAlign == ReportMemo::VAlign::Bottom)
        y = box.bottom() - gapY - contentHeight;

    PreparedText prepared;
    prepared.boxMm = box;
    prepared.font = memo.font;
    prepared.family = family;
    prepared.objectName = memo.name();
    prepared.textSizeMm = QSizeF(widest + 2 * gapX, contentHeight + 2 * gapY);
    prepared.unwrappedWidthMm = widest + 2 * gapX;
    prepared.lineCount = int(lines.size());
    // Once wrapping has split the text, the widest printed line no longer tells the width it would
    // need unwrapped, so whole paragraphs are measured instead.
    if (memo.wordWrap && !memo.autoWidth && lines.size() > 1) {
        // The pair \r\n comes first in the pattern so that it counts as one line end, not two.
        static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
        double unwrapped = 0;
        for (QString paragraph : text.split(lineEnd)) {
            while (paragraph.endsWith(QLatin1Char(' ')))
                paragraph.chop(1);
            unwrapped = std::max(unwrapped, fonts.widthMm(memo.font, paragraph));
        }
        prepared.unwrappedWidthMm = unwrapped + 2 * gapX;
    }
    for (int i = 0; i < lines.size(); ++i) {
        double x = box.left() + gapX;
        if (memo.hAlign == ReportMemo::HAlign::Right)
            x = box.right() - gapX - widths[i];
        else if (memo.hAlign == ReportMemo::HAlign::Center)
            x = box.left() + (box.width() - widths[i]) / 2;
        // An empty line adds no item, but its index still counts, so it keeps its height. With y
        // at 20, a line height of 5 and an ascent of 4, the third line's baseline is at 34.
        if (!lines[i].isEmpty())
            prepared.lines.append({QPointF(x, y + i * m.lineHeightMm + m.ascentMm), lines[i]});
    }
    // A memo without printable lines yields no text item, yet its frame is still drawn.
    if (!prepared.lines.isEmpty())
        out.items.emplace_back(std::in_place_type<PreparedText>, std::move(prepared));
    if (memo.frame != ReportMemo::NoFrame)
        frameLines(memo, box, out.items);
}

void ReportPreparer::layOutPicture(const ReportPicture &picture, LaidOut &out)
{
    const QImage &image = picture.image();
    if (image.isNull()) {
        m_out.warnings << QStringLiteral("%1: рисунок не читается").arg(picture.name());
        return;
    }
    QRectF r(toMm(picture.left()), toMm(picture.top()), toMm(picture.width()), toMm(picture.height()));
    if (picture.keepAspectRatio) {
        // Fits the picture inside the box and centres it: 400 x 200 pixels in a box of 60 x 60 mm
        // become 60 x 30, placed 15 mm below the box's top.
        const QSizeF fitted = QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio);
        r = QRectF(r.left() + (r.width() - fitted.width()) / 2, r.top() + (r.height() - fitted.height()) / 2,
                   fitted.width(), fitted.height());
    }
    out.items.push_back(PreparedImage{r, image, false});
}

void ReportPreparer::layOutBarcode(const ReportBarcode &barcode, LaidOut &out)
{
    QStringList errors;
    const QString text = barcode.parsedText().evaluate(m_values, false, &errors);
    for (const QString &e : std::as_const(errors))
        m_out.warnings << QStringLiteral("%1: %2").arg(barcode.name(), e);
    const QRectF box(toMm(barcode.left()), toMm(barcode.top()), toMm(barcode.width()), toMm(barcode.height()));
    // Done before encoding, so the band keeps the same height when the code cannot be made.
    out.heightMm = std::max(out.heightMm, box.bottom());

    // A code that cannot be made is never replaced by a shorter one: the blank would
    // carry something else than what the office meant. The user is told, naming the object.
    QString error;
    const QrCode code = QrCode::encode(text.toUtf8(), barcode.level, &error);
    if (code.isNull()) {
        m_report.reportError(QStringLiteral("QR-код %1: %2").arg(barcode.name(), error));
        return;
    }
    // The code takes the largest square that fits, centred in the box: in 40 x 30 mm it is 30 mm
    // wide and starts 5 mm from the left.
    const double side = std::min(box.width(), box.height());
    const double module = code.moduleMm(side);
    if (module <= 0) {
        m_report.reportError(QStringLiteral("QR-код %1: у объекта нет размера").arg(barcode.name()));
        return;
    }
    PreparedBarcode prepared;
    prepared.rectMm = QRectF(box.left() + (box.width() - side) / 2, box.top() + (box.height() - side) / 2, side, side);
    prepared.objectName = barcode.name();
    prepared.text = text;
    prepared.moduleMm = module;
    // The dark modules start inside the quiet zone, which is part of the square and has to stay
    // empty.
    const QPointF origin = prepared.rectMm.topLeft() + QPointF(1, 1) * (QrCode::quietZone * module);
    for (int y = 0; y < code.size(); ++y) {
        for (int x = 0; x < code.size();) {
            if (!code.isDark(x, y)) {
                ++x;
                continue;
            }
            // Neighbouring dark modules in a row become one rectangle: dark columns 2 to 4 give a
            // single one three modules wide. This keeps the list short and leaves no inner edges
            // within a run.
            int end = x;
            while (end < code.size() && code.isDark(end, y))
                ++end;
            prepared.darkMm.append(QRectF(origin.x() + x * module, origin.y() + y * module, (end - x) * module, module));
            x = end;
        }
    }
    // Only a warning: a code with modules this small is still printed.
    if (module < QrCode::minimumModuleMm)
        m_out.warnings << QStringLiteral("QR-код %1: модуль %2 мм, меньше %3 мм, код может не читаться; "
                                         "сократите текст или увеличьте объект")
                              .arg(barcode.name(), QString::number(module, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')),
                                   QString::number(QrCode::minimumModuleMm).replace(QLatin1Char('.'), QLatin1Char(',')));
    out.items.emplace_back(std::in_place_type<PreparedBarcode>, std::move(prepared));
}

// The answer is kept by band address for the life of the preparer, so it relies on the bands and
// their texts staying unchanged while it runs.
bool ReportPreparer::mentionsPageNumber(const ReportBand &band)
{
    auto it = m_bandMentionsPage.constFind(&band);
    if (it == m_bandMentionsPage.constEnd()) {
        bool mentions = false;
        for (const auto &c : band.children()) {
            if (c->kind() == ReportObject::Kind::Memo &&
                static_cast<const ReportMemo &>(*c).parsedText().mentions(QStringLiteral("Page#")))
                mentions = true;
            if (c->kind() == ReportObject::Kind::Barcode &&
                static_cast<const ReportBarcode &>(*c).parsedText().mentions(QStringLiteral("Page#")))
                mentions = true;
        }
        it = m_bandMentionsPage.insert(&band, mentions);
    }
    return *it;
}
