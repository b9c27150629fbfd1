#pragma once

#include "frdo/FrdoGraduate.h"
#include "frdo/FrdoTemplate.h"

#include <QList>
#include <QString>

// Writes the register's workbook (".xlsx", libxlsxwriter): one sheet named as the
// template's, its header rows, then one row per graduate with every value as a text
// cell, and nothing in the columns the export does not know. The file is made beside
// the target under a temporary name and takes the target's name only when complete,
// so a failed export never leaves half a workbook, nor spoils an older one.
namespace FrdoWorkbookWriter {

// Empty on success, otherwise the message to show.
QString write(const QString &fileName, const FrdoTemplate &templ, const QList<FrdoGraduate> &graduates);

} // namespace FrdoWorkbookWriter
