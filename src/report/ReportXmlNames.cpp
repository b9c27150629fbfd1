/*
 * Turns the alignment and frame settings of a memo into the words kept in layout files, and back.
 * Each parser compares against the spellings its writing counterpart uses, so the two directions
 * cannot drift apart. The parsers return false for an unknown word and then leave the caller's
 * value untouched.
 */
#include "report/ReportXmlNames.h"

#include <QStringList>

namespace ReportXmlNames {

QString hAlign(ReportMemo::HAlign a)
{
    switch (a) {
    case ReportMemo::HAlign::Left: return QStringLiteral("left");
    case ReportMemo::HAlign::Center: return QStringLiteral("center");
    case ReportMemo::HAlign::Right: return QStringLiteral("right");
    }
    return {};
}

bool hAlignFromName(const QString &s, ReportMemo::HAlign *a)
{
    // Tries each value through hAlign(), so a new alignment has to be added to this list as well
    // as to that switch.
    for (auto v : {ReportMemo::HAlign::Left, ReportMemo::HAlign::Center, ReportMemo::HAlign::Right}) {
        if (hAlign(v) == s) {
            *a = v;
            return true;
        }
    }
    return false;
}

QString vAlign(ReportMemo::VAlign a)
{
    switch (a) {
    case ReportMemo::VAlign::Top: return QStringLiteral("top");
    case ReportMemo::VAlign::Center: return QStringLiteral("center");
    case ReportMemo::VAlign::Bottom: return QStringLiteral("bottom");
    }
    return {};
}

bool vAlignFromName(const QString &s, ReportMemo::VAlign *a)
{
    for (auto v : {ReportMemo::VAlign::Top, ReportMemo::VAlign::Center, ReportMemo::VAlign::Bottom}) {
        if (vAlign(v) == s) {
            *a = v;
            return true;
        }
    }
    return false;
}

namespace {
// The order here is the order of the names in the written attribute.
const std::pair<int, const char *> sideNames[] = {
    {ReportMemo::FrameLeft, "left"},
    {ReportMemo::FrameTop, "top"},
    {ReportMemo::FrameRight, "right"},
    {ReportMemo::FrameBottom, "bottom"},
};
}

QString frame(int sides)
{
    // All four bits must be set; left and top alone give "left,top", and no side gives an empty
    // string.
    if ((sides & ReportMemo::FrameAll) == ReportMemo::FrameAll)
        return QStringLiteral("all");
    QStringList parts;
    for (const auto &[side, name] : sideNames) {
        if (sides & side)
            parts << QString::fromLatin1(name);
    }
    return parts.join(QLatin1Char(','));
}

bool frameFromName(const QString &s, int *sides)
{
    if (s == QLatin1String("all")) {
        *sides = ReportMemo::FrameAll;
        return true;
    }
    // Collected apart from *sides, so an unknown word after valid ones changes nothing for the
    // caller.
    int result = 0;
    for (const QString &part : s.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool known = false;
        for (const auto &[side, name] : sideNames) {
            if (part.trimmed() == QLatin1String(name)) {
                result |= side;
                known = true;
            }
        }
        if (!known)
            return false;
    }
    *sides = result;
    return true;
}

} // namespace ReportXmlNames
