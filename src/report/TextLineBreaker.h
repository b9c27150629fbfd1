#pragma once

#include "report/ReportFont.h"

#include <QStringList>

// Splits a memo's text into printed lines: at CR, LF and CR LF, and, with word
// wrap, between words (or inside a word too long for the width).
class TextLineBreaker {
public:
    static QStringList breakLines(const QString &text, const ReportFont &font, double widthMm, bool wordWrap);
};
