#pragma once

#include "report/ReportFont.h"
#include "report/ReportObject.h"
#include "report/ReportText.h"

#include <memory>

// A text object. Its text may hold bracketed expressions ([Name], [Data."Field"],
// [<Line#> + 1]); lines of the text are separated by '\n'.
class ReportMemo : public ReportObject {
public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Center, Bottom };
    // Frame sides, combinable.
    enum FrameSide { NoFrame = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

    Kind kind() const override { return Kind::Memo; }
    QString className() const override { return QStringLiteral("Memo"); }
    std::unique_ptr<ReportObject> clone() const override
    {
        auto copy = std::make_unique<ReportMemo>();
        copyBaseTo(*copy);
        copy->text = text;
        copy->font = font;
        copy->hAlign = hAlign;
        copy->vAlign = vAlign;
        copy->wordWrap = wordWrap;
        copy->autoWidth = autoWidth;
        copy->hideZeros = hideZeros;
        copy->frame = frame;
        copy->frameWidth = frameWidth;
        copy->gapX = gapX;
        copy->gapY = gapY;
        return copy;
    }

    QString text;
    ReportFont font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    bool autoWidth = false;
    bool hideZeros = false;     // a value that is the number 0 prints empty
    int frame = NoFrame;        // FrameSide flags
    double frameWidth = 1;      // layout units
    double gapX = 0;            // text inset from the left/right edges, layout units
    double gapY = 0;            // text inset from the top/bottom edges, layout units

    // The text parsed into pieces and expressions; parsed again only after it changed.
    const ReportText &parsedText() const
    {
        if (!m_parsed || m_parsedFrom != text) {
            m_parsed = std::make_unique<ReportText>(text);
            m_parsedFrom = text;
        }
        return *m_parsed;
    }

private:
    mutable QString m_parsedFrom;
    mutable std::unique_ptr<ReportText> m_parsed;
};
