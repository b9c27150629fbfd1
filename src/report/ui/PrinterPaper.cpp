/*
 * Answers whether a printer can take a sheet of a given size. The factory at the end picks one of
 * two answers: one that accepts every size, for PDF output and printers Qt has no information on,
 * and one that asks the driver's size list and custom size limits. Sizes are compared upright, so
 * orientation plays no part.
 */
#include "report/ui/PrinterPaper.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace {

// Puts the shorter side first: 290 x 205 mm becomes 205 x 290.
QSizeF upright(const QPageSize &size)
{
    const QSizeF s = size.size(QPageSize::Millimeter);
    return QSizeF(std::min(s.width(), s.height()), std::max(s.width(), s.height()));
}

// Drivers round their sizes to points or tenths of a millimetre.
bool sameSize(const QPageSize &a, const QPageSize &b)
{
    const QSizeF x = upright(a), y = upright(b);
    return std::abs(x.width() - y.width()) < 1.0 && std::abs(x.height() - y.height()) < 1.0;
}

class AnyPaper : public PrinterPaper {
public:
    bool takes(const QPageSize &) const override { return true; }
    QStringList sizeNames() const override { return {}; }
};

class DriverPaper : public PrinterPaper {
public:
    explicit DriverPaper(const QPrinterInfo &info) : m_info(info) {}

    bool takes(const QPageSize &size) const override
    {
        const QList<QPageSize> sizes = m_info.supportedPageSizes();
        if (std::any_of(sizes.begin(), sizes.end(), [&](const QPageSize &s) { return sameSize(s, size); }))
            return true;
        if (m_info.supportsCustomPageSizes()) {
            // Half a millimetre of slack absorbs rounding at the limits: with a largest width of
            // 210 mm, a 210.4 mm sheet passes and a 210.6 mm one does not.
            const QSizeF wanted = upright(size);
            const QSizeF least = upright(m_info.minimumPhysicalPageSize());
            const QSizeF most = upright(m_info.maximumPhysicalPageSize());
            // Without a valid maximum only the lower limit counts.
            const bool bounded = m_info.maximumPhysicalPageSize().isValid();
            return wanted.width() >= least.width() - 0.5 && wanted.height() >= least.height() - 0.5
                && (!bounded || (wanted.width() <= most.width() + 0.5 && wanted.height() <= most.height() + 0.5));
        }
        // A driver that lists nothing is not known to refuse anything.
        return sizes.isEmpty();
    }

    QStringList sizeNames() const override
    {
        QStringList names;
        for (const QPageSize &s : m_info.supportedPageSizes())
            names << s.name();
        return names;
    }

private:
    QPrinterInfo m_info;
};

} // namespace

std::unique_ptr<PrinterPaper> PrinterPaper::of(const QPrinter &printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return std::make_unique<AnyPaper>();
    const QPrinterInfo info(printer);
    // With no driver to ask, nothing is refused.
    if (info.isNull())
        return std::make_unique<AnyPaper>();
    return std::make_unique<DriverPaper>(info);
}
