#pragma once

#include "frdo/FrdoGraduate.h"
#include "frdo/FrdoTemplate.h"

#include <QList>
#include <QString>

// Writes the register's workbook: the template's own workbook with one row per graduate
// after the header row of its sheet, every part but that sheet's cells as the template
// had it (FrdoSheetFiller). Values are texts; the study length is a number, or the
// result of the template's formula kept in its cell. The file is made beside the target
// under a temporary name and takes the target's name only when complete, so a failed
// export never leaves half a workbook, nor spoils an older one.
namespace FrdoWorkbookWriter {

// ".<name>.gradix-frdo" beside the target: the workbook while it is written.
QString temporaryPath(const QString &fileName);

// Empty on success, otherwise the message to show.
QString write(const QString &fileName, const FrdoTemplate &templ, const QList<FrdoGraduate> &graduates);

} // namespace FrdoWorkbookWriter
