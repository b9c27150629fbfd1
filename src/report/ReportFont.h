#pragma once

#include <QString>

// A font as a layout names it: the family may be missing on this machine and is
// resolved only when text is measured or drawn (FontResolver).
struct ReportFont {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const ReportFont &) const = default;
};
