/*
 * Collects the settings of a new journal on three stacked pages and hands them out as one
 * JournalPropertyValues. The constructor builds the widgets once; the caller then runs start()
 * before each showing and reads values() after acceptance. goNext() and goBack() move between the
 * pages and let updateButtons() match the buttons to the page reached. accept() holds the dialog
 * open while a text fails the code page check, and pickInstitution() borrows another dialog to
 * fill in the institution name.
 */
#include "app/TWizardForm.h"

#include "help/ApplicationHelp.h"
#include "help/HelpKeywords.h"
#include "help/HintPanel.h"

#include "app/FormWidgets.h"
#include "app/Pictures.h"
#include "app/TReferenceListForm.h"
#include "app/UnencodableFields.h"
#include "core/WidgetPrompter.h"
#include "journal/JournalKind.h"

#include <QDate>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace FormWidgets;

namespace {
// values() recognises this entry by its position 0, not by its text, so start() has to add it
// first.
const QString EmptyJournalItem = QStringLiteral("Пустой журнал");

HintPanel *hintPanel(QWidget *parent, const QString &text)
{
    auto *panel = new HintPanel(parent);
    panel->setText(text);
    // The longest hint has three lines. With a line spacing of 16 pixels the memo gets 16 * 3 + 12
    // = 60.
    panel->memo()->setFixedHeight(panel->memo()->fontMetrics().lineSpacing() * 3 + 12);
    return panel;
}
} // namespace

TWizardForm::TWizardForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WizardForm"));
    ApplicationHelp::installF1(this, [] { return HelpKeywords::WizardKeyword; });
    setWindowTitle(QStringLiteral("Мастер создания журнала"));

    // Page 1: the kind of the journal and the template.
    auto *start = new QWidget(this);
    KindBox = journalKindList(start);
    JvImageListBox1 = new QListWidget(start);
    JvImageListBox1->setObjectName(QStringLiteral("JvImageListBox1"));
    JvImageListBox1->setIconSize(QSize(24, 24));
    auto *kindLabel = new QLabel(QStringLiteral("Вид журнала:"), start);
    kindLabel->setBuddy(KindBox);
    auto *kindHint = new QLabel(QStringLiteral("Дипломы о среднем профессиональном образовании (образец 2023 года) "
                                               "и приложения к ним печатаются из журнала вида «%1».")
                                    .arg(JournalKind::caption(JournalKind::CollegeDiplomas)),
                                start);
    kindHint->setWordWrap(true);
    auto *templateLabel = new QLabel(QStringLiteral("Шаблон:"), start);
    templateLabel->setBuddy(JvImageListBox1);
    auto *startLayout = new QGridLayout(start);
    startLayout->setContentsMargins(0, 4, 0, 0);
    startLayout->setColumnStretch(1, 1);
    startLayout->addWidget(kindLabel, 0, 0);
    startLayout->addWidget(KindBox, 0, 1);
    startLayout->addWidget(kindHint, 1, 0, 1, 2);
    startLayout->addWidget(templateLabel, 2, 0, 1, 2);
    startLayout->addWidget(JvImageListBox1, 3, 0, 1, 2);
    startLayout->setRowStretch(3, 1);

    // Page 2: the journal's common data.
    auto *fields = new QWidget(this);
    DirFIOEdit = lineEdit(fields, QStringLiteral("DirFIOEdit"));
    DekanEdit = lineEdit(fields, QStringLiteral("DekanEdit"));
    UZMemo = memo(fields, QStringLiteral("UZMemo"), 3);
    UzPickButton = new QPushButton(QStringLiteral("..."), fields);
    UzPickButton->setObjectName(QStringLiteral("UzPickButton"));
    UzPickButton->setFixedWidth(32);
    UzPickButton->setToolTip(QStringLiteral("Выбрать из справочника"));
    connect(UzPickButton, &QPushButton::clicked, this, &TWizardForm::pickInstitution);
    Edit1 = lineEdit(fields, QStringLiteral("Edit1"));
    Edit3 = lineEdit(fields, QStringLiteral("Edit3"));
    YearEdit = numberBox(fields, QStringLiteral("YearEdit"), 2009);
    FnEdit = numberBox(fields, QStringLiteral("FnEdit"), 1);
    cbbPractUnits = practUnitsList(fields);
    // The 2023 supplement gives every volume in academic hours, practices included.
    connect(KindBox, &QComboBox::currentIndexChanged, this, [this] {
        // Runs only when the kind changes, so the user may still pick another unit afterwards.
        // Index 1 is the entry that values() returns as practUnits 1.
        if (chosenKind(KindBox) == JournalKind::CollegeDiplomas)
            cbbPractUnits->setCurrentIndex(1);
    });

    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 4, 0, 0);
    grid->setColumnStretch(1, 1);
    int row = 0;
    // Puts a caption and its field on the next grid row and advances the shared row counter. With
    // growField false the field keeps its own width at the left; otherwise it fills the column.
    auto addRow = [&](const QString &caption, QWidget *field, bool growField = true) {
        auto *label = new QLabel(caption, fields);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1, growField ? Qt::Alignment() : Qt::AlignLeft);
        ++row;
    };
    addRow(QStringLiteral("Руководитель: Имя, Отчество, Фамилия:"), DirFIOEdit);
    addRow(QStringLiteral("Декан: Имя, Отчество, Фамилия:"), DekanEdit);
    // No document of a college group prints the dean: the field is not offered.
    for (QLabel *label : fields->findChildren<QLabel *>())
        if (label->buddy() == DekanEdit)
            label->hide();
    // Hidden, not removed: a hidden widget takes no space in the layout, while values() and
    // accept() still read the field.
    DekanEdit->hide();
    // Every document of a college group prints the name on a line of its own, as in the
    // charter: in the nominative, not in the accusative the university kinds wanted.
    auto *uzLabel =
        new QLabel(QStringLiteral("Полное наименование учебного заведения (в именительном падеже, как в уставе):"), fields);
    uzLabel->setBuddy(UZMemo);
    grid->addWidget(uzLabel, row++, 0, 1, 2);
    auto *uzRow = new QHBoxLayout;
    uzRow->addWidget(UZMemo, 1);
    uzRow->addWidget(UzPickButton, 0, Qt::AlignTop);
    grid->addLayout(uzRow, row++, 0, 1, 2);
    // A college group's commission is the state examination commission (ГЭК).
    addRow(QStringLiteral("Председатель ГЭК:"), Edit1);
    addRow(QStringLiteral("Секретарь:"), Edit3);
    addRow(QStringLiteral("Год окончания:"), YearEdit, false);
    addRow(QStringLiteral("Начальный номер строки книги учета выданных документов: "), FnEdit, false);
    addRow(QStringLiteral("Единицы измерения длительности практики:"), cbbPractUnits, false);
    // Rows 0 to 8 are filled, so row is 9 here. Stretching this empty row gathers the spare height
    // below the fields.
    grid->setRowStretch(row, 1);

    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("WizardPages"));
    // The order of these calls fixes the page indexes: start() relies on the template page being 0
    // and accept() on the data page being 1.
    pages->addWidget(makePage(QStringLiteral("Шаг 1: Выберите шаблон:"),
                              QStringLiteral("Шаблон позволяет заполнить список предметов в новой карточке типовыми значениями, \n"
                                             "присущими группе выпускников"),
                              start));
    pages->addWidget(makePage(QStringLiteral("Шаг 2: Введите полное наименование учебного заведения,\n"
                                             "заполните данные руководителя и год окончания:"),
                              QStringLiteral("Общая, для всех записей журнала, информация. Будет использоваться при печати \n"
                                             "документов. Эти сведения можно будет исправить в любое время."),
                              fields));
    pages->addWidget(makePage(QStringLiteral("Шаг 3: Нажмите \"Готово\" для создания журнала"),
                              QStringLiteral("Предварительные настройки сделаны. Теперь, после нажатия кнопки \"Готово\" введите \n"
                                             "индивидуальные данные учеников (дата рождения, оценки и пр.). После этого можно \n"
                                             "приступить к печати документов."),
                              nullptr));

    BackButton = new QPushButton(QStringLiteral("Назад"), this);
    BackButton->setObjectName(QStringLiteral("BackButton"));
    NextButton = new QPushButton(QStringLiteral("Вперед"), this);
    NextButton->setObjectName(QStringLiteral("NextButton"));
    FinishButton = new QPushButton(QStringLiteral("Готово"), this);
    FinishButton->setObjectName(QStringLiteral("FinishButton"));
    connect(BackButton, &QPushButton::clicked, this, &TWizardForm::goBack);
    connect(NextButton, &QPushButton::clicked, this, &TWizardForm::goNext);
    // accept() is virtual, so this connection reaches TWizardForm::accept() and its check, not
    // just the base version.
    connect(FinishButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BackButton);
    buttons->addWidget(NextButton);
    buttons->addSpacing(12);
    buttons->addWidget(FinishButton);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);

    setFixedSize(620, 520);
    updateButtons();
}

// Stacks heading, hint and body. Adding body to the layout makes the page its parent, although it
// was created under the dialog. A null body is replaced by a stretch that keeps the heading and
// hint at the top.
QWidget *TWizardForm::makePage(const QString &heading, const QString &hint, QWidget *body)
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *title = new QLabel(heading, page);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.35);
    font.setBold(true);
    title->setFont(font);
    title->setWordWrap(true);
    layout->addWidget(title);
    layout->addWidget(hintPanel(page, hint));
    if (body)
        layout->addWidget(body, 1);
    else
        layout->addStretch(1);
    return page;
}

// The template list is rebuilt, so empty templateNames leave just the entry for an empty journal.
// On the data page the year is set anew, and a change of kind can alter the practice unit; the
// names and the first number stay as last entered.
void TWizardForm::start(const QStringList &templateNames)
{
    JvImageListBox1->clear();
    const QIcon icon = Pictures::themeIcon(QStringLiteral("x-office-document"));
    JvImageListBox1->addItem(new QListWidgetItem(Pictures::themeIcon(QStringLiteral("document-new")), EmptyJournalItem));
    for (const QString &name : templateNames)
        JvImageListBox1->addItem(new QListWidgetItem(icon, name));
    JvImageListBox1->setCurrentRow(-1);
    JvImageListBox1->clearSelection();
    chooseKind(KindBox, JournalKind::ForNewJournals);
    // A journal is mostly begun in the year its group graduates.
    YearEdit->setValue(QDate::currentDate().year());
    pages->setCurrentIndex(0);
    updateButtons();
}

JournalPropertyValues TWizardForm::values() const
{
    JournalPropertyValues v;
    const QListWidgetItem *chosen = JvImageListBox1->currentItem();
    // An item can be current without being selected, so both are asked. With templates A and B,
    // selecting B gives row 2 and templ "B"; the first entry gives row 0 and no selection gives
    // -1, and both leave templ empty.
    const int row = chosen && chosen->isSelected() ? JvImageListBox1->row(chosen) : -1;
    v.templ = row > 0 ? chosen->text() : QString();
    v.fioDir = DirFIOEdit->text();
    v.fioDekan = DekanEdit->text();
    v.fioPredgak = Edit1->text();
    v.fioSekretar = Edit3->text();
    v.uzName = UZMemo->toPlainText();
    v.endYear = YearEdit->value();
    v.firstNumber = FnEdit->value();
    // Every index but 1, including -1 for no entry, is stored as 0.
    v.practUnits = cbbPractUnits->currentIndex() == 1 ? 1 : 0;
    v.kind = chosenKind(KindBox);
    return v;
}

// The form is borrowed: the wizard keeps a plain pointer and does not delete it, so the form has
// to outlive its use here. exec runs the dialog and returns its result code, which leaves the way
// it is shown to the caller.
void TWizardForm::setReferenceList(TReferenceListForm *form, std::function<int(QDialog &)> exec)
{
    m_referenceList = form;
    m_exec = std::move(exec);
}

int TWizardForm::currentPage() const
{
    return pages->currentIndex();
}

void TWizardForm::accept()
{
    WidgetPrompter fallback(this);
    const QList<UnencodableField> fields = {
        {QStringLiteral("ФИО Руководителя"), DirFIOEdit},
        {QStringLiteral("ФИО Декана"), DekanEdit},
        {QStringLiteral("Учебное заведение"), UZMemo},
        {QStringLiteral("Председатель ГЭК"), Edit1},
        {QStringLiteral("Секретарь"), Edit3},
    };
    // The finish button is enabled on page 2, so from there the stack goes to 1 for the check and
    // back to 2 on success. On refusal it stays on 1, and the buttons must be refreshed or the
    // finish button would remain enabled there.
    const int shown = pages->currentIndex();
    pages->setCurrentIndex(1);      // a refused field gets the focus on its own page
    if (!fieldsFitTheCodePage(QStringLiteral("В данных журнала"), fields, prompter_ ? *prompter_ : fallback)) {
        updateButtons();
        return;
    }
    pages->setCurrentIndex(shown);
    QDialog::accept();
}

// Does nothing beyond the last page, since it can be called directly and not just through its
// button.
void TWizardForm::goNext()
{
    if (pages->currentIndex() < pages->count() - 1)
        pages->setCurrentIndex(pages->currentIndex() + 1);
    updateButtons();
}

void TWizardForm::goBack()
{
    if (pages->currentIndex() > 0)
        pages->setCurrentIndex(pages->currentIndex() - 1);
    updateButtons();
}

// With three pages, index 0 disables Back, while index 2 disables Next and enables Finish. The
// default button moves along, so Enter in a line edit goes forward until the last page.
void TWizardForm::updateButtons()
{
    const int page = pages->currentIndex();
    const int last = pages->count() - 1;
    BackButton->setEnabled(page > 0);
    NextButton->setEnabled(page < last);
    FinishButton->setEnabled(page == last);
    FinishButton->setDefault(page == last);
    NextButton->setDefault(page < last);
}

void TWizardForm::pickInstitution()
{
    // The button has no effect until setReferenceList() has supplied both parts.
    if (!m_referenceList || !m_exec)
        return;
    m_referenceList->start();
    if (m_exec(*m_referenceList) == QDialog::Accepted) {
        // The reference form has already tried to save its list in its own accept(). An empty
        // name, from no selection or a blank row, leaves the typed text alone; otherwise the whole
        // memo is replaced.
        const QString name = m_referenceList->chosenName();
        if (!name.isEmpty())
            UZMemo->setPlainText(name);
    }
}
