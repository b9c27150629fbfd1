#pragma once

#include <QByteArray>

class Report;

// Writes a layout as XML. Attributes come in a fixed order and values in their
// shortest exact form, so a layout saved twice is byte-identical and diffs well.
class ReportXmlWriter {
public:
    static QByteArray write(const Report &report);
};
