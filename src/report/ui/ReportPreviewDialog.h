#pragma once

#include "report/ui/PreviewNavigator.h"
#include "report/ui/PreviewSearch.h"

#include <QDialog>
#include <QPageLayout>

#include <functional>
#include <memory>
#include <optional>

class PreviewPageWidget;
class PrinterOffsets;
class Prompter;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QScrollArea;
class QSpinBox;
class Report;

// The modal preview of a report's prepared pages: printing (with the printer's
// offset), page set-up, zoom, page navigation, finding text and saving as PDF.
// The prepared pages cannot be edited here. The scanned blank shows on screen
// by a switch and prints only when a proof with it is asked for.
class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    ReportPreviewDialog(Report &report, PrinterOffsets &offsets, Prompter &prompter, QWidget *parent = nullptr);
    ~ReportPreviewDialog() override;

    PreviewNavigator &navigator() { return m_navigator; }
    PreviewPageWidget &pageWidget() const { return *m_page; }
    // Actions by their caption, for tests ("Печать", "Следующая страница", ...).
    QAction *action(const QString &caption) const;
    QSpinBox *pageBox() const { return m_pageBox; }
    QLineEdit *findEdit() const { return m_find; }
    QComboBox *zoomBox() const { return m_zoomBox; }
    // The line under the tool bar that tells of warnings and opens their list.
    QPushButton *warningsLine() const { return m_warnings; }

    // What "Фон бланка" says when the layout has no scan of its blank.
    static QString noScanText();

    // Prints onto a printer set up by the caller, with that printer's offset: each sheet
    // on its own paper, or on the paper the user chose when `onChosenPaper` and it fits.
    bool printTo(QPrinter &printer, bool onChosenPaper = false);
    // The printer that "Печать" and "Параметры страницы" set up (the system's default at first).
    QPrinter &printer();
    // Called with the print dialog just before it is shown (tests answer it, pictures take it).
    void whenPrintDialogShown(std::function<void(QDialog &)> handler) { m_dialogShown = std::move(handler); }
    // Where the last search stopped.
    const PreviewSearch::Hit &lastHit() const { return m_search.lastHit(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildToolBar();
    void refresh();
    void updateViewport();
    void print();
    void pageSetup();
    void printerOffset();
    void savePdf();
    void findNext();
    void zoomChosen(int index);
    void restoreZoom();
    bool hasBlankScan() const;

    Report &m_report;
    PrinterOffsets &m_offsets;
    Prompter &m_prompter;
    PreviewNavigator m_navigator;
    PreviewSearch m_search;
    std::unique_ptr<QPrinter> m_printer;
    std::function<void(QDialog &)> m_dialogShown;
    std::optional<QPageLayout> m_chosenPaper;   // other paper the user chose in "Параметры страницы"
    QScrollArea *m_scroll;
    PreviewPageWidget *m_page;
    QSpinBox *m_pageBox;
    QLabel *m_pageCountLabel;
    QComboBox *m_zoomBox;
    QLineEdit *m_find;
    QLabel *m_status;
    QPushButton *m_warnings;
    QAction *m_showBackground;
    QAction *m_printBackground;
    QList<QAction *> m_actions;
};
