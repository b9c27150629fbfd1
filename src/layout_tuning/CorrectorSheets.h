#pragma once

#include "report/ReportPage.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

// What the corrector offers to print on: the sheet of each document the program
// prints, as its layout sets it (the tuned one where there is one, else the shipped
// one), after A4; and the fonts those layouts use.
namespace CorrectorSheets {

struct Sheet {
    QString name;                   // "Диплом ...: 290 × 205 мм, альбомная"
    QSizeF paperSizeMm;             // as the page stores it
    ReportPage::Orientation orientation = ReportPage::Orientation::Portrait;
};

QString describe(const QSizeF &paperSizeMm, ReportPage::Orientation orientation);

// A4 portrait first, then one sheet per document in the "Печать" menu's order.
QList<Sheet> sheets();

// The font families the documents' layouts use, most used first.
QStringList layoutFonts();

} // namespace CorrectorSheets
