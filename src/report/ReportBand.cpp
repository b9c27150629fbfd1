/*
 * Translates band types to their text names and back; both directions search one table, so a new
 * enum value needs a row there.
 */
#include "report/ReportBand.h"

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<ReportBand::Type, const char *>, 7> typeNames{{
    {ReportBand::Type::ReportTitle, "reportTitle"},
    {ReportBand::Type::PageHeader, "pageHeader"},
    {ReportBand::Type::Header, "header"},
    {ReportBand::Type::MasterData, "masterData"},
    {ReportBand::Type::Footer, "footer"},
    {ReportBand::Type::PageFooter, "pageFooter"},
    {ReportBand::Type::ReportSummary, "reportSummary"},
}};
}

QString ReportBand::typeName(Type type)
{
    for (const auto &[t, n] : typeNames) {
        if (t == type)
            return QString::fromLatin1(n);
    }
    return {};
}

// Writes *type only on a match, so an unknown name leaves the caller's value alone. Matching is
// case-sensitive.
bool ReportBand::typeFromName(const QString &name, Type *type)
{
    for (const auto &[t, n] : typeNames) {
        if (name == QLatin1String(n)) {
            *type = t;
            return true;
        }
    }
    return false;
}
