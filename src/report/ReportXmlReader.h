#pragma once

#include "report/ReportLoadResult.h"

#include <QByteArray>

class Report;

// Reads a layout written by ReportXmlWriter into an empty report. On failure the
// report is left empty and the result carries the reason.
class ReportXmlReader {
public:
    static ReportLoadResult read(const QByteArray &xml, Report &report);
};
