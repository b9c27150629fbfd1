#pragma once

#include "report/ReportMemo.h"

// Everything about a memo the designer's property panel edits besides its
// geometry and name, taken and put back as one value for undo.
struct MemoStyle {
    QString text;
    ReportFont font;
    ReportMemo::HAlign hAlign = ReportMemo::HAlign::Left;
    ReportMemo::VAlign vAlign = ReportMemo::VAlign::Top;
    bool wordWrap = true;
    bool autoWidth = false;
    int frame = ReportMemo::NoFrame;
    bool hideZeros = false;

    static MemoStyle of(const ReportMemo &memo)
    {
        return {memo.text, memo.font, memo.hAlign, memo.vAlign, memo.wordWrap, memo.autoWidth, memo.frame, memo.hideZeros};
    }
    void applyTo(ReportMemo &memo) const
    {
        memo.text = text;
        memo.font = font;
        memo.hAlign = hAlign;
        memo.vAlign = vAlign;
        memo.wordWrap = wordWrap;
        memo.autoWidth = autoWidth;
        memo.frame = frame;
        memo.hideZeros = hideZeros;
    }
    bool operator==(const MemoStyle &) const = default;
};
