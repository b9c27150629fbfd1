/*
 * Measures prepared pages against the layout and reports what does not fit. find compares the
 * measured size of each text with its box and words the shortfall in width or height;
 * sheetsOverflow counts list rows that ran on to extra sheets. Both read from firstPage to the end
 * of the page list, so they have to be called right after a graduate's pages are added, before the
 * next graduate's. The PrintedFields given to the constructor is held by reference and must
 * outlive the finder.
 */
#include "print_check/OverflowFinder.h"

#include "cards/CardKeys.h"
#include "cards/FieldCaptions.h"
#include "report/FontResolver.h"
#include "report/PreparedDocument.h"

#include <QLocale>

#include <cmath>

namespace {

QString printedText(const PreparedText &t)
{
    QStringList lines;
    for (const PreparedTextLine &l : t.lines)
        lines << l.text;
    return lines.join(QLatin1Char(' ')).simplified();
}

// The list row whose name the text prints ("3. История" prints row 3's "История").
int listRowOf(const TSettings &card, const QString &countKey, const QString &text)
{
    // The count key yields the cell keys: "DiscCount" gives the prefix "Disc", and row 3's name is
    // then read from "Disc_3_1". The first row whose name occurs in the text is returned, or 0 if
    // there is none.
    const QString prefix = countKey.left(countKey.size() - int(qstrlen("Count")));
    const int count = card.GetValue(countKey).toInt();
    for (int r = 1; r <= count; ++r) {
        const QString name = card.GetValue(QStringLiteral("%1_%2_1").arg(prefix).arg(r)).simplified();
        if (!name.isEmpty() && text.contains(name))
            return r;
    }
    return 0;
}

QString millimetres(double mm)
{
    // The Russian locale writes a decimal comma: 2.34 becomes "2,3". A shortfall just above the
    // tolerance of 0.05 still shows as "0,1", not as zero.
    return QLocale(QLocale::Russian).toString(mm, 'f', 1);
}

QString quoted(const QString &text)
{
    constexpr int longest = 60;
    // A text of 61 characters is cut to 59 plus the ellipsis, which makes 60.
    return text.size() > longest ? text.left(longest - 1) + QStringLiteral("…") : text;
}

} // namespace

PrintFindings OverflowFinder::sheetsOverflow(const QList<PreparedPage> &pages, qsizetype firstPage,
                                            const TSettings &card, int row)
{
    int lost = 0;
    // A page with the same layout page as the one before it is a continuation sheet. With layout
    // pages 0, 1, 1 holding 5, 30 and 4 rows, lost is 4. Starting at firstPage + 1 keeps the first
    // page from being compared with the previous graduate's last one.
    for (qsizetype p = firstPage + 1; p < pages.size(); ++p)
        if (pages[p].layoutPage == pages[p - 1].layoutPage)
            lost += pages[p].dataRows;
    PrintFindings out;
    if (lost == 0)
        return out;
    // Russian plural forms: 21 takes "строка", 3 takes "строки", and 12 takes "строк" because 11
    // to 14 are exceptions.
    const int tens = lost % 100, units = lost % 10;
    const bool one = units == 1 && tens != 11, few = units >= 2 && units <= 4 && (tens < 12 || tens > 14);
    PrintFinding f;
    f.row = row;
    f.graduate = card.GetValue(QStringLiteral("FIOEdit")).simplified();
    f.severity = PrintFinding::Severity::Error;
    f.rule = PrintFinding::Rule::Overflow;
    // Rows are summed over all lists of a page, so the finding is filed under this one list
    // whichever ran over.
    f.fieldKey = QStringLiteral("DiscCount");
    f.field = FieldCaptions::listTab(f.fieldKey);
    f.text = QStringLiteral("Список приложения не помещается на бланк: %1 %2 %3.")
                 .arg(one ? QStringLiteral("не уместилась") : QStringLiteral("не уместились"))
                 .arg(lost)
                 .arg(one ? QStringLiteral("строка") : few ? QStringLiteral("строки") : QStringLiteral("строк"));
    out.append(f);
    return out;
}

PrintFindings OverflowFinder::find(const QList<PreparedPage> &pages, qsizetype firstPage, const TSettings &card,
                                   int row) const
{
    PrintFindings out;
    for (qsizetype p = firstPage; p < pages.size(); ++p) {
        for (const PreparedItem &item : pages[p].items) {
            const auto *t = std::get_if<PreparedText>(&item);
            if (!t || t->lines.isEmpty())
                continue;
            const QRectF &box = t->boxMm;
            double widthShort = t->textSizeMm.width() - box.width();
            double heightShort = t->textSizeMm.height() - box.height();
            QString how;
            double lacking = 0;
            // Height comes first for wrapped text.
            if (heightShort > toleranceMm && t->lineCount > 1) {
                const double lineHeight = FontResolver::instance().metrics(t->font).lineHeightMm;
                // What the lines do not account for is padding. A text 13 mm high with 3 lines of
                // 4 mm has insets of 1, so a 10 mm box fits floor(9 / 4) = 2 lines. The 1e-6 keeps
                // an exact quotient from dropping a line through floating-point error.
                const double insets = t->textSizeMm.height() - t->lineCount * lineHeight;
                const int fit = lineHeight > 0 ? int(std::floor((box.height() - insets) / lineHeight + 1e-6)) : 0;
                const double unwrappedShort = t->unwrappedWidthMm - box.width();
                // A box for a single line is really too narrow, so the width the unwrapped text
                // lacks is reported. Text that is short enough unwrapped, such as one with its own
                // line breaks, is reported by height.
                if (fit <= 1 && unwrappedShort > toleranceMm) {
                    lacking = unwrappedShort;
                    how = QStringLiteral("не хватает %1 мм по ширине").arg(millimetres(unwrappedShort));
                } else {
                    lacking = heightShort;
                    how = QStringLiteral("не хватает %1 мм по высоте (строк: %2, а поле вмещает %3)")
                              .arg(millimetres(heightShort))
                              .arg(t->lineCount)
                              .arg(std::max(fit, 0));
                }
            } else if (widthShort > toleranceMm) {
                lacking = widthShort;
                how = QStringLiteral("не хватает %1 мм по ширине").arg(millimetres(widthShort));
            } else if (heightShort > toleranceMm) {
                lacking = heightShort;
                how = QStringLiteral("не хватает %1 мм по высоте").arg(millimetres(heightShort));
            } else {
                continue;
            }
            const QString text = printedText(*t);
            PrintFinding f;
            f.row = row;
            f.graduate = card.GetValue(QStringLiteral("FIOEdit")).simplified();
            f.severity = PrintFinding::Severity::Error;
            f.rule = PrintFinding::Rule::Overflow;
            f.overflowMm = lacking;
            f.fieldKey = m_printed.fieldOfObject(t->objectName);
            // The kind of key decides how the place is named: a list row, the journal's
            // properties, a card field or, when no key is known, the layout object itself.
            if (f.fieldKey.endsWith(QStringLiteral("Count"))) {
                f.listRow = listRowOf(card, f.fieldKey, text);
                f.field = FieldCaptions::listCaption(f.fieldKey, f.listRow);
            } else if (f.fieldKey == PrintedFields::journalProperties()) {
                f.field = QStringLiteral("Свойства журнала");
            } else if (!f.fieldKey.isEmpty()) {
                f.field = FieldCaptions::caption(f.fieldKey);
            } else {
                f.field = QStringLiteral("поле макета «%1»").arg(t->objectName);
            }
            f.text = QStringLiteral("Текст «%1» не помещается в поле «%2» на бланке: %3.")
                         .arg(quoted(text), t->objectName, how);
            out.append(f);
        }
    }
    return out;
}
