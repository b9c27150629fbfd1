/*
 * Collects the details one graduate's export line needs, one modal round per graduate, and hands
 * them back as an ExportDetails. An export begins with startExport; detailsFor is then called for
 * each graduate and either runs the dialog or takes the fields as they stand. The fields
 * themselves hold the answers between calls, so what was typed for one graduate is the starting
 * value for the next. An empty optional tells the caller that the user stopped.
 */
#include "app/TExportForm.h"

#include "app/DialogRunner.h"
#include "app/FormWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FormWidgets;

TExportForm::TExportForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ExportForm"));
    setWindowTitle(QStringLiteral("Мастер экспорта данных"));

    FIOMemo = memo(this, QStringLiteral("FIOMemo"), 2);
    SpecMemo = memo(this, QStringLiteral("SpecMemo"), 3);
    FIOMemo->setReadOnly(true);
    SpecMemo->setReadOnly(true);
    IndexEdit = lineEdit(this, QStringLiteral("IndexEdit"));
    StepenBox = dropDownList(this, QStringLiteral("StepenBox"));
    StepenBox->addItems({QStringLiteral("Магистр"), QStringLiteral("Бакалавр")});
    // A degree is chosen from the start, so values() has a text for it even when the user never
    // touches the list.
    StepenBox->setCurrentIndex(0);
    OksoEdit = lineEdit(this, QStringLiteral("OksoEdit"));
    ProtocolEdit = lineEdit(this, QStringLiteral("ProtocolEdit"));
    AllCheckBox = new QCheckBox(QStringLiteral("Использовать эти значения для всех оставшихся студентов"), this);
    AllCheckBox->setObjectName(QStringLiteral("AllCheckBox"));

    auto *student = new QGroupBox(QStringLiteral("Студент"), this);
    auto *studentForm = new QFormLayout(student);
    studentForm->addRow(QStringLiteral("ФИО:"), FIOMemo);
    studentForm->addRow(QStringLiteral("Спец:"), SpecMemo);

    auto *extra = new QGroupBox(QStringLiteral(" Дополнительные сведения "), this);
    auto *extraForm = new QFormLayout(extra);
    extraForm->addRow(QStringLiteral("Индекс книги регистрации:"), IndexEdit);
    extraForm->addRow(QStringLiteral("Степень:"), StepenBox);
    extraForm->addRow(QStringLiteral("Код квалификации по ОКСО:"), OksoEdit);
    extraForm->addRow(QStringLiteral("№ протокола ГАК:"), ProtocolEdit);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *next = buttons->addButton(QStringLiteral("Далее>"), QDialogButtonBox::AcceptRole);
    next->setObjectName(QStringLiteral("NextButton"));
    next->setDefault(true);
    buttons->addButton(QStringLiteral("Прервать"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("AbortButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *groups = new QHBoxLayout;
    groups->addWidget(student, 1);
    groups->addWidget(extra, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(AllCheckBox);
    layout->addWidget(buttons);
    resize(720, 240);
}

// Has to run before the first detailsFor of an export. A tick left from the previous export would
// make detailsFor skip the dialog for every graduate, the first included.
void TExportForm::startExport()
{
    AllCheckBox->setChecked(false);
}

// The tick is read before the dialog opens, so setting it takes effect from the next call. With
// three graduates and the tick set at the first, the dialog runs once and the other two get the
// same values without a question.
std::optional<ExportDetails> TExportForm::detailsFor(const QString &fio, const QString &specialnost)
{
    FIOMemo->setPlainText(fio);
    SpecMemo->setPlainText(specialnost);
    if (!AllCheckBox->isChecked()) {
        // Used when setDialogRunner gave no runner; it must stay in scope until exec returns,
        // because the reference below may be bound to it.
        ModalDialogRunner modal;
        DialogRunner &runner = runner_ ? *runner_ : modal;
        if (runner.exec(*this) != QDialog::Accepted)
            return std::nullopt;
    }
    return values();
}

// Takes the texts as typed, without trimming or checking; a field left blank gives an empty
// string.
ExportDetails TExportForm::values() const
{
    ExportDetails d;
    d.bookIndex = IndexEdit->text();
    d.degree = StepenBox->currentText();
    d.oksoCode = OksoEdit->text();
    d.gakProtocol = ProtocolEdit->text();
    return d;
}
