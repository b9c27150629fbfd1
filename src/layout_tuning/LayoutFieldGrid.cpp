/*
 * Translates between the objects of a report and the text rows of the field grid, and holds the
 * rules for editing those rows. read() and apply() both go through listedObjects with the same
 * m_withBands, so the setting should not change between them. Rows hold no pointer to their
 * object: apply() finds it again by text, kind and band name. Numbers pass through formatMm,
 * parseMm and parseWhole, which share m_locale, so what is written into a cell can be read back
 * from it.
 */
#include "layout_tuning/LayoutFieldGrid.h"

#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportBarcode.h"
#include "report/ReportMemo.h"
#include "report/ReportPage.h"
#include "report/ReportUnits.h"

#include <cmath>

QString LayoutFieldRow::cell(int column) const
{
    switch (column) {
    case LayoutFieldGrid::FieldColumn: return field;
    case LayoutFieldGrid::XColumn: return x;
    case LayoutFieldGrid::YColumn: return y;
    case LayoutFieldGrid::WidthColumn: return width;
    case LayoutFieldGrid::HeightColumn: return height;
    case LayoutFieldGrid::FontColumn: return font;
    case LayoutFieldGrid::SizeColumn: return size;
    case LayoutFieldGrid::WrapColumn: return wrap;
    // The mark is a flag, not a text, so its column reads as empty here, and setCell ignores it.
    default: return {};
    }
}

void LayoutFieldRow::setCell(int column, const QString &text)
{
    switch (column) {
    case LayoutFieldGrid::FieldColumn: field = text; break;
    case LayoutFieldGrid::XColumn: x = text; break;
    case LayoutFieldGrid::YColumn: y = text; break;
    case LayoutFieldGrid::WidthColumn: width = text; break;
    case LayoutFieldGrid::HeightColumn: height = text; break;
    case LayoutFieldGrid::FontColumn: font = text; break;
    case LayoutFieldGrid::SizeColumn: size = text; break;
    case LayoutFieldGrid::WrapColumn: wrap = text; break;
    default: break;
    }
}

LayoutFieldGrid::LayoutFieldGrid(const QLocale &locale) : m_locale(locale)
{
    // Numbers are written without group separators, and input containing them is refused, so a
    // separator is never silently skipped in a typed number.
    m_locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
}

QList<ReportMemo *> LayoutFieldGrid::listedFields(const Report &report)
{
    return report.freeStandingMemos();
}

QList<ReportObject *> LayoutFieldGrid::listedObjects(const Report &report, bool withBands)
{
    QList<ReportObject *> out;
    for (int p = 0; p < report.pageCount(); ++p)
        for (const auto &child : report.page(p)->children()) {
            // Bands are searched one level deep and for memos only; a barcode inside a band is not
            // listed.
            if (child->kind() == ReportObject::Kind::Memo || child->kind() == ReportObject::Kind::Barcode)
                out.append(child.get());
            else if (withBands && child->kind() == ReportObject::Kind::Band)
                for (const auto &inner : child->children())
                    if (inner->kind() == ReportObject::Kind::Memo)
                        out.append(inner.get());
        }
    return out;
}

namespace {
QString withoutControls(const QString &raw)
{
    QString text;
    text.reserve(raw.size());
    // Control characters are dropped, not replaced by a space, so the words around a line break
    // run together: "a", a line break and "b" become "ab".
    for (const QChar c : raw)
        if (c.unicode() >= 32)
            text += c;
    return text;
}

QString bandName(const ReportObject *parent)
{
    // Objects standing directly on a page get an empty name. That name is part of the match in
    // apply(), so it keeps equal texts in different kinds of band apart.
    if (!parent || parent->kind() != ReportObject::Kind::Band)
        return {};
    switch (static_cast<const ReportBand *>(parent)->type()) {
    case ReportBand::Type::ReportTitle: return QStringLiteral("Заголовок");
    case ReportBand::Type::PageHeader: return QStringLiteral("Верх страницы");
    case ReportBand::Type::Header: return QStringLiteral("Шапка таблицы");
    case ReportBand::Type::MasterData: return QStringLiteral("Строка");
    case ReportBand::Type::Footer: return QStringLiteral("Под таблицей");
    case ReportBand::Type::PageFooter: return QStringLiteral("Низ страницы");
    case ReportBand::Type::ReportSummary: return QStringLiteral("Итог");
    }
    return {};
}

QString objectText(const ReportObject &object)
{
    // Whatever is not a barcode is cast to a memo unchecked; callers may pass only the two kinds
    // that listedObjects returns.
    return object.kind() == ReportObject::Kind::Barcode ? withoutControls(static_cast<const ReportBarcode &>(object).text)
                                                        : withoutControls(static_cast<const ReportMemo &>(object).text);
}
} // namespace

QString LayoutFieldGrid::fieldText(const ReportMemo &memo)
{
    return withoutControls(memo.text);
}

QList<LayoutFieldRow> LayoutFieldGrid::read(const Report &report) const
{
    QList<LayoutFieldRow> rows;
    for (const ReportObject *object : listedObjects(report, m_withBands)) {
        LayoutFieldRow row;
        row.field = objectText(*object);
        row.band = bandName(object->parent());
        row.x = formatUnits(object->left());
        row.y = formatUnits(object->top());
        row.width = formatUnits(object->width());
        row.height = formatUnits(object->height());
        if (object->kind() == ReportObject::Kind::Barcode) {
            // A QR code has a place and a size; it prints no letters.
            row.qrCode = true;
            rows.append(row);
            continue;
        }
        const auto *memo = static_cast<const ReportMemo *>(object);
        row.font = memo->font.family;
        // The grid shows whole points, so a size of 10.5 appears as 11.
        row.size = m_locale.toString(qRound(memo->font.pointSize));
        row.wrap = memo->wordWrap ? Yes : No;
        rows.append(row);
    }
    if (rows.isEmpty())
        rows.append(LayoutFieldRow());
    return rows;
}

bool LayoutFieldGrid::apply(QList<LayoutFieldRow> &rows, Report &report, QString *error) const
{
    for (ReportObject *object : listedObjects(report, m_withBands)) {
        const QString text = objectText(*object);
        const bool qrCode = object->kind() == ReportObject::Kind::Barcode;
        const QString band = bandName(object->parent());
        // The search doesn't stop at the first match, which is how the last matching row wins.
        // Objects with the same text, kind and band name all receive the same values.
        for (LayoutFieldRow &row : rows) {
            if (row.field != text || row.qrCode != qrCode || row.band != band)
                continue;
            // A QR code has no font, so its filling ends at the height. The size is not filled in
            // for either kind: an empty size in a memo's row is an error below.
            for (int column = XColumn; column <= (qrCode ? HeightColumn : FontColumn); ++column)
                if (row.cell(column).isEmpty())
                    row.setCell(column, QStringLiteral("0"));
            // All numbers of the row are parsed before the object is touched, so a bad cell never
            // leaves it with only part of that row's values.
            double mm[4];
            for (int column = XColumn; column <= HeightColumn; ++column) {
                if (!parseMm(row.cell(column), &mm[column - XColumn])) {
                    if (error)
                        *error = QStringLiteral("\"%1\" не является числом").arg(row.cell(column));
                    return false;
                }
            }
            int size = 0;
            if (!qrCode && !parseWhole(row.size, &size)) {
                if (error)
                    *error = sizeError(row.size);
                return false;
            }
            object->setLeft(ReportUnits::fromMm(mm[0]));
            object->setTop(ReportUnits::fromMm(mm[1]));
            object->setWidth(ReportUnits::fromMm(mm[2]));
            object->setHeight(ReportUnits::fromMm(mm[3]));
            if (qrCode)
                continue;
            auto *memo = static_cast<ReportMemo *>(object);
            memo->font.family = row.font;
            memo->font.pointSize = size;
            // Any text other than Yes, an empty one included, turns wrapping off.
            memo->wordWrap = row.wrap == Yes;
        }
    }
    return true;
}

QString LayoutFieldGrid::sizeError(const QString &text) const
{
    return QStringLiteral("\"%1\" не является целым числом").arg(text);
}

QMarginsF LayoutFieldGrid::margins(const Report &report)
{
    const ReportPage *page = report.page(0);
    return page ? page->marginsMm : QMarginsF();
}

void LayoutFieldGrid::setMargins(Report &report, const QMarginsF &marginsMm)
{
    if (ReportPage *page = report.page(0))
        page->marginsMm = marginsMm;
}

QString LayoutFieldGrid::formatUnits(double units) const
{
    return formatMm(ReportUnits::toMm(units));
}

// Rounds to a tenth: -0.04 becomes zero and loses its sign, while -0.06 still shows as -0.1.
QString LayoutFieldGrid::formatMm(double mm) const
{
    // No "-0,0" for a value that rounds to zero.
    if (std::round(mm * 10) == 0)
        mm = 0;
    return m_locale.toString(mm, 'f', 1);
}

bool LayoutFieldGrid::parseMm(const QString &text, double *mm) const
{
    bool ok = false;
    // The text is tried as it stands first. With a decimal comma "12.5" fails, is retried as
    // "12,5" and gives 12.5. On failure `mm` is left alone; it may be null when only the verdict
    // matters, as in acceptsText.
    double value = m_locale.toDouble(text, &ok);
    if (!ok) {
        QString replaced = text;
        replaced.replace(QLatin1Char('.'), m_locale.decimalPoint());
        value = m_locale.toDouble(replaced, &ok);
    }
    if (ok && mm)
        *mm = value;
    return ok;
}

bool LayoutFieldGrid::parseWhole(const QString &text, int *value) const
{
    bool ok = false;
    const int v = m_locale.toInt(text, &ok);
    if (ok && value)
        *value = v;
    return ok;
}

bool LayoutFieldGrid::isMmColumn(int column)
{
    // Relies on X, Y, width and height standing side by side in the Column enum; apply() uses the
    // same order to index its four values.
    return column >= XColumn && column <= HeightColumn;
}

bool LayoutFieldGrid::isStepColumn(int column)
{
    return isMmColumn(column) || column == SizeColumn;
}

QChar LayoutFieldGrid::typedCharacter(int column, QChar typed) const
{
    if (isMmColumn(column) && (typed == QLatin1Char('.') || typed == QLatin1Char(',')))
        return m_locale.decimalPoint().at(0);
    return typed;
}

bool LayoutFieldGrid::acceptsText(int column, const QString &text) const
{
    if (text.isEmpty())
        return false;
    if (isMmColumn(column))
        return parseMm(text, nullptr);
    if (column == SizeColumn)
        return parseWhole(text, nullptr);
    // The other columns hold free text, so anything but an empty text will do.
    return true;
}

void LayoutFieldGrid::step(QList<LayoutFieldRow> &rows, int column, bool up, int selectedRow) const
{
    if (!isStepColumn(column))
        return;
    QList<int> targets;
    for (int r = 0; r < rows.size(); ++r)
        if (rows[r].marked)
            targets.append(r);
    // Remembered apart from the targets, because the stop at zero further down applies only when
    // no row is marked.
    const bool marked = !targets.isEmpty();
    if (!marked && selectedRow >= 0 && selectedRow < rows.size())
        targets.append(selectedRow);

    for (int r : targets) {
        LayoutFieldRow &row = rows[r];
        if (column == SizeColumn) {
            int size = 0;
            // Cells that don't read as a number are skipped and the other rows still step. QR
            // codes have an empty size, so a step of the size column passes them by.
            if (!parseWhole(row.size, &size))
                continue;
            size = qMax(0, size + (up ? 1 : -1));
            row.size = m_locale.toString(size);
        } else {
            double mm = 0;
            if (!parseMm(row.cell(column), &mm))
                continue;
            // For an unmarked selected row, 0.05 stepped down would be -0.05 and becomes 0, while
            // -2.0 stays -2.0. The small tolerance lets a result that misses zero by a rounding
            // error pass as zero.
            double stepped = mm + (up ? 0.1 : -0.1);
            // The selected row stops at zero (a value already below it stays).
            if (!marked && !up && stepped < -1e-9)
                stepped = qMin(mm, 0.0);
            // Each step starts from the cell's text and is rounded to a tenth again, so binary
            // errors don't build up: 0.3 - 0.1 is stored as 0.2. Finer input is rounded as well:
            // 12.34 steps up to 12.4.
            row.setCell(column, formatMm(stepped));
        }
    }
}
