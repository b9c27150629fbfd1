#pragma once

#include "report/ReportObject.h"

// A straight line from the object's top-left corner to its bottom-right corner
// (a horizontal line has height 0, a vertical one width 0).
class ReportLine : public ReportObject {
public:
    Kind kind() const override { return Kind::Line; }
    QString className() const override { return QStringLiteral("Line"); }
    std::unique_ptr<ReportObject> clone() const override
    {
        auto copy = std::make_unique<ReportLine>();
        copyBaseTo(*copy);
        copy->lineWidth = lineWidth;
        return copy;
    }

    double lineWidth = 1;       // layout units
};
