/*
 * Shows prepared pages in a scroll area and lets the user move through them, zoom, search, print
 * or save them as PDF. Page and zoom commands change m_navigator, whose changed signal calls
 * refresh(); refresh() reads the navigator, the last search hit and the document and sets the page
 * widget and controls from them. Printing gives one lazily made QPrinter a paper, lets the print
 * dialog alter it and hands it to ReportPrintJob through printTo(). The widgets must exist before
 * changed is connected, since refresh() uses them without a test.
 */
#include "report/ui/ReportPreviewDialog.h"

#include "core/Prompter.h"
#include "report/PdfExporter.h"
#include "report/PreparedDocument.h"
#include "report/Report.h"
#include "report/ui/PreviewPageWidget.h"
#include "report/ui/PrinterOffsetDialog.h"
#include "report/ui/PrinterOffsets.h"
#include "report/ui/PreviewWarnings.h"
#include "report/ui/PrintDialogPaper.h"
#include "report/ui/ReportPrintJob.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Zoom choices of the drop-down: a factor, or one of the fitting modes.
struct ZoomChoice {
    const char *caption;
    double factor;      // 0 for a fitting mode
    PreviewNavigator::ZoomMode mode;
};
// The drop-down is filled in this order and zoomChosen() uses the chosen index straight in this
// array, so index 4 is 100 %. Entries can be added or moved here without touching the code that
// reads them.
const ZoomChoice zoomChoices[] = {
    {"Страница целиком", 0, PreviewNavigator::ZoomMode::WholePage},
    {"По ширине страницы", 0, PreviewNavigator::ZoomMode::PageWidth},
    {"50 %", 0.5, PreviewNavigator::ZoomMode::Factor},
    {"75 %", 0.75, PreviewNavigator::ZoomMode::Factor},
    {"100 %", 1.0, PreviewNavigator::ZoomMode::Factor},
    {"150 %", 1.5, PreviewNavigator::ZoomMode::Factor},
    {"200 %", 2.0, PreviewNavigator::ZoomMode::Factor},
};
} // namespace

// The report, the offsets and the prompter are held by reference, so they must outlive the dialog;
// the destructor still reads the first two.
ReportPreviewDialog::ReportPreviewDialog(Report &report, PrinterOffsets &offsets, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_report(report), m_offsets(offsets), m_prompter(prompter),
      m_search(report.preparedDocument())
{
    setWindowTitle(report.name.isEmpty() ? tr("Предварительный просмотр")
                                         : tr("Предварительный просмотр - %1").arg(report.name));
    // Widgets made without a parent get one from the scroll area, status bar or layout they are
    // put into, so none of them needs deleting here.
    m_page = new PreviewPageWidget;
    m_scroll = new QScrollArea;
    m_scroll->setWidget(m_page);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_status = new QLabel;
    auto *status = new QStatusBar;
    status->addWidget(m_status, 1);

    QWidget *tools = buildToolBar();
    m_warnings = new QPushButton;
    m_warnings->setFlat(true);
    m_warnings->setObjectName(QStringLiteral("previewWarnings"));
    m_warnings->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 3px 8px; color: #8a4b00; "
                                             "background: #fff4d6; border: none; border-bottom: 1px solid #e0c070; }"));
    m_warnings->setCursor(Qt::PointingHandCursor);
    connect(m_warnings, &QPushButton::clicked, this,
            [this] { m_prompter.message(PreviewWarnings::details(m_report.preparedDocument())); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(m_warnings);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(status);

    m_scroll->viewport()->installEventFilter(this);
    // Connected after the widgets are made and before the page count is set: from here on a change
    // in the navigator can run refresh(), which touches the tool bar, the warning line and the
    // status text.
    connect(&m_navigator, &PreviewNavigator::changed, this, &ReportPreviewDialog::refresh);
    m_navigator.setPageCount(int(report.preparedDocument().pages.size()));
    restoreZoom();
    // Unchecking from code brings up no message, because the action's handler hangs on triggered.
    // The refresh() at the end takes in the new state.
    if (!hasBlankScan()) {
        m_showBackground->setChecked(false);
        m_showBackground->setToolTip(tr("У этого макета нет скана бланка: нажмите, чтобы узнать, как его добавить"));
    }
    setSizeGripEnabled(true);
    resize(1100, 850);
    refresh();
}

ReportPreviewDialog::~ReportPreviewDialog()
{
    // The next preview opens at the zoom the user last chose.
    QSettings &store = m_offsets.store();
    store.setValue(QStringLiteral("Preview/zoomMode"), int(m_navigator.zoomMode()));
    // The factor in effect on the first page is stored even in a fitting mode, though
    // restoreZoom() then ignores it. Without pages an empty size is passed in place of the sheet.
    store.setValue(QStringLiteral("Preview/zoomFactor"),
                   m_navigator.effectiveZoom(m_report.preparedDocument().pages.isEmpty()
                                                 ? QSizeF()
                                                 : m_report.preparedDocument().pages.first().sizeMm));
    store.sync();
}

// A fitting mode is restored by itself. For another stored mode the factor counts, if it is a
// number above zero: a stored 1.25 gives 125 %, while a missing or unreadable factor leaves the
// navigator's zoom as it was.
void ReportPreviewDialog::restoreZoom()
{
    const QSettings &store = m_offsets.store();
    const auto mode = PreviewNavigator::ZoomMode(store.value(QStringLiteral("Preview/zoomMode"), 0).toInt());
    bool isNumber = false;
    const double factor = store.value(QStringLiteral("Preview/zoomFactor")).toDouble(&isNumber);
    if (mode == PreviewNavigator::ZoomMode::WholePage || mode == PreviewNavigator::ZoomMode::PageWidth)
        m_navigator.setZoomMode(mode);
    else if (isNumber && factor > 0)
        m_navigator.setZoomFactor(factor);
}

// A scan is an image item marked previewOnly. One on some page is enough, so a document whose
// first page has none can still count as having a scan.
bool ReportPreviewDialog::hasBlankScan() const
{
    for (const PreparedPage &page : m_report.preparedDocument().pages)
        for (const PreparedItem &item : page.items)
            if (const auto *image = std::get_if<PreparedImage>(&item); image && image->previewOnly)
                return true;
    return false;
}

QWidget *ReportPreviewDialog::buildToolBar()
{
    // Two rows: printing and finding above, pages and zoom below.
    auto *top = new QToolBar;
    auto *bottom = new QToolBar;
    for (QToolBar *bar : {top, bottom}) {
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->setMovable(false);
    }
    // Adding the action to the dialog itself makes its shortcut work even when it sits on no tool
    // bar, as with "Найти" and "100 %". The m_actions list is what action() searches, so a command
    // made without this helper would not be found there.
    auto make = [this](const QString &caption, const QKeySequence &key, auto slot) {
        auto *a = new QAction(caption, this);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        m_actions.append(a);
        return a;
    };

    QAction *printAction = make(tr("Печать"), QKeySequence::Print, [this] { print(); });
    top->addAction(printAction);
    // Printing options: page set-up, the printer's offset, a proof with the blank.
    auto *options = new QMenu(this);
    options->addAction(make(tr("Параметры страницы…"), {}, [this] { pageSetup(); }));
    options->addAction(make(tr("Смещение печати…"), {}, [this] { printerOffset(); }));
    // The slot is empty because the tick alone matters: printTo() reads it when a job starts.
    m_printBackground = make(tr("Печатать с фоном бланка (пробный оттиск)"), {}, [] {});
    m_printBackground->setCheckable(true);
    options->addAction(m_printBackground);
    auto *optionsButton = new QToolButton;
    optionsButton->setText(tr("Настройка печати"));
    optionsButton->setMenu(options);
    optionsButton->setPopupMode(QToolButton::InstantPopup);
    top->addWidget(optionsButton);
    top->addAction(make(tr("Сохранить в PDF…"), QKeySequence::Save, [this] { savePdf(); }));
    top->addSeparator();
    m_showBackground = make(tr("Фон бланка"), {}, [this](bool on) {
        // Nothing to show: say where a scan comes from instead of doing nothing.
        if (on && !hasBlankScan()) {
            // This does not run the handler again: it is connected to triggered, and setChecked()
            // emits toggled.
            m_showBackground->setChecked(false);
            m_prompter.message(noScanText());
        }
        refresh();
    });
    m_showBackground->setCheckable(true);
    m_showBackground->setChecked(true);
    m_showBackground->setToolTip(tr("Показывать отсканированный бланк (на печать не выводится)"));
    top->addAction(m_showBackground);
    top->addSeparator();
    m_find = new QLineEdit;
    m_find->setPlaceholderText(tr("Найти текст"));
    m_find->setClearButtonEnabled(true);
    m_find->setMaximumWidth(220);
    connect(m_find, &QLineEdit::returnPressed, this, &ReportPreviewDialog::findNext);
    top->addWidget(m_find);
    top->addAction(make(tr("Найти далее"), QKeySequence::FindNext, [this] { findNext(); }));
    make(tr("Найти"), QKeySequence::Find, [this] { m_find->setFocus(); m_find->selectAll(); });
    auto *spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    top->addWidget(spacer);
    top->addAction(make(tr("Закрыть"), {}, [this] { reject(); }));

    bottom->addAction(make(tr("Первая страница"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { m_navigator.firstPage(); }));
    bottom->addAction(make(tr("Предыдущая страница"), QKeySequence(Qt::Key_PageUp), [this] { m_navigator.previousPage(); }));
    m_pageBox = new QSpinBox;
    // Without keyboard tracking the value changes when typing is finished, so entering 12 does not
    // open page 1 on the way.
    m_pageBox->setKeyboardTracking(false);
    m_pageBox->setToolTip(tr("Номер страницы"));
    // The box counts from 1 and the navigator from 0: entering 3 opens the page with index 2.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) { m_navigator.setCurrentPage(v - 1); });
    bottom->addWidget(m_pageBox);
    m_pageCountLabel = new QLabel;
    m_pageCountLabel->setContentsMargins(4, 0, 4, 0);
    bottom->addWidget(m_pageCountLabel);
    bottom->addAction(make(tr("Следующая страница"), QKeySequence(Qt::Key_PageDown), [this] { m_navigator.nextPage(); }));
    bottom->addAction(make(tr("Последняя страница"), QKeySequence(Qt::CTRL | Qt::Key_End), [this] { m_navigator.lastPage(); }));
    bottom->addSeparator();
    bottom->addAction(make(tr("Уменьшить"), QKeySequence::ZoomOut, [this] { m_navigator.zoomOut(); }));
    m_zoomBox = new QComboBox;
    for (const ZoomChoice &z : zoomChoices)
        m_zoomBox->addItem(QString::fromUtf8(z.caption));
    m_zoomBox->setMinimumContentsLength(16);
    // The activated signal comes from the user's choice alone, so setCurrentIndex() in refresh()
    // does not set the zoom again.
    connect(m_zoomBox, &QComboBox::activated, this, &ReportPreviewDialog::zoomChosen);
    bottom->addWidget(m_zoomBox);
    bottom->addAction(make(tr("Увеличить"), QKeySequence::ZoomIn, [this] { m_navigator.zoomIn(); }));
    // The drop-down's entries, also as commands of their own (shortcuts, tests).
    make(tr("Страница целиком"), {}, [this] { m_navigator.setZoomMode(PreviewNavigator::ZoomMode::WholePage); });
    make(tr("По ширине страницы"), {}, [this] { m_navigator.setZoomMode(PreviewNavigator::ZoomMode::PageWidth); });
    make(tr("100 %"), QKeySequence(Qt::CTRL | Qt::Key_0), [this] { m_navigator.setZoomFactor(1.0); });

    auto *bars = new QWidget;
    auto *layout = new QVBoxLayout(bars);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(bottom);
    return bars;
}

QString ReportPreviewDialog::noScanText()
{
    return tr("У этого макета нет скана бланка, поэтому фон не показан.\n\n"
              "Чтобы добавить скан: «Настройки → Параметры», страница «Настройка печатных макетов», "
              "выберите макет и нажмите «Редактор»; в редакторе макета — меню "
              "«Файл → Скан бланка → Загрузить скан бланка…», затем «Сохранить». "
              "Скан показывается только на экране и на бумагу не печатается.");
}

// The caption must match the translated text exactly, ellipsis included; null means that no
// command has it. refresh() uses the result without a test, so a caption changed in buildToolBar()
// must be changed there too.
QAction *ReportPreviewDialog::action(const QString &caption) const
{
    for (QAction *a : m_actions) {
        if (a->text() == caption)
            return a;
    }
    return nullptr;
}

// With no pages the page widget gets null, the page box shows 0, and printing and saving are
// switched off. The current page index is used on the document directly, so the navigator's page
// count has to match the document's.
void ReportPreviewDialog::refresh()
{
    const PreparedDocument &doc = m_report.preparedDocument();
    const int count = int(doc.pages.size());
    const int current = m_navigator.currentPage();
    const PreparedPage *page = count > 0 ? &doc.pages[current] : nullptr;
    // Pages can differ in size, so the navigator is told which sheet is shown before its zoom is
    // used.
    if (page)
        m_navigator.setCurrentSheet(page->sizeMm);
    const double zoom = page ? m_navigator.effectiveZoom(page->sizeMm) : 1.0;
    m_page->setPage(page, zoom, m_showBackground->isChecked());
    // For a hit on another page an empty rectangle is passed, so the mark goes when the user
    // leaves the page and comes back with it.
    const PreviewSearch::Hit &hit = m_search.lastHit();
    m_page->setHighlight(hit.found() && hit.page == current ? hit.boxMm : QRectF());

    {
        // Changing the range or value emits valueChanged, which would send the navigator to a page
        // in the middle of refresh(). The blocker ends with this block, so later input in the box
        // is heard again.
        const QSignalBlocker block(m_pageBox);
        m_pageBox->setRange(count > 0 ? 1 : 0, std::max(count, 0));
        m_pageBox->setValue(count > 0 ? current + 1 : 0);
    }
    m_pageBox->setEnabled(count > 1);
    m_pageCountLabel->setText(tr("из %1").arg(count));
    const QString warnings = PreviewWarnings::summary(doc);
    m_warnings->setText(warnings);
    m_warnings->setVisible(!warnings.isEmpty());
    action(tr("Первая страница"))->setEnabled(m_navigator.canGoBack());
    action(tr("Предыдущая страница"))->setEnabled(m_navigator.canGoBack());
    action(tr("Следующая страница"))->setEnabled(m_navigator.canGoForward());
    action(tr("Последняя страница"))->setEnabled(m_navigator.canGoForward());
    action(tr("Печать"))->setEnabled(count > 0);
    action(tr("Сохранить в PDF…"))->setEnabled(count > 0);

    // The drop-down names the mode, or the factor shown.
    int zoomIndex = -1;
    // In a fitting mode the entry is matched by mode, otherwise by factor with a small tolerance
    // for doubles. The fitting entries have factor 0 and so match no real zoom. A factor of 1.5
    // selects index 5, while 1.25 matches nothing and leaves -1.
    for (int i = 0; i < int(std::size(zoomChoices)); ++i) {
        const ZoomChoice &z = zoomChoices[i];
        if (m_navigator.zoomMode() != PreviewNavigator::ZoomMode::Factor ? z.mode == m_navigator.zoomMode()
                                                                          : std::abs(z.factor - zoom) < 1e-6)
            zoomIndex = i;
    }
    if (zoomIndex < 0) {
        // With no entry selected the box shows its placeholder, here the rounded factor: 1.25
        // reads "125 %".
        m_zoomBox->setCurrentIndex(-1);
        m_zoomBox->setPlaceholderText(QStringLiteral("%1 %").arg(std::lround(zoom * 100)));
    } else {
        m_zoomBox->setCurrentIndex(zoomIndex);
    }

    m_status->setText(count > 0 ? tr("Страница %1 из %2    Масштаб %3 %").arg(current + 1).arg(count).arg(std::lround(zoom * 100))
                                : tr("Нет подготовленных страниц"));
}

// An index outside the table, such as -1 for no entry, is ignored. The choice goes to the
// navigator, and the window follows through its changed signal.
void ReportPreviewDialog::zoomChosen(int index)
{
    if (index < 0 || index >= int(std::size(zoomChoices)))
        return;
    const ZoomChoice &z = zoomChoices[index];
    if (z.mode == PreviewNavigator::ZoomMode::Factor)
        m_navigator.setZoomFactor(z.factor);
    else
        m_navigator.setZoomMode(z.mode);
}

// The navigator gets the room in pixels together with the page widget's pixels per millimetre,
// since sheets are measured in millimetres.
void ReportPreviewDialog::updateViewport()
{
    m_navigator.setViewport(QSizeF(m_scroll->viewport()->size()), m_page->pxPerMm());
}

bool ReportPreviewDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The fitting zooms follow the room the page has, scroll bars included.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        updateViewport();
    // The event is passed on, not swallowed, so the scroll area still handles its own resize.
    return QDialog::eventFilter(watched, event);
}

// Made on first use and kept while the dialog lives, so what one print or set-up dialog changes is
// still there for the next.
QPrinter &ReportPreviewDialog::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);   // the system's default printer
    return *m_printer;
}

// The order matters: the paper is given, the dialog runs, the paper is given again if needed, and
// the result is compared with the document's sheet to tell printTo() which paper rule applies. The
// sheet is that of the page shown, even if other pages have another size.
void ReportPreviewDialog::print()
{
    QPrinter &p = printer();
    const QList<PreparedPage> &pages = m_report.preparedDocument().pages;
    // The dialog shows the document's own paper; a change made there is looked at after it.
    const QSizeF sheet = pages.isEmpty() ? QSizeF() : pages[qBound(0, m_navigator.currentPage(), int(pages.size()) - 1)].sizeMm;
    // Paper chosen in pageSetup() goes before the document's own. With neither a choice nor a page
    // the printer is left as it is.
    const auto givePaper = [&] {
        if (m_chosenPaper)
            p.setPageLayout(*m_chosenPaper);
        else if (!sheet.isEmpty())
            ReportPrintJob::setSheet(p, sheet);
    };
    givePaper();
    QPrintDialog dialog(&p, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setWindowTitle(sheet.isEmpty() ? tr("Печать") : tr("Печать — бумага документа %1").arg(ReportPrintJob::sheetText(sheet)));
    dialog.setMinMax(1, std::max(1, m_navigator.pageCount()));
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    if (!sheet.isEmpty()) {
        // What paper the document wants, among the dialog's options.
        auto *paper = new QLabel(tr("Документ печатается на бумаге %1. Этот размер и эта ориентация "
                                    "уже выбраны в свойствах принтера (кнопка «Свойства»).\n\n"
                                    "Другую бумагу программа примет, только если документ поместится на ней "
                                    "целиком; иначе она скажет, почему не печатает.")
                                     .arg(ReportPrintJob::sheetText(sheet)));
        paper->setObjectName(QStringLiteral("DocumentPaper"));
        paper->setWordWrap(true);
        paper->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        paper->setMargin(8);
        paper->setWindowTitle(tr("Бумага документа"));
        dialog.setOptionTabs({paper});
    }
    // This object must live through exec(), because propertiesOpened() is asked after the dialog
    // closes.
    const PrintDialogPaper paperShown(dialog, sheet);
    if (m_dialogShown)
        m_dialogShown(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Paper the user did not choose here is what was given, whatever the dialog set.
    if (!paperShown.propertiesOpened())
        givePaper();
    // ReportPrintJob::print() handles a page range but not the current page as such, so that
    // choice becomes a range of one page, counted from 1: index 2 gives 3 to 3.
    if (p.printRange() == QPrinter::CurrentPage) {
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(m_navigator.currentPage() + 1, m_navigator.currentPage() + 1);
    }
    // The printer is compared after the dialog. If it no longer has the document's sheet, the job
    // keeps the chosen paper and checks that the pages fit it, instead of setting paper page by
    // page.
    printTo(p, !sheet.isEmpty() && !ReportPrintJob::hasSheet(p, sheet));
}

// The offset is looked up by the name of the printer passed in, so a printer changed in the print
// dialog gets its own. A failure is shown to the user here, and callers need not report the false
// again.
bool ReportPreviewDialog::printTo(QPrinter &printer, bool onChosenPaper)
{
    ReportPrintJob::Options options;
    options.onChosenPaper = onChosenPaper;
    options.title = m_report.name;
    options.offsetMm = m_offsets.offsetMm(printer.printerName());
    options.withBackground = m_printBackground->isChecked();
    QString error;
    if (!ReportPrintJob::print(m_report.preparedDocument(), printer, options, &error)) {
        m_prompter.message(error);
        return false;
    }
    return true;
}

// Starts from the same paper as print() would. The zero timer fires once the dialog's event loop
// runs, after Qt has filled the dialog in; with the dialog as its context it cannot fire when the
// dialog is gone.
void ReportPreviewDialog::pageSetup()
{
    const QList<PreparedPage> &pages = m_report.preparedDocument().pages;
    const QSizeF sheet = pages.isEmpty() ? QSizeF() : pages[qBound(0, m_navigator.currentPage(), int(pages.size()) - 1)].sizeMm;
    if (m_chosenPaper)
        printer().setPageLayout(*m_chosenPaper);
    else if (!sheet.isEmpty())
        ReportPrintJob::setSheet(printer(), sheet);
    QPageSetupDialog dialog(&printer(), this);
    dialog.setWindowTitle(tr("Параметры страницы"));
    // Qt's set-up starts from a standard size where the printer has a custom one.
    if (!m_chosenPaper && !sheet.isEmpty())
        QTimer::singleShot(0, &dialog, [&dialog, sheet] { PrintDialogPaper::show(dialog, sheet); });
    // Other paper chosen here is what "Печать" then offers, and is looked at when printing.
    if (dialog.exec() == QDialog::Accepted && !sheet.isEmpty()) {
        // The earlier choice is cleared first, so going back to the document's own paper drops it.
        // For an A4 portrait document, accepting A4 portrait leaves this empty, while A3 or A4
        // landscape is stored and later used by print().
        m_chosenPaper.reset();
        if (!ReportPrintJob::hasSheet(printer(), sheet))
            m_chosenPaper = printer().pageLayout();
    }
}

// Edits the offset under the name of the printer now set in printer(). printTo() reads the offsets
// anew for each job, so a change counts from the next one.
void ReportPreviewDialog::printerOffset()
{
    PrinterOffsetDialog dialog(m_offsets, printer().printerName(), this);
    dialog.exec();
}

void ReportPreviewDialog::savePdf()
{
    // The document's and graduate's name, without what a file name cannot hold.
    QString name = m_report.name;
    // Control characters and the signs Windows forbids in file names become spaces, then
    // simplified() joins runs of spaces and trims the ends: "Диплом: A/B" becomes "Диплом A B". If
    // nothing is left, "Документ" is proposed.
    static const QRegularExpression notInFileNames(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    name.replace(notInFileNames, QStringLiteral(" "));
    name = name.simplified();
    const QString proposed = (name.isEmpty() ? tr("Документ") : name) + QStringLiteral(".pdf");
    QString path = m_prompter.saveFileName(tr("Документ PDF (*.pdf)"), proposed);
    if (path.isEmpty())
        return;
    // The ending is tested without regard to case, so "a.PDF" stays as it is and "a" becomes
    // "a.pdf".
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QString error;
    // The exporter gets the report's name unchanged, not the form adapted for the file name.
    if (!PdfExporter::exportToFile(m_report.preparedDocument(), path, m_report.name, &error))
        m_prompter.message(error);
}

void ReportPreviewDialog::findNext()
{
    const PreviewSearch::Hit hit = m_search.next(m_find->text(), m_navigator.currentPage());
    if (!hit.found()) {
        // This must come before the message, since refresh() writes the usual page line into
        // m_status and would overwrite it. An empty search text brings no message.
        refresh();
        if (!m_find->text().isEmpty())
            m_status->setText(tr("Текст «%1» не найден").arg(m_find->text()));
        return;
    }
    m_navigator.setCurrentPage(hit.page);
    // Called even when the hit is on the page already shown, so that the highlight moves from one
    // hit to the next there.
    refresh();
    // Bring the hit into view.
    const double scale = m_page->pxPerMm() * m_navigator.effectiveZoom(m_report.preparedDocument().pages[hit.page].sizeMm);
    // Millimetres on the sheet become pixels in the page widget: at 4 pixels per millimetre and
    // zoom 1.5 the scale is 6, so a centre at 50 mm lies at 12 + 300 = 312. The two last arguments
    // ask for 100 pixels of room around that point.
    m_scroll->ensureVisible(int(12 + hit.boxMm.center().x() * scale), int(12 + hit.boxMm.center().y() * scale), 100, 100);
}
