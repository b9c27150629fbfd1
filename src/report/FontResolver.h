#pragma once

#include "report/ReportFont.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

// Finds the installed font for a family a layout names. Where a layout names a
// common Windows font the machine lacks (Times New Roman, Arial, Courier New),
// the metric-compatible Liberation font takes its place; any other missing
// family falls to what the font system offers. Every substitution is reported.
//
// Measuring is done on a large unhinted font and scaled, so it does not depend
// on any screen or printer resolution. Kerning is off in measuring and drawing
// alike, so a text's width is the sum of its characters' advances, which are
// measured once.
class FontResolver {
public:
    struct Metrics {
        double ascentMm = 0;
        double descentMm = 0;
        double lineHeightMm = 0;
    };

    static FontResolver &instance();

    // The installed family used for `requested`; `substitution` gets
    // "requested → used" when they differ (empty otherwise).
    QString resolve(const QString &requested, QString *substitution = nullptr);

    Metrics metrics(const ReportFont &font);
    double widthMm(const ReportFont &font, const QString &text);
    // The advance of each UTF-16 unit of `text` in reference units (a surrogate pair's
    // on its first unit, 0 on the second), for callers that measure many substrings:
    // summed from the left and passed to referenceToMm, a substring measures exactly
    // as widthMm measures it (when it holds no surrogates).
    std::vector<double> advances(const ReportFont &font, const QString &text);
    static double referenceToMm(const ReportFont &font, double width);

    // A QFont of the resolved family and style; the caller sets its size.
    QFont qfont(const ReportFont &font);

private:
    FontResolver() = default;
    struct Measured {
        QFont font;
        QFontMetricsF fm;
        QHash<char16_t, double> advances;   // of single characters, reference pixels
    };
    Measured &measured(const ReportFont &font);

    QHash<QString, QString> m_resolved;             // requested family → used family
    QHash<QString, QString> m_substitutions;        // requested family → report text
    std::unordered_map<QString, std::unique_ptr<Measured>> m_measured;  // family|bold|italic
};
