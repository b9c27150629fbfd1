#pragma once

#include <QSizeF>

class QPrintDialog;
class QWidget;

// Qt's print dialog on Unix keeps the paper in its printer properties and, on "Печать",
// sets the printer from them, starting from a standard size of its own where the printer
// has a custom one (the 290 x 205 mm title would go out on Letter or A4). So the
// document's paper is shown there when the properties open, and the printer's paper
// counts as the user's choice only when the user opened them.
class PrintDialogPaper {
public:
    // Follows `dialog`, which prints a document on sheets of `sheetMm` (as read).
    PrintDialogPaper(QPrintDialog &dialog, QSizeF sheetMm);

    // Whether the user opened the printer properties, where the paper is chosen.
    bool propertiesOpened() const { return m_opened; }

    // Sets the page set-up controls of an open properties window to `sheetMm`: the
    // printer's own size of that paper, else a custom size; the orientation. False
    // when they are not found.
    static bool show(QWidget &properties, QSizeF sheetMm);

private:
    QSizeF m_sheetMm;
    bool m_opened = false;
};
