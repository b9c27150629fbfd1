/*
 * Shows the properties of a journal in editable fields and gives them back as a
 * JournalPropertyValues. The caller runs fill before the dialog and values after it was accepted;
 * nothing here writes to the journal. Confirming goes through accept, which has the texts checked
 * first and keeps the dialog open when the check fails. One instance serves many openings, because
 * fill overwrites what the last one left.
 */
#include "app/TFilePropForm.h"

#include "help/ApplicationHelp.h"
#include "help/HelpKeywords.h"

#include "app/FormWidgets.h"
#include "app/UnencodableFields.h"
#include "core/WidgetPrompter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace FormWidgets;

TFilePropForm::TFilePropForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FilePropForm"));
    ApplicationHelp::installF1(this, [] { return HelpKeywords::JournalPropertiesKeyword; });
    setWindowTitle(QStringLiteral("Свойства журнала"));

    KindBox = journalKindList(this);
    ComboBox1 = dropDownList(this, QStringLiteral("ComboBox1"));
    Edit1 = lineEdit(this, QStringLiteral("Edit1"));
    DekanEdit = lineEdit(this, QStringLiteral("DekanEdit"));
    Edit2 = lineEdit(this, QStringLiteral("Edit2"));
    Edit3 = lineEdit(this, QStringLiteral("Edit3"));
    UzMemo = memo(this, QStringLiteral("UzMemo"), 3);
    UzFLMemo = memo(this, QStringLiteral("UzFLMemo"), 3);
    UzPlaceMemo = memo(this, QStringLiteral("UzPlaceMemo"), 2);
    SpinEdit1 = numberBox(this, QStringLiteral("SpinEdit1"), 2009);
    SpinEdit2 = numberBox(this, QStringLiteral("SpinEdit2"), 1);
    cbbPractUnits = practUnitsList(this);

    auto *form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Вид журнала:"), KindBox);
    form->addRow(QStringLiteral("Шаблон:"), ComboBox1);
    form->addRow(QStringLiteral("ФИО Руководителя:"), Edit1);
    // The field takes part in fill and values although its row is hidden below, so a stored name
    // passes through an accepted dialog instead of being lost.
    form->addRow(QStringLiteral("ФИО Декана:"), DekanEdit);
    // No document of a college group prints the dean: the value stays in the journal.
    form->setRowVisible(DekanEdit, false);
    form->addRow(QStringLiteral("Председатель ГЭК:"), Edit2);
    form->addRow(QStringLiteral("Секретарь:"), Edit3);
    form->addRow(QStringLiteral("Учебное заведение:"), UzMemo);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    // Stacks a wrapped caption above its field over the full width, for captions too long to stand
    // beside one. The lambda captures by reference and is used only inside the constructor.
    auto addWide = [&](const QString &caption, QWidget *field) {
        auto *label = new QLabel(caption, this);
        label->setWordWrap(true);
        label->setBuddy(field);
        layout->addWidget(label);
        layout->addWidget(field);
    };
    addWide(QStringLiteral("Наименование учебного заведения на иностранном языке (если предусмотренно)"), UzFLMemo);
    addWide(QStringLiteral("Местонахождение учебного  заведения"), UzPlaceMemo);

    auto *numbers = new QFormLayout;
    // Keeps the number fields at their natural width, whereas the fields of the upper form grow
    // with the dialog.
    numbers->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    numbers->addRow(QStringLiteral("Год окончания:"), SpinEdit1);
    numbers->addRow(QStringLiteral("Начальный номер строки книги учета выданных документов: "), SpinEdit2);
    numbers->addRow(QStringLiteral("Единицы измерения длительности практики:"), cbbPractUnits);
    layout->addLayout(numbers);

    layout->addWidget(FormWidgets::okCancelButtons(this));

    setMinimumWidth(560);
    // Ties the dialog to the size hint of its layout, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFilePropForm::fill(const JournalPropertyValues &values, const QStringList &templateNames)
{
    chooseKind(KindBox, values.kind);
    // The dialog is reused, so the names of the previous opening have to go first or the list
    // would grow with each one.
    ComboBox1->clear();
    ComboBox1->addItems(templateNames);
    ComboBox1->setCurrentIndex(JournalPropertyValues::templateIndex(templateNames, values.templ));
    Edit1->setText(values.fioDir);
    DekanEdit->setText(values.fioDekan);
    Edit2->setText(values.fioPredgak);
    Edit3->setText(values.fioSekretar);
    UzMemo->setPlainText(values.uzName);
    UzFLMemo->setPlainText(values.uzForeignName);
    UzPlaceMemo->setPlainText(values.uzPlace);
    SpinEdit1->setValue(values.endYear);
    SpinEdit2->setValue(values.firstNumber);
    // The stored number serves directly as the list index. One outside the list leaves nothing
    // chosen, and values() then reports 0.
    cbbPractUnits->setCurrentIndex(values.practUnits);
}

// Returning without calling the base class leaves the dialog running with the texts intact, so the
// user can correct them and confirm again.
void TFilePropForm::accept()
{
    WidgetPrompter fallback(this);
    // Pairs each widget with the caption that names it to the user. A new text field of the form
    // needs an entry here as well, or its text goes unchecked. The journal kind, the two numbers
    // and the practice units take no free text and are left out.
    const QList<UnencodableField> fields = {
        {QStringLiteral("Шаблон"), ComboBox1},
        {QStringLiteral("ФИО Руководителя"), Edit1},
        {QStringLiteral("ФИО Декана"), DekanEdit},
        {QStringLiteral("Председатель ГЭК"), Edit2},
        {QStringLiteral("Секретарь"), Edit3},
        {QStringLiteral("Учебное заведение"), UzMemo},
        {QStringLiteral("Наименование учебного заведения на иностранном языке"), UzFLMemo},
        {QStringLiteral("Местонахождение учебного заведения"), UzPlaceMemo},
    };
    if (!fieldsFitTheCodePage(QStringLiteral("В свойствах журнала"), fields, prompter_ ? *prompter_ : fallback))
        return;
    QDialog::accept();
}

JournalPropertyValues TFilePropForm::values() const
{
    JournalPropertyValues v;
    // No chosen template (index -1) comes back as an empty name.
    v.templ = ComboBox1->currentIndex() >= 0 ? ComboBox1->currentText() : QString();
    v.fioDir = Edit1->text();
    v.fioDekan = DekanEdit->text();
    v.fioPredgak = Edit2->text();
    v.fioSekretar = Edit3->text();
    v.uzName = UzMemo->toPlainText();
    v.uzForeignName = UzFLMemo->toPlainText();
    v.uzPlace = UzPlaceMemo->toPlainText();
    v.endYear = SpinEdit1->value();
    v.firstNumber = SpinEdit2->value();
    // Only index 1 gives 1; index 0 and -1, which means no choice, both give 0.
    v.practUnits = cbbPractUnits->currentIndex() == 1 ? 1 : 0;
    v.kind = chosenKind(KindBox);
    return v;
}
