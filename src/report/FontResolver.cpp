/*
 * Maps the font families that layouts name to installed ones and measures text in them. Each
 * combination of family, bold and italic gets one cached entry, which holds a font at 2048 pixels
 * and the character advances met so far. Widths and heights are taken from that entry in reference
 * pixels and turned into millimetres by the point size at the end, so one entry serves all sizes.
 * Both caches live in the single shared instance and fill as fonts are met.
 */
#include "report/FontResolver.h"

#include "report/ReportUnits.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace {

// Reference em size for measuring: large enough that rounding plays no part.
constexpr int referencePixels = 2048;

// Keys are in lower case because resolve() looks a name up by its lower-case form.
const QHash<QString, QString> &metricCompatible()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("arial narrow"), QStringLiteral("Liberation Sans Narrow")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
    };
    return table;
}

// The family list is read once, on the first call, so a font installed while the program runs is
// not seen until it restarts.
bool installed(const QString &family)
{
    static const QStringList families = QFontDatabase::families();
    return families.contains(family, Qt::CaseInsensitive);
}

} // namespace

FontResolver &FontResolver::instance()
{
    static FontResolver resolver;
    return resolver;
}

QString FontResolver::resolve(const QString &requested, QString *substitution)
{
    auto it = m_resolved.constFind(requested);
    // The cache goes by exact spelling, so "Arial" and "arial" are resolved separately, to the
    // same kind of result.
    if (it == m_resolved.constEnd()) {
        QString used;
        if (!requested.isEmpty() && installed(requested)) {
            used = requested;
        } else {
            // A family outside the table gives an empty string here and goes on to QFontInfo,
            // which names the family the font system would really use. So does a listed family
            // whose replacement is not installed either.
            const QString compatible = metricCompatible().value(requested.toLower());
            if (!compatible.isEmpty() && installed(compatible))
                used = compatible;
            else
                used = QFontInfo(QFont(requested)).family();
            m_substitutions.insert(requested, QStringLiteral("«%1» → «%2»").arg(requested, used));
        }
        it = m_resolved.insert(requested, used);
    }
    // Read from the stored texts and not from the branch above, so a family answered from the
    // cache still reports its substitution.
    if (substitution)
        *substitution = m_substitutions.value(requested);
    return *it;
}

QFont FontResolver::qfont(const ReportFont &font)
{
    QFont f(resolve(font.family));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    // Widths are sums of single advances (see widthMm), so no pair may move closer.
    f.setKerning(false);
    return f;
}

// Size and underline are left out of the key because neither changes the reference measurements.
// Entries are held by pointer, so a returned reference stays valid when the map grows.
FontResolver::Measured &FontResolver::measured(const ReportFont &font)
{
    const QString key = font.family + QLatin1Char('|') + QLatin1Char(font.bold ? 'b' : '-') +
                        QLatin1Char(font.italic ? 'i' : '-');
    auto it = m_measured.find(key);
    if (it == m_measured.end()) {
        ReportFont plain = font;
        // Without this the entry would keep the underline of whichever caller happened to create
        // it.
        plain.underline = false;
        QFont f = qfont(plain);
        f.setPixelSize(referencePixels);
        it = m_measured.emplace(key, std::make_unique<Measured>(Measured{f, QFontMetricsF(f), {}})).first;
    }
    return *it->second;
}

FontResolver::Metrics FontResolver::metrics(const ReportFont &font)
{
    const Measured &m = measured(font);
    const double scale = ReportUnits::pointsToMm(font.pointSize) / referencePixels;
    return {m.fm.ascent() * scale, m.fm.descent() * scale, m.fm.lineSpacing() * scale};
}

double FontResolver::widthMm(const ReportFont &font, const QString &text)
{
    Measured &m = measured(font);
    double width = 0;
    for (const QChar c : text) {
        if (c.isSurrogate())    // rare outside the BMP: measure the whole text instead
            return m.fm.horizontalAdvance(text) * ReportUnits::pointsToMm(font.pointSize) / referencePixels;
        auto it = m.advances.constFind(c.unicode());
        if (it == m.advances.constEnd())
            it = m.advances.insert(c.unicode(), m.fm.horizontalAdvance(c));
        width += *it;
    }
    return width * ReportUnits::pointsToMm(font.pointSize) / referencePixels;
}

std::vector<double> FontResolver::advances(const ReportFont &font, const QString &text)
{
    Measured &m = measured(font);
    // Filled with zeros, so the second unit of a surrogate pair needs no write of its own.
    std::vector<double> out(size_t(text.size()), 0.0);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A surrogate without its partner, also one at the very end, falls through and is measured
        // as a single character.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out[size_t(i)] = m.fm.horizontalAdvance(text.mid(i, 2));
            ++i;
            continue;
        }
        auto it = m.advances.constFind(c.unicode());
        if (it == m.advances.constEnd())
            it = m.advances.insert(c.unicode(), m.fm.horizontalAdvance(c));
        out[size_t(i)] = *it;
    }
    return out;
}

double FontResolver::referenceToMm(const ReportFont &font, double width)
{
    // The same operations in the same order as at the end of widthMm(), so equal sums give exactly
    // equal millimetres. At 12 pt, an em of about 4.23 mm, 1024 reference pixels come to about
    // 2.12 mm.
    return width * ReportUnits::pointsToMm(font.pointSize) / referencePixels;
}
