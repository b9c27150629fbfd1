/*
 * Runs the settings dialog: one tab holds general switches and the QR text, the other edits the
 * fields and margins of one print layout file at a time. The central path is a loop around
 * m_report: Button3Click loads the chosen file into it and fills the grid, applyGrid writes the
 * grid back into it, and saveLayout puts it into m_loadedPath. Snapshots taken after a load or a
 * save let BlankBoxChange and done tell whether something would be lost, and they ask before going
 * on. Replacing a whole layout goes through replaceLayoutFile, which keeps the previous bytes in
 * m_replaced for UndoReplaceClick. The general switches are not written here; the caller takes
 * them through values() after acceptance.
 */
#include "layout_tuning/TSettingsForm.h"

#include "core/Prompter.h"
#include "core/TSettings.h"
#include "layout_tuning/CorrectorSheets.h"
#include "layout_tuning/LayoutFieldTable.h"
#include "layout_tuning/LayoutTuningHost.h"
#include "printing/DocumentKinds.h"
#include "printing/DocumentPrinter.h"
#include "printing/QrCodeText.h"
#include "report/Report.h"
#include "help/ApplicationHelp.h"
#include "help/HelpKeywords.h"
#include "help/HintPanel.h"
#include "help/ReadHelpTopic.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QTime>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString LayoutFilter = QStringLiteral("Файлы макетов (*.fr3)");

// One decimal and a range of 0 to 200 bound what a margin can become here: a layout margin of
// 12.34 is shown, and later written back, as 12.3.
QDoubleSpinBox *marginEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QDoubleSpinBox(parent);
    edit->setObjectName(name);
    edit->setDecimals(1);
    edit->setSingleStep(0.5);
    edit->setRange(0, 200);
    edit->setSuffix(QStringLiteral(" мм"));
    return edit;
}

// QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed open,
// short write or failed commit leaves the former file whole. The error text is set only on
// failure.
bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // The order of the && chain matters: commit() is reached only after every byte was accepted,
    // and an uncommitted QSaveFile discards its data when destroyed.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = file.errorString();
    return false;
}
} // namespace

// Builds the widgets only; the layout list and the first layout are filled in by FormShow when the
// dialog is shown. The report, prompter and host are kept as references and must outlive the
// dialog.
TSettingsForm::TSettingsForm(Report &report, Prompter &prompter, LayoutTuningHost &host, QWidget *parent)
    : QDialog(parent), m_report(report), m_prompter(prompter), m_host(host)
{
    setObjectName(QStringLiteral("SettingsForm"));
    setWindowTitle(QStringLiteral("Параметры"));
    resize(940, 620);   // the whole field grid without a horizontal scroll bar

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = buildMainPage();
    TabSheet2 = buildLayoutsPage();
    PageControl1->addTab(TabSheet1, QStringLiteral("Основные настройки"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Настройка печатных макетов"));
    PageControl1->setCurrentWidget(TabSheet2);
    // Connected after the first setCurrentWidget, because the slot writes to HintPanel, which is
    // created just below.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TSettingsForm::TabSheet2Show);

    // The leading :: is needed since the member HintPanel hides the class of the same name inside
    // this class. The member points at the memo within the panel, not at the panel itself.
    auto *hints = new ::HintPanel(this);
    HintPanel = hints->memo();
    HintPanel->setFixedHeight(56);

    auto *buttons = new QDialogButtonBox(this);
    OkButton = buttons->addButton(QStringLiteral("ОК"), QDialogButtonBox::AcceptRole);
    CancelButton = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    OkButton->setDefault(false);
    OkButton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(hints);
    layout->addWidget(buttons);
    // No layout is loaded yet, so saving and the designer stay off until Button3Click succeeds.
    setLayoutButtonsEnabled(false);

    // Page hints come from the help file once; F1 opens the current page's help.
    const QList<HelpKeywords::Page> pages = HelpKeywords::settingsPages();
    // Registered after HintPanel and both pages exist, since setHints ends by writing to the
    // panel. The list must hold at least two pages: index 0 is the main page and index 1 the
    // layouts page, the same mapping F1 uses below.
    ApplicationHelp::whenHelpFileKnown(this, [this, pages] {
        setHints(ReadHelpTopic(ApplicationHelp::helpFile(), HelpKeywords::topicName(pages[0].keyword)),
                 ReadHelpTopic(ApplicationHelp::helpFile(), HelpKeywords::topicName(pages[1].keyword)));
    });
    ApplicationHelp::installF1(this, [this, pages] {
        return pages[PageControl1->currentWidget() == TabSheet1 ? 0 : 1].keyword;
    });
}

TSettingsForm::~TSettingsForm() = default;

// Each check box is stored in m_switches under its control name, the key by which setValues and
// values find it again. The zFill switches share that map, so control names must differ between
// the two lists.
QWidget *TSettingsForm::buildMainPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Автоматически загружать из шаблона при создании новой карточки:"), page));
    auto *autoLoad = new QVBoxLayout;
    autoLoad->setContentsMargins(16, 0, 0, 0);
    layout->addLayout(autoLoad);
    const QList<SettingsDialogValues::Key> &keys = SettingsDialogValues::generalSwitches();
    for (int i = 0; i < keys.size(); ++i) {
        auto *box = new QCheckBox(keys[i].caption, page);
        box->setObjectName(keys[i].control);
        m_switches.insert(keys[i].control, box);
        // The first six switches, indexes 0 to 5, sit indented under the caption about
        // auto-loading; from index 6 on they go straight into the page layout after a gap.
        // Reordering generalSwitches() therefore moves boxes between the groups.
        if (i == 6)
            layout->addSpacing(12);
        (i < 6 ? autoLoad : layout)->addWidget(box);
    }
    layout->addSpacing(12);
    auto *qr = new QGroupBox(QStringLiteral("Текст QR-кода диплома"), page);
    qr->setObjectName(QStringLiteral("QrGroup"));
    auto *qrLayout = new QVBoxLayout(qr);
    auto *qrHint = new QLabel(QStringLiteral("Имена в квадратных скобках, как в макетах: [vuz_full_name], "
                                             "[Student.\"Диплом_рег_номер\"], [Дата_выдачи] и другие. "
                                             "Например, адрес страницы проверки на сайте колледжа: "
                                             "https://college.ru/diplom?n=[Student.\"Диплом_рег_номер\"]"),
                              qr);
    qrHint->setWordWrap(true);
    QrTextEdit = new QPlainTextEdit(qr);
    QrTextEdit->setObjectName(QStringLiteral("QrTextEdit"));
    QrTextEdit->setTabChangesFocus(true);
    QrTextEdit->setMinimumHeight(110);
    QrDefaultButton = new QPushButton(QStringLiteral("По умолчанию"), qr);
    QrDefaultButton->setObjectName(QStringLiteral("QrDefaultButton"));
    connect(QrDefaultButton, &QPushButton::clicked, this,
            [this] { QrTextEdit->setPlainText(QrCodeText::defaultText()); });
    // How dense the text makes the code, told as it is typed.
    QrDensityLabel = new QLabel(qr);
    QrDensityLabel->setObjectName(QStringLiteral("QrDensityLabel"));
    QrDensityLabel->setWordWrap(true);
    // Captures this only and reads QrTextEdit afresh, so it serves both the first display and each
    // later change, including setPlainText from setValues or the default button.
    const auto showDensity = [this] {
        // A blank text stands for the default one.
        const QString text = QrTextEdit->toPlainText();
        const QrCodeText::Density density =
            QrCodeText::densityOf(text.trimmed().isEmpty() ? QrCodeText::defaultText() : text);
        QrDensityLabel->setText(QrCodeText::describe(density));
        // Only a module strictly smaller than the minimum is coloured; one equal to it keeps the
        // normal colour. The empty style sheet removes the warning colour once the text gets
        // shorter again.
        QrDensityLabel->setStyleSheet(density.moduleMm < QrCode::minimumModuleMm ? QStringLiteral("color: #a03000;")
                                                                                 : QString());
    };
    connect(QrTextEdit, &QPlainTextEdit::textChanged, this, showDensity);
    showDensity();
    auto *qrButtons = new QHBoxLayout;
    qrButtons->addWidget(QrDensityLabel, 1);
    qrButtons->addWidget(QrDefaultButton);
    qrLayout->addWidget(qrHint);
    qrLayout->addWidget(QrTextEdit, 1);
    qrLayout->addLayout(qrButtons);
    layout->addWidget(qr, 1);
    return page;
}

// Puts the zFill switches and numbers into the same maps as visible controls, so setValues and
// values carry them unchanged by the user and applyGrid can write them to the settings.
QWidget *TSettingsForm::buildTableGroup()
{
    TableGroup = new QGroupBox(QStringLiteral("Таблица"), this);
    TableGroup->setObjectName(QStringLiteral("TableGroup"));
    auto *grid = new QGridLayout(TableGroup);
    const QList<SettingsDialogValues::Key> &switches = SettingsDialogValues::zFillSwitches();
    for (int i = 0; i < switches.size(); ++i) {
        auto *box = new QCheckBox(switches[i].caption, TableGroup);
        box->setObjectName(switches[i].control);
        m_switches.insert(switches[i].control, box);
        grid->addWidget(box, 0, i);
    }
    const QList<SettingsDialogValues::Key> &numbers = SettingsDialogValues::zFillNumbers();
    for (int i = 0; i < numbers.size(); ++i) {
        auto *edit = new QDoubleSpinBox(TableGroup);
        edit->setObjectName(numbers[i].control);
        edit->setDecimals(1);
        edit->setSingleStep(0.1);
        // Values outside -10000 to 10000 are clamped and the rest rounded to one decimal, so 2.34
        // put in by setValues comes back from values() as 2.3.
        edit->setRange(-10000, 10000);
        m_numbers.insert(numbers[i].control, edit);
        auto *row = new QFormLayout;
        row->addRow(numbers[i].caption, edit);
        // Row 0 belongs to the switches; numbers then run down four rows before starting a new
        // column. Index 5 gives row 1 + 1 = 2, column 1.
        grid->addLayout(row, 1 + i % 4, i / 4);
    }
    // The group only carries its keys through the dialog; it is never shown.
    TableGroup->hide();
    // The explicit hide() keeps the group hidden when its parent page is shown.
    return TableGroup;
}

QWidget *TSettingsForm::buildLayoutsPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto *layout = new QVBoxLayout(page);

    auto *choice = new QHBoxLayout;
    BlankBox = new QComboBox(page);
    BlankBox->setObjectName(QStringLiteral("BlankBox"));
    BlankBox->setEditable(false);
    BlankBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Button3 = new QPushButton(QStringLiteral("Перечитать"), page);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setToolTip(QStringLiteral("Загрузить выбранный макет из файла заново"));
    choice->addWidget(new QLabel(QStringLiteral("Макет:"), page));
    choice->addWidget(BlankBox, 1);
    choice->addWidget(Button3);
    layout->addLayout(choice);

    auto *margins = new QHBoxLayout;
    MLeftEdit = marginEdit(page, QStringLiteral("MLeftEdit"));
    MRightEdit = marginEdit(page, QStringLiteral("MRightEdit"));
    MUpEdit = marginEdit(page, QStringLiteral("MUpEdit"));
    MDownEdit = marginEdit(page, QStringLiteral("MDownEdit"));
    margins->addWidget(new QLabel(QStringLiteral("Поля страницы:"), page));
    const QList<std::pair<QString, QDoubleSpinBox *>> edits{{QStringLiteral("левое"), MLeftEdit},
                                                            {QStringLiteral("правое"), MRightEdit},
                                                            {QStringLiteral("верхнее"), MUpEdit},
                                                            {QStringLiteral("нижнее"), MDownEdit}};
    for (const auto &[label, edit] : edits) {
        margins->addWidget(new QLabel(label, page));
        margins->addWidget(edit);
    }
    margins->addStretch(1);
    layout->addLayout(margins);

    // The table is given m_grid, the same object that reads rows from the report in Button3Click
    // and applies them in applyGrid.
    ComponentsGrid = new LayoutFieldTable(m_grid, page);
    layout->addWidget(ComponentsGrid, 1);

    Button4 = new QPushButton(QStringLiteral("Сохранить изменения"), page);
    Button5 = new QPushButton(QStringLiteral("Редактор"), page);
    Button6 = new QPushButton(QStringLiteral("Просмотр (F3)"), page);
    Button9 = new QPushButton(QStringLiteral("По умолчанию"), page);
    Button7 = new QPushButton(QStringLiteral("Сохранить в файл"), page);
    Button8 = new QPushButton(QStringLiteral("Загрузить из файла"), page);
    UndoButton = new QPushButton(QStringLiteral("Вернуть прежний макет"), page);
    UndoButton->setToolTip(QStringLiteral("Вернуть макет, заменённый заводским или загруженным из файла (Ctrl+Z)"));
    const QList<std::pair<QPushButton *, const char *>> named{{Button4, "Button4"}, {Button5, "Button5"},
                                                              {Button6, "Button6"}, {Button9, "Button9"},
                                                              {Button7, "Button7"}, {Button8, "Button8"},
                                                              {UndoButton, "UndoButton"}};
    auto *actions = new QGridLayout;
    int index = 0;
    for (const auto &[button, name] : named) {
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        // Four buttons to a row: Button4, Button5, Button6 and Button9 take row 0, and index 4,
        // Button7, starts row 1.
        actions->addWidget(button, index / 4, index % 4);
        ++index;
    }
    layout->addLayout(actions);
    // "Сохранить изменения" tells where it saved, without a box to close.
    SavedLabel = new QLabel(page);
    SavedLabel->setObjectName(QStringLiteral("SavedLabel"));
    SavedLabel->setWordWrap(true);
    layout->addWidget(SavedLabel);
    layout->addWidget(buildTableGroup());

    PreviewAction = new QAction(QStringLiteral("Просмотр (F3)"), this);
    PreviewAction->setObjectName(QStringLiteral("PreviewAction"));
    PreviewAction->setShortcut(QKeySequence(Qt::Key_F3));
    addAction(PreviewAction);
    auto *undo = new QAction(this);
    undo->setShortcut(QKeySequence::Undo);
    addAction(undo);

    connect(BlankBox, &QComboBox::currentIndexChanged, this, &TSettingsForm::BlankBoxChange);
    connect(Button3, &QPushButton::clicked, this, &TSettingsForm::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TSettingsForm::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TSettingsForm::Button5Click);
    // The button and F3 both go through PreviewAction, so one enabled state governs both; the
    // enabledChanged connection below carries it to the button.
    connect(Button6, &QPushButton::clicked, PreviewAction, &QAction::trigger);
    connect(PreviewAction, &QAction::triggered, this, &TSettingsForm::Button6Click);
    connect(PreviewAction, &QAction::enabledChanged, Button6, &QWidget::setEnabled);
    connect(Button9, &QPushButton::clicked, this, &TSettingsForm::Button9Click);
    connect(Button7, &QPushButton::clicked, this, &TSettingsForm::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &TSettingsForm::Button8Click);
    connect(UndoButton, &QPushButton::clicked, this, &TSettingsForm::UndoReplaceClick);
    // The shortcut works window-wide, so it is held to the layouts page. Without that check,
    // Ctrl+Z on the main page could put back a layout file the user is not looking at.
    connect(undo, &QAction::triggered, this, [this] {
        if (UndoButton->isEnabled() && PageControl1->currentWidget() == TabSheet2)
            UndoReplaceClick();
    });
    UndoButton->setEnabled(false);
    return page;
}

// Expects values to hold an entry for each key of the three static lists, in the same order. It
// also resets the main page's baseline, so values set by the program do not count as user changes.
void TSettingsForm::setValues(const SettingsDialogValues &values)
{
    for (int i = 0; i < SettingsDialogValues::generalSwitches().size(); ++i)
        m_switches.value(SettingsDialogValues::generalSwitches()[i].control)->setChecked(values.general[i]);
    for (int i = 0; i < SettingsDialogValues::zFillSwitches().size(); ++i)
        m_switches.value(SettingsDialogValues::zFillSwitches()[i].control)->setChecked(values.zSwitches[i]);
    for (int i = 0; i < SettingsDialogValues::zFillNumbers().size(); ++i)
        m_numbers.value(SettingsDialogValues::zFillNumbers()[i].control)->setValue(values.zNumbers[i]);
    QrTextEdit->setPlainText(values.qrText);
    rememberMainPage();
}

// Mirror of setValues: the same lists in the same order. The QR text is returned as typed, so a
// blank text stays blank here although the density label treats it as the default.
SettingsDialogValues TSettingsForm::values() const
{
    SettingsDialogValues values;
    for (int i = 0; i < SettingsDialogValues::generalSwitches().size(); ++i)
        values.general[i] = m_switches.value(SettingsDialogValues::generalSwitches()[i].control)->isChecked();
    for (int i = 0; i < SettingsDialogValues::zFillSwitches().size(); ++i)
        values.zSwitches[i] = m_switches.value(SettingsDialogValues::zFillSwitches()[i].control)->isChecked();
    for (int i = 0; i < SettingsDialogValues::zFillNumbers().size(); ++i)
        values.zNumbers[i] = m_numbers.value(SettingsDialogValues::zFillNumbers()[i].control)->value();
    values.qrText = QrTextEdit->toPlainText();
    return values;
}

// Takes the baseline that mainPageChanged compares with. The hidden zFill values are left out
// because they are written along with the layout, in applyGrid.
void TSettingsForm::rememberMainPage()
{
    m_generalShown = values().general;
    m_qrTextShown = QrTextEdit->toPlainText();
}

bool TSettingsForm::mainPageChanged() const
{
    return values().general != m_generalShown || QrTextEdit->toPlainText() != m_qrTextShown;
}

void TSettingsForm::setHints(const QString &mainPage, const QString &layoutsPage)
{
    m_mainHint = mainPage;
    m_layoutsHint = layoutsPage;
    TabSheet2Show(PageControl1->currentIndex());
}

// Serves both tabs despite its name. Anything but the main page, an invalid index included, gets
// the layouts hint.
void TSettingsForm::TabSheet2Show(int page)
{
    HintPanel->setPlainText(PageControl1->widget(page) == TabSheet1 ? m_mainHint : m_layoutsHint);
}

void TSettingsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window. Running FormShow then would reload the layout and throw away unsaved edits and the
    // undo list.
    if (!event->spontaneous())
        FormShow();
}

// Starts a fresh session each time the dialog is shown: new baseline, empty undo list, first
// layout chosen and loaded. Undo therefore reaches back only to the current showing.
void TSettingsForm::FormShow()
{
    rememberMainPage();
    const int graduates = m_host.graduateCount();
    PreviewAction->setEnabled(graduates > 0);
    // Preview needs a graduate to print, so the first one is selected when the host has some but
    // none is chosen.
    if (graduates > 0 && m_host.selectedGraduate() < 0)
        m_host.selectGraduate(0);
    setLayoutButtonsEnabled(false);
    m_replaced.clear();
    UndoButton->setEnabled(false);

    // Adding the first item to an empty box changes its current index. With signals on, that would
    // run BlankBoxChange in the middle of filling; instead the one load is done by the explicit
    // Button3Click below.
    BlankBox->blockSignals(true);
    BlankBox->clear();
    for (const DocumentKinds::OfferedKind &kind : DocumentKinds::offeredKinds())
        BlankBox->addItem(kind.listName, kind.number);
    // The whole-journal lists are tuned too: their fields stand in the bands.
    for (const int number : {DocumentKinds::RegisterBook, DocumentKinds::GraduateList})
        BlankBox->addItem(DocumentKinds::DocumentName(number), number);
    BlankBox->setCurrentIndex(0);
    BlankBox->blockSignals(false);
    Button3Click();
    TabSheet2Show(PageControl1->currentIndex());
}

// Each item carries its document number as data. An empty box, as before the first FormShow, gives
// the diploma.
int TSettingsForm::chosenDocument() const
{
    return BlankBox->currentData().isValid() ? BlankBox->currentData().toInt() : DocumentKinds::Diploma;
}

QString TSettingsForm::chosenName() const
{
    return BlankBox->currentText();
}

// Covers only the two buttons that need a loaded layout. Those for the factory layout and for
// loading from a file stay usable, so a missing or broken layout can still be replaced.
void TSettingsForm::setLayoutButtonsEnabled(bool enabled)
{
    Button4->setEnabled(enabled);
    Button5->setEnabled(enabled);
}

// Loads the chosen layout from disk and replaces report, margins and grid without asking, so
// callers must first save or deliberately drop edits. It also serves as the common reload after a
// switch, a replacement, an undo or the designer.
void TSettingsForm::Button3Click()
{
    SavedLabel->clear();
    // The fonts the documents use come first, installed or printed through a stand-in.
    QStringList fonts = CorrectorSheets::layoutFonts();
    for (const QString &family : m_fonts.isEmpty() ? QFontDatabase::families() : m_fonts)
        if (!fonts.contains(family))
            fonts << family;
    ComponentsGrid->setFonts(fonts);
    // Set before the load so that later messages name the right file even when loading fails. It
    // remains the save target until the next call.
    m_loadedPath = DocumentKinds::LayoutPath(chosenDocument());
    // Must precede read(): the whole-journal lists keep their fields in bands, and the grid has to
    // know that before it collects rows.
    m_grid.setListsBands(!DocumentKinds::isPerGraduate(chosenDocument()));
    const ReportLoadResult result = m_report.load(m_loadedPath);
    if (!result.ok()) {
        // This flag is what keeps saving, the designer, preview and the change checks away from
        // rows left in the grid by an earlier layout.
        m_layoutLoaded = false;
        setLayoutButtonsEnabled(false);
        m_prompter.message(result.existed() ? result.error : DocumentPrinter::missingLayoutMessage(m_loadedPath));
        return;
    }
    const QMarginsF margins = LayoutFieldGrid::margins(m_report);
    MLeftEdit->setValue(margins.left());
    MRightEdit->setValue(margins.right());
    MUpEdit->setValue(margins.top());
    MDownEdit->setValue(margins.bottom());
    ComponentsGrid->setRows(m_grid.read(m_report));
    m_layoutLoaded = true;
    setLayoutButtonsEnabled(true);
    rememberShownLayout();
}

// The snapshot is taken from the controls, not from the report. A margin of 12.34 shows as 12.3,
// and comparing with the report would make an untouched layout look edited.
void TSettingsForm::rememberShownLayout()
{
    m_shownRows = ComponentsGrid->rows();
    // QMarginsF takes left, top, right, bottom, whereas the edits stand on the page as left,
    // right, top, bottom. The same order is needed in gridChanged and applyGrid.
    m_shownMargins = QMarginsF(MLeftEdit->value(), MUpEdit->value(), MRightEdit->value(), MDownEdit->value());
    m_shownIndex = BlankBox->currentIndex();
}

bool TSettingsForm::gridChanged() const
{
    QList<LayoutFieldRow> rows = ComponentsGrid->rows();
    // The marks are copied from the snapshot before comparing, so marking a row alone does not
    // count as a change. The double bound guards against differing row counts, which the
    // comparison below then reports as a change.
    for (int r = 0; r < rows.size() && r < m_shownRows.size(); ++r)
        rows[r].marked = m_shownRows[r].marked;
    const QMarginsF margins(MLeftEdit->value(), MUpEdit->value(), MRightEdit->value(), MDownEdit->value());
    return rows != m_shownRows || margins != m_shownMargins;
}

// By now the box already shows the new choice, while the grid, m_report, m_loadedPath and
// m_shownIndex still belong to the old one. That is why the question names the item at
// m_shownIndex and why saveLayout still writes to the old file.
void TSettingsForm::BlankBoxChange()
{
    if (BlankBox->signalsBlocked() || BlankBox->currentIndex() < 0)
        return;
    // Closes an open cell editor first, so text still being typed is seen by gridChanged.
    ComponentsGrid->commitEditing();
    if (m_layoutLoaded && m_shownIndex >= 0 && m_shownIndex != BlankBox->currentIndex() && gridChanged()) {
        const auto answer = m_prompter.ask(
            QStringLiteral("Сохранить изменения в макете «%1»?").arg(BlankBox->itemText(m_shownIndex)),
            QStringLiteral("Сохранить"), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        // Cancelling, or answering yes when the save fails, puts the old choice back and keeps the
        // edits. Signals are blocked so that moving back does not start this method again.
        // Answering no falls through to the reload, which drops the edits.
        if ((answer != QMessageBox::Yes && answer != QMessageBox::No) || (answer == QMessageBox::Yes && !saveLayout())) {
            const QSignalBlocker keep(BlankBox);
            BlankBox->setCurrentIndex(m_shownIndex);
            return;
        }
    }
    Button3Click();
}

// Moves the grid and margins into m_report in memory; the layout file is not touched. The zFill
// values are written to the settings when there are any, even if the grid is then refused.
bool TSettingsForm::applyGrid()
{
    ComponentsGrid->commitEditing();
    if (m_settings)
        values().writeZFill(*m_settings);
    LayoutFieldGrid::setMargins(m_report, QMarginsF(MLeftEdit->value(), MUpEdit->value(), MRightEdit->value(),
                                                    MDownEdit->value()));
    QList<LayoutFieldRow> rows = ComponentsGrid->rows();
    QString error;
    const bool applied = m_grid.apply(rows, m_report, &error);
    // The rows go back to the table whether or not apply() succeeded, so the cells show the texts
    // as apply() left them.
    ComponentsGrid->setCellTexts(rows);
    if (!applied)
        m_prompter.message(error);
    return applied;
}

bool TSettingsForm::saveLayout()
{
    if (!applyGrid())
        return false;
    QString error;
    // Writes to the path remembered at load, not to that of the current choice; during a switch
    // from layout A to layout B this still saves A.
    if (!m_report.save(m_loadedPath, &error)) {
        m_prompter.message(error);
        return false;
    }
    // False while switching layouts: the grid then still holds the old layout, and the reload that
    // follows takes its own snapshot.
    if (BlankBox->currentIndex() == m_shownIndex)
        rememberShownLayout();
    return true;
}

void TSettingsForm::Button4Click()
{
    if (m_layoutLoaded && saveLayout())
        SavedLabel->setText(QStringLiteral("Изменения сохранены в макете «%1» (%2), %3.")
                                .arg(chosenName(), QDir::toNativeSeparators(m_loadedPath),
                                     QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))));
}

// The designer gets the report with the grid's changes applied but not saved. They last only if
// saved there, since the reload afterwards reads the file.
void TSettingsForm::Button5Click()
{
    if (!m_layoutLoaded || !applyGrid())
        return;
    m_host.openDesigner(m_report);
    // What the designer saved is in the file; what it did not save is dropped.
    Button3Click();
}

// Previews the report with unsaved grid edits applied, without writing the layout file. The
// enabled check repeats the action's state for direct calls.
void TSettingsForm::Button6Click()
{
    if (!PreviewAction->isEnabled() || m_host.graduateCount() <= 0)
        return;
    if (!m_layoutLoaded) {
        m_prompter.message(DocumentPrinter::missingLayoutMessage(m_loadedPath));
        return;
    }
    if (!applyGrid())
        return;
    const int row = m_host.selectedGraduate();
    // A negative row means no graduate is selected; row 0 exists because the count was checked
    // above.
    m_host.previewLayout(m_report, chosenDocument(), row < 0 ? 0 : row);
}

// Order matters: the old bytes are read before the write, and the undo entry is added only after
// the write succeeded. A failure at either step leaves the file and the undo list as they were.
// The final reload drops unsaved grid edits.
void TSettingsForm::replaceLayoutFile(const QByteArray &bytes)
{
    const QString path = DocumentKinds::LayoutPath(chosenDocument());
    QFile old(path);
    // A layout that had no file is remembered as such, so undoing removes the new file instead of
    // writing an empty one.
    ReplacedLayout previous{path, old.exists(), {}};
    if (previous.existed) {
        if (!old.open(QIODevice::ReadOnly)) {
            m_prompter.message(QStringLiteral("Не удалось прочитать файл макета \"%1\": %2").arg(path, old.errorString()));
            return;
        }
        previous.bytes = old.readAll();
    }
    QString error;
    if (!writeFile(path, bytes, &error)) {
        m_prompter.message(QStringLiteral("Не удалось записать файл макета \"%1\": %2").arg(path, error));
        return;
    }
    m_replaced.append(previous);
    UndoButton->setEnabled(true);
    Button3Click();
}

void TSettingsForm::Button9Click()
{
    const QString factoryPath = DocumentKinds::FactoryLayoutPath(chosenDocument());
    QFile factory(factoryPath);
    // Read before the question, so the user is not asked to confirm a replacement that cannot be
    // made.
    if (!factory.open(QIODevice::ReadOnly)) {
        m_prompter.message(QStringLiteral("Заводской макет \"%1\" не найден, переустановите приложение").arg(factoryPath));
        return;
    }
    const QByteArray bytes = factory.readAll();
    const auto answer = m_prompter.ask(
        QStringLiteral("Заменить макет «%1» заводским? Настройка макета будет потеряна; "
                       "вернуть её можно кнопкой «Вернуть прежний макет», пока окно открыто.")
            .arg(chosenName()),
        QStringLiteral("По умолчанию"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        replaceLayoutFile(bytes);
}

void TSettingsForm::Button7Click()
{
    const QString proposed = QFileInfo(DocumentKinds::LayoutPath(chosenDocument())).fileName();
    QString target = m_prompter.saveFileName(LayoutFilter, proposed);
    if (target.isEmpty())
        return;
    // A name without a suffix gets one: "diploma" becomes "diploma.fr3", while "diploma.xml" is
    // kept as typed.
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".fr3");
    // The file as saved: the grid's unsaved changes are not part of it.
    const QString source = DocumentKinds::LayoutPath(chosenDocument());
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        m_prompter.message(QStringLiteral("Не удалось прочитать файл макета \"%1\": %2").arg(source, file.errorString()));
        return;
    }
    QString error;
    if (!writeFile(target, file.readAll(), &error))
        m_prompter.message(QStringLiteral("Не удалось записать файл \"%1\": %2").arg(target, error));
}

void TSettingsForm::Button8Click()
{
    const QString chosen = m_prompter.openFileName(LayoutFilter);
    if (chosen.isEmpty())
        return;
    QFile file(chosen);
    if (!file.open(QIODevice::ReadOnly)) {
        m_prompter.message(QStringLiteral("Не удалось прочитать файл \"%1\": %2").arg(chosen, file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    // A file that is no layout of the program is refused before anything is replaced.
    Report check;
    // Parsed into a separate report, so a refused file leaves m_report and the grid untouched.
    const ReportLoadResult result = check.loadXml(bytes);
    if (bytes.trimmed().isEmpty() || !result.ok() || check.pageCount() == 0) {
        // When parsing succeeded, the refusal came from blank content or zero pages, and both are
        // told as having no page.
        const QString reason = result.ok() ? QStringLiteral("в нём нет ни одной страницы") : result.error;
        m_prompter.message(QStringLiteral("Файл \"%1\" не является макетом или повреждён: %2.\nМакет «%3» не изменён.")
                               .arg(chosen, reason, chosenName()));
        return;
    }
    const auto answer = m_prompter.ask(
        QStringLiteral("Заменить макет «%1» макетом из файла \"%2\"? Вернуть прежний макет можно кнопкой "
                       "«Вернуть прежний макет», пока окно открыто.")
            .arg(chosenName(), chosen),
        QStringLiteral("Загрузить из файла"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        replaceLayoutFile(bytes);
}

// Takes replacements back newest first. After a factory reset and then a load from a file, the
// first call returns the factory layout and the second the one before it.
void TSettingsForm::UndoReplaceClick()
{
    if (m_replaced.isEmpty())
        return;
    const ReplacedLayout previous = m_replaced.takeLast();
    QString error;
    // An already absent file counts as restored when there was none before: remove() then fails,
    // but the exists() check passes.
    const bool restored = previous.existed ? writeFile(previous.path, previous.bytes, &error)
                                           : (QFile::remove(previous.path) || !QFile::exists(previous.path));
    if (!restored) {
        // Put back at the end, so the order is kept and the user can try again.
        m_replaced.append(previous);
        m_prompter.message(QStringLiteral("Не удалось вернуть файл макета \"%1\": %2").arg(previous.path, error));
        return;
    }
    UndoButton->setEnabled(!m_replaced.isEmpty());
    // The entry may belong to a layout other than the one shown. Its file is restored all the
    // same, but only the shown one is reloaded.
    if (previous.path == DocumentKinds::LayoutPath(chosenDocument()))
        Button3Click();
}

// QDialog's accept() and reject() both end here, so one check covers the buttons, Esc and the
// window's close box.
void TSettingsForm::done(int result)
{
    // Asked only when closing would lose something, naming what: the grid of the layout
    // shown when it was not saved, and the main page's switches unless "ОК" keeps them.
    ComponentsGrid->commitEditing();
    const bool layoutChanged = m_layoutLoaded && m_shownIndex >= 0 && gridChanged();
    // On acceptance the caller takes the main page through values(), so nothing there would be
    // lost. An unsaved grid is asked about with either result.
    const bool switchesChanged = result != QDialog::Accepted && mainPageChanged();
    if (!layoutChanged && !switchesChanged) {
        QDialog::done(result);
        return;
    }
    QStringList what;
    if (layoutChanged)
        what << QStringLiteral("в макете «%1»").arg(BlankBox->itemText(m_shownIndex));
    if (switchesChanged)
        what << QStringLiteral("в основных настройках");
    const auto answer = m_prompter.ask(QStringLiteral("Сохранить изменения %1?").arg(what.join(QStringLiteral(" и "))),
                                       QStringLiteral("Сохранить"),
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    // Cancelling or dismissing the question keeps the dialog open with all edits in place.
    // Answering no closes with the original result, so pressing ОК still accepts while the grid
    // edits are dropped.
    if (answer != QMessageBox::Yes && answer != QMessageBox::No)
        return;
    // A failed save has already been reported, and staying open keeps the edits. If the user
    // pressed Отмена with changed switches and answers yes, the result below turns from rejected
    // to accepted.
    if (answer == QMessageBox::Yes && layoutChanged && !saveLayout())
        return;
    // "Да" keeps the main page's switches too: the caller writes them on acceptance.
    QDialog::done(answer == QMessageBox::Yes && switchesChanged ? int(QDialog::Accepted) : result);
}
