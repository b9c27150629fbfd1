#include "layout_tuning/TKorrectorForm.h"

#include "core/Prompter.h"
#include "layout_tuning/CorrectorLayout.h"
#include "layout_tuning/LayoutTuningHost.h"
#include "printing/DocumentKinds.h"
#include "report/Report.h"
#include "report/ReportMemo.h"
#include "report/ReportUnits.h"
#include "help/ApplicationHelp.h"
#include "help/HelpKeywords.h"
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
    resize(460, 480);
    CorrectorLayout::build(*m_report);

    KorrMemo = new QPlainTextEdit(this);
    KorrMemo->setObjectName(QStringLiteral("KorrMemo"));
    KorrMemo->setMinimumHeight(90);
    FontBox = new QComboBox(this);
    FontBox->setObjectName(QStringLiteral("FontBox"));
    FontBox->setEditable(false);
    FontSizeEdit = wholeNumberEdit(this, QStringLiteral("FontSizeEdit"));
    XEdit = wholeNumberEdit(this, QStringLiteral("XEdit"));
    YEdit = wholeNumberEdit(this, QStringLiteral("YEdit"));
    WEdit = wholeNumberEdit(this, QStringLiteral("WEdit"));
    HEdit = wholeNumberEdit(this, QStringLiteral("HEdit"));
    for (QSpinBox *edit : {XEdit, YEdit, WEdit, HEdit})
        edit->setSuffix(QStringLiteral(" мм"));

    auto *form = new QFormLayout;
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

    HintPanel = new QPlainTextEdit(this);
    HintPanel->setObjectName(QStringLiteral("HintMemo"));
    HintPanel->setReadOnly(true);
    HintPanel->setFixedHeight(56);
    QPalette pal = HintPanel->palette();
    pal.setColor(QPalette::Base, QColor(255, 255, 207));
    HintPanel->setPalette(pal);

    Button1 = new QPushButton(QStringLiteral("Печать"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Редактор"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    CloseButton = new QPushButton(QStringLiteral("Закрыть"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    for (QPushButton *button : {Button1, Button2, CloseButton})
        button->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    connect(Button1, &QPushButton::clicked, this, &TKorrectorForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TKorrectorForm::Button2Click);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addWidget(HintPanel);
    layout->addLayout(buttons);
    ApplicationHelp::installF1(this, [] { return HelpKeywords::KorrectorKeyword; });
}

TKorrectorForm::~TKorrectorForm() = default;

void TKorrectorForm::setHint(const QString &text)
{
    HintPanel->setPlainText(text);
}

void TKorrectorForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TKorrectorForm::FormShow()
{
    // The hint is read again at every showing.
    setHint(ReadHelpTopic(ApplicationHelp::helpFile(), HelpKeywords::KorrectorTopic));
    FontBox->clear();
    FontBox->addItems(m_fonts.isEmpty() ? QFontDatabase::families() : m_fonts);

    const QString path = DocumentKinds::LayoutPath(DocumentKinds::Corrector);
    if (QFileInfo::exists(path)) {
        // A file that is no corrector layout is refused; what the window holds stays.
        Report check;
        const ReportLoadResult result = check.load(path);
        if (result.ok() && CorrectorLayout::memo(check))
            m_report->load(path);
        else
            m_prompter.message(result.ok() ? QStringLiteral("В файле макета \"%1\" нет надписи %2; показан прежний макет.")
                                                 .arg(path, QString::fromLatin1(CorrectorLayout::memoName))
                                           : result.error);
    }
    if (!CorrectorLayout::memo(*m_report))
        CorrectorLayout::build(*m_report);

    const ReportMemo *memo = CorrectorLayout::memo(*m_report);
    FontBox->setCurrentIndex(FontBox->findText(memo->font.family));
    FontSizeEdit->setValue(qRound(memo->font.pointSize));
    KorrMemo->setPlainText(memo->text);
    XEdit->setValue(CorrectorLayout::toWholeMm(memo->left()));
    YEdit->setValue(CorrectorLayout::toWholeMm(memo->top()));
    WEdit->setValue(CorrectorLayout::toWholeMm(memo->width()));
    HEdit->setValue(CorrectorLayout::toWholeMm(memo->height()));
}

bool TKorrectorForm::takeControls()
{
    ReportMemo *memo = CorrectorLayout::memo(*m_report);
    memo->font.family = FontBox->currentIndex() >= 0 ? FontBox->currentText() : QString();
    memo->font.pointSize = FontSizeEdit->value();
    memo->text = KorrMemo->toPlainText();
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
    if (takeControls())
        m_host.previewReport(*m_report);
}

void TKorrectorForm::Button2Click()
{
    if (!takeControls())
        return;
    m_host.openDesigner(*m_report);
    FormShow();
}
