/*
 * Edits a one-memo layout through form controls and prints it or opens it in the designer.
 * FormShow loads the layout file into m_report and fills the controls from it; takeControls goes
 * the other way, writing the controls into m_report and saving the file. Both buttons run
 * takeControls first and stop if the save fails. The code relies on two things throughout:
 * m_report holds the corrector memo, and entry i of PageBox stands for m_sheets[i].
 */
#include "layout_tuning/TKorrectorForm.h"

#include "core/Prompter.h"
#include "layout_tuning/CorrectorLayout.h"
#include "layout_tuning/CorrectorSheets.h"
#include "layout_tuning/LayoutTuningHost.h"
#include "printing/DocumentKinds.h"
#include "report/Report.h"
#include "report/FontResolver.h"
#include "report/ReportMemo.h"
#include "report/ReportPage.h"
#include "report/ReportUnits.h"
#include "help/ApplicationHelp.h"
#include "help/HelpKeywords.h"
#include "help/HintPanel.h"
#include "help/ReadHelpTopic.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace {
// The full int range keeps the box from clamping a loaded value to QSpinBox's default 0 to 99,
// which would then be saved back changed.
QSpinBox *wholeNumberEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QSpinBox(parent);
    edit->setObjectName(name);
    edit->setRange(INT_MIN, INT_MAX);
    return edit;
}
} // namespace

TKorrectorForm::TKorrectorForm(Prompter &prompter, LayoutTuningHost &host, QWidget *parent)
    : QDialog(parent), m_prompter(prompter), m_host(host), m_report(std::make_unique<Report>())
{
    setObjectName(QStringLiteral("KorrectorForm"));
    setWindowTitle(QStringLiteral("Корректор"));
    resize(780, 480);   // wide enough for the longest sheet entry
    // Gives the report its memo from the start, so there is a layout to show even when no file
    // exists.
    CorrectorLayout::build(*m_report);

    KorrMemo = new QPlainTextEdit(this);
    KorrMemo->setObjectName(QStringLiteral("KorrMemo"));
    KorrMemo->setMinimumHeight(90);
    PageBox = new QComboBox(this);
    PageBox->setObjectName(QStringLiteral("PageBox"));
    PageBox->setEditable(false);
    PageBox->setToolTip(QStringLiteral("Лист, на котором печатается надпись: положение отсчитывается от его краёв"));
    FontBox = new QComboBox(this);
    FontBox->setObjectName(QStringLiteral("FontBox"));
    FontBox->setEditable(false);
    FontSizeEdit = wholeNumberEdit(this, QStringLiteral("FontSizeEdit"));
    XEdit = wholeNumberEdit(this, QStringLiteral("XEdit"));
    YEdit = wholeNumberEdit(this, QStringLiteral("YEdit"));
    WEdit = wholeNumberEdit(this, QStringLiteral("WEdit"));
    HEdit = wholeNumberEdit(this, QStringLiteral("HEdit"));
    // The suffix is display only; value() still returns the bare number of millimetres.
    for (QSpinBox *edit : {XEdit, YEdit, WEdit, HEdit})
        edit->setSuffix(QStringLiteral(" мм"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Лист"), PageBox);
    form->addRow(QStringLiteral("Надпись"), KorrMemo);
    form->addRow(QStringLiteral("Шрифт"), FontBox);
    form->addRow(QStringLiteral("Размер"), FontSizeEdit);
    auto *place = new QHBoxLayout;
    const QList<std::pair<QString, QSpinBox *>> edits{{QStringLiteral("X"), XEdit},
                                                      {QStringLiteral("Y"), YEdit},
                                                      {QStringLiteral("Ширина"), WEdit},
                                                      {QStringLiteral("Высота"), HEdit}};
    auto *placeForm = new QFormLayout;
    for (const auto &[label, edit] : edits)
        placeForm->addRow(label, edit);
    place->addLayout(placeForm);
    place->addStretch(1);
    form->addRow(QString(), place);

    // The member HintPanel hides the class of that name here, hence the leading "::". The member
    // points to the text widget inside the panel, while the panel itself goes into the layout.
    auto *hints = new ::HintPanel(this);
    HintPanel = hints->memo();
    HintPanel->setFixedHeight(56);

    Button1 = new QPushButton(QStringLiteral("Печать"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Редактор"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    CloseButton = new QPushButton(QStringLiteral("Закрыть"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    // Push buttons in a dialog are auto-default, so Enter in a spin box would otherwise start
    // printing.
    for (QPushButton *button : {Button1, Button2, CloseButton})
        button->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    connect(Button1, &QPushButton::clicked, this, &TKorrectorForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TKorrectorForm::Button2Click);
    // Closing does not call takeControls, so edits since the last print or designer call are not
    // written to the file.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addWidget(hints);
    layout->addLayout(buttons);
    ApplicationHelp::installF1(this, [] { return HelpKeywords::KorrectorKeyword; });
}

// Defined here, where Report is a complete type, as the unique_ptr needs in order to delete it.
TKorrectorForm::~TKorrectorForm() = default;

void TKorrectorForm::setHint(const QString &text)
{
    HintPanel->setPlainText(text);
}

void TKorrectorForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Reloading then would overwrite what the user has typed.
    if (!event->spontaneous())
        FormShow();
}

// Fills the window from the layout file. It runs at each showing and again after the designer
// closes, so it has to cope with controls that are already filled.
void TKorrectorForm::FormShow()
{
    // The hint is read again at every showing.
    setHint(ReadHelpTopic(ApplicationHelp::helpFile(), HelpKeywords::KorrectorTopic));
    fillFonts();
    // Fetched anew together with PageBox, which drops any entry showSheet appended last time and
    // keeps list and box in step.
    m_sheets = CorrectorSheets::sheets();
    PageBox->clear();
    for (const CorrectorSheets::Sheet &sheet : m_sheets)
        PageBox->addItem(sheet.name);

    const QString path = DocumentKinds::LayoutPath(DocumentKinds::Corrector);
    if (QFileInfo::exists(path)) {
        // A file that is no corrector layout is refused; what the window holds stays.
        Report check;
        const ReportLoadResult result = check.load(path);
        // The file was first read into a separate report, so one that fails to load or lacks the
        // memo leaves m_report as it was. Once both tests pass it is loaded again into the real
        // one.
        if (result.ok() && CorrectorLayout::memo(check))
            m_report->load(path);
        else
            m_prompter.message(result.ok() ? QStringLiteral("В файле макета \"%1\" нет надписи %2; показан прежний макет.")
                                                 .arg(path, QString::fromLatin1(CorrectorLayout::memoName))
                                           : result.error);
    }
    // Guarantees the memo for the lines below and for takeControls, which use the pointer without
    // a check.
    if (!CorrectorLayout::memo(*m_report))
        CorrectorLayout::build(*m_report);

    showSheet();
    const ReportMemo *memo = CorrectorLayout::memo(*m_report);
    // A family that is not in the box gives index -1, so the box shows no font.
    FontBox->setCurrentIndex(FontBox->findText(memo->font.family));
    // The box holds whole points: a size of 10.5 is shown as 11, and takeControls then stores 11.
    FontSizeEdit->setValue(qRound(memo->font.pointSize));
    KorrMemo->setPlainText(memo->text);
    XEdit->setValue(CorrectorLayout::toWholeMm(memo->left()));
    YEdit->setValue(CorrectorLayout::toWholeMm(memo->top()));
    WEdit->setValue(CorrectorLayout::toWholeMm(memo->width()));
    HEdit->setValue(CorrectorLayout::toWholeMm(memo->height()));
}

void TKorrectorForm::fillFonts()
{
    // The fonts the documents are printed in come first, so an inscription can match
    // them; one the machine lacks prints in the font that stands in for it.
    FontBox->clear();
    // A list set in m_fonts replaces the system's families; an empty one means the system is
    // asked.
    const QStringList installed = m_fonts.isEmpty() ? QFontDatabase::families() : m_fonts;
    const QStringList used = CorrectorSheets::layoutFonts();
    for (const QString &family : used) {
        FontBox->addItem(family);
        const QString printed = FontResolver::instance().resolve(family);
        // The tooltip belongs to the entry just added, at count() - 1. It names the substitute
        // when the resolver returns another family.
        FontBox->setItemData(FontBox->count() - 1,
                             printed == family ? QStringLiteral("Шрифт документов")
                                               : QStringLiteral("Шрифт документов; печатается шрифтом %1").arg(printed),
                             Qt::ToolTipRole);
    }
    // The separator takes up an index of its own, so fonts are looked up by text and not by
    // position.
    if (!used.isEmpty())
        FontBox->insertSeparator(FontBox->count());
    // Families already listed as document fonts are skipped, so each appears in one place and
    // findText has a single match.
    for (const QString &family : installed)
        if (!used.contains(family))
            FontBox->addItem(family);
}

void TKorrectorForm::showSheet()
{
    // The entry of the sheet the layout is on; a size none offers shows as its own entry.
    // Documents of one size share it; the one chosen last is shown again.
    const ReportPage *page = m_report->page(0);
    // The first sheet of matching size and orientation is taken, and a later match replaces it
    // just when it bears the chosen name. If entries 1 and 4 match and the name is that of 4,
    // found goes from 1 to 4; if it is that of 1, it stays 1.
    int found = -1;
    for (int i = 0; i < m_sheets.size(); ++i)
        if (m_sheets[i].orientation == page->orientation && m_sheets[i].paperSizeMm == page->paperSizeMm
            && (found < 0 || m_sheets[i].name == m_chosenSheet))
            found = i;
    if (found >= 0) {
        PageBox->setCurrentIndex(found);
        return;
    }
    // Appended to the list and the box alike, so the new index is valid in both and takeControls
    // can store this sheet unchanged.
    m_sheets.append({CorrectorSheets::describe(page->paperSizeMm, page->orientation), page->paperSizeMm,
                     page->orientation});
    PageBox->addItem(m_sheets.last().name);
    PageBox->setCurrentIndex(PageBox->count() - 1);
}

// Writes the controls into the report, then saves it. Returns false after showing the error if the
// save fails; the report keeps the new values even then.
bool TKorrectorForm::takeControls()
{
    ReportMemo *memo = CorrectorLayout::memo(*m_report);
    if (PageBox->currentIndex() >= 0 && PageBox->currentIndex() < m_sheets.size()) {
        ReportPage *page = m_report->page(0);
        page->paperSizeMm = m_sheets[PageBox->currentIndex()].paperSizeMm;
        page->orientation = m_sheets[PageBox->currentIndex()].orientation;
        // Remembered by name because several documents can share one size, and the layout itself
        // stores just size and orientation.
        m_chosenSheet = PageBox->currentText();
    }
    // With no font chosen the family is stored empty.
    memo->font.family = FontBox->currentIndex() >= 0 ? FontBox->currentText() : QString();
    memo->font.pointSize = FontSizeEdit->value();
    memo->text = KorrMemo->toPlainText();
    // The boxes hold millimetres and the memo uses report units, so each value is converted here,
    // the reverse of toWholeMm in FormShow.
    memo->setRect(QRectF(ReportUnits::fromMm(XEdit->value()), ReportUnits::fromMm(YEdit->value()),
                         ReportUnits::fromMm(WEdit->value()), ReportUnits::fromMm(HEdit->value())));
    const QString path = DocumentKinds::LayoutPath(DocumentKinds::Corrector);
    // The layouts folder may not exist yet on a fresh installation.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    if (!m_report->save(path, &error)) {
        m_prompter.message(error);
        return false;
    }
    return true;
}

void TKorrectorForm::Button1Click()
{
    // The preview gets the report just saved, so the paper matches both the controls and the file.
    if (takeControls())
        m_host.previewReport(*m_report);
}

void TKorrectorForm::Button2Click()
{
    // The designer starts from the saved state; after a failed save it is not opened.
    if (!takeControls())
        return;
    m_host.openDesigner(*m_report);
    // The designer is modal, so this runs once it has closed. FormShow reads the file again, and
    // the controls show the layout as it was saved there.
    FormShow();
}
