/*
 * Builds and runs the modal editor for a student's card or for a template with the same fields.
 * Field definitions drive it: createFields() makes a control for each definition and files it in
 * fields_, on which loading, saving, clearing and checking rely. CardToEditor() puts a TSettings
 * into the controls and grids, EditorToCard() writes them back, and rules_, set by
 * SetEditorMode(), decides what is shown, editable and kept. Row commands act on currentGrid_,
 * which AllTabChange() keeps in step with the open tab. accept() and reject() finish open cell
 * edits first; accept() then checks dates, characters and sex before closing.
 */
#include "cards/TStudentsForm.h"

#include "cards/CardCellDelegate.h"
#include "cards/CardDateEdit.h"
#include "cards/CardGrid.h"
#include "cards/CardListRows.h"
#include "cards/DativeDictionary.h"
#include "cards/DeclensionAdapter.h"
#include "declension/FullName.h"
#include "cards/FieldCaptions.h"
#include "cards/FrdoCardTab.h"
#include "cards/GrowingMemo.h"
#include "cards/JournalMarkLists.h"
#include "cards/SingleLinePaste.h"
#include "cards/TemplateMerge.h"
#include "cards/WordStartCase.h"
#include "core/JournalDate.h"
#include "core/Prompter.h"
#include "core/UnencodableText.h"
#include "core/WidgetPrompter.h"
#include "help/ApplicationHelp.h"
#include "help/CardEditorHints.h"
#include "help/HelpKeywords.h"
#include "help/HintPanel.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace CardKeys;

namespace {

constexpr const char *noDateText = JournalDate::cardNoDate; // how a card says "no date"
constexpr int labelWidth = 205;
const QColor notANumberColour(255, 240, 240);

// Tabs in their order: object name, caption, help keyword.
struct TabInfo {
    const char *name;
    const char *caption;
    const char *keyword;
};
// A name here has to be StudentTab, DopSvTab, MarkTab or a list's prefix plus "Tab", because the
// constructor picks the page builder by it and needs a page for each entry. The order is the order
// of the tabs; showEvent() and SetEditorMode() go to index 0 when they want the student tab, so
// that one stays first.
const TabInfo tabInfos[] = {
    {"StudentTab", "Студент", "general"},
    {"KursTab", "Курсовые", "kurs"},
    {"PractTab", "Практика", "pract"},
    {"GosTab", "Госэкзамены", "gos"},
    {"DiscTab", "Дисциплины", "disc"},
    {"FacDiscTab", "Факультативные дисциплины", ""},
    {"DopSvTab", "Дополнительные сведения", "dopsved"},
    {"PrimTab", "Примечания", "prim"},
    {"MarkTab", "Настройки шаблона", "templset"},
};

QString gridName(ListId list)
{
    return QLatin1String(cardList(list).prefix) + QStringLiteral("Grid");
}

// Has to give the names used in tabInfos, since the constructor and textPlaces() find pages by it:
// the prefix "Kurs" gives "KursTab".
QString tabNameOf(ListId list)
{
    return QLatin1String(cardList(list).prefix) + QStringLiteral("Tab");
}

// toLongLong() skips spaces around a number, so " 5" would pass; the extra test for a space
// refuses it. An empty text is no number, and neither is one too large for 64 bits.
bool isWholeNumber(const QString &text)
{
    bool ok = false;
    text.toLongLong(&ok);
    return ok && !text.contains(u' ');
}

// The text of an entry from its first space on, trimmed ("5. отлично" -> "отлично").
QString afterFirstSpace(const QString &entry)
{
    const qsizetype space = entry.indexOf(u' ');
    return (space < 0 ? entry : entry.mid(space)).trimmed();
}

} // namespace

// The order of the steps matters. The row actions come before the tabs, whose toolbars take them;
// the fields come before the student tab, which lays them out; the mark grids have to exist before
// their defaults are filled in. ResetEditor() and SetEditorMode() follow when all the controls
// they touch are there.
TStudentsForm::TStudentsForm(QWidget *parent)
    : QDialog(parent)
    , fallbackPrompter_(std::make_unique<WidgetPrompter>(this))
{
    setObjectName(QStringLiteral("StudentsForm"));
    setWindowTitle(QStringLiteral("Данные студента"));
    setModal(true);
    setSizeGripEnabled(true);
    // The adapter is given a prompter when it is made, so the fallback one from the initialiser
    // list has to exist already.
    decliner_ = std::make_unique<DeclensionAdapter>(*fallbackPrompter_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    ReadOnlyNote = new QLabel(QStringLiteral("Журнал открыт только для чтения: карточку можно просмотреть, "
                                             "но изменить нельзя."),
                              this);
    ReadOnlyNote->setObjectName(QStringLiteral("ReadOnlyNote"));
    ReadOnlyNote->setWordWrap(true);
    ReadOnlyNote->setStyleSheet(QStringLiteral("QLabel { background: #fff4c2; border: 1px solid #d9b44a; "
                                               "padding: 4px; font-weight: bold; }"));
    ReadOnlyNote->setVisible(false);
    layout->addWidget(ReadOnlyNote);

    TemplPanel = new QWidget(this);
    TemplPanel->setObjectName(QStringLiteral("TemplPanel"));
    auto *templLayout = new QHBoxLayout(TemplPanel);
    templLayout->setContentsMargins(0, 0, 0, 0);
    TemplNameEdit = new QLineEdit(TemplPanel);
    TemplNameEdit->setObjectName(QStringLiteral("TemplNameEdit"));
    auto *templLabel = new QLabel(QStringLiteral("Имя шаблона:"), TemplPanel);
    templLabel->setBuddy(TemplNameEdit);
    templLayout->addWidget(templLabel);
    templLayout->addWidget(TemplNameEdit, 1);
    layout->addWidget(TemplPanel);

    // Row commands of the list tabs; Ins and Del are taken away while a cell is edited.
    struct RowCommand {
        const char *name, *caption, *key, *icon;
        void (TStudentsForm::*slot)();
    };
    const RowCommand commands[] = {
        {"AddItem", "Добавить", "Ins", "list-add", &TStudentsForm::AddItem},
        {"DeleteItem", "Удалить", "Del", "list-remove", &TStudentsForm::DeleteItem},
        {"UpItem", "На строку вверх", "", "go-up", &TStudentsForm::UpItem},
        {"DownItem", "На строку вниз", "", "go-down", &TStudentsForm::DownItem},
    };
    for (const RowCommand &c : commands) {
        auto *action = new QAction(QIcon::fromTheme(QLatin1String(c.icon)), QString::fromUtf8(c.caption), this);
        action->setObjectName(QLatin1String(c.name));
        action->setShortcut(QKeySequence::fromString(QLatin1String(c.key)));
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, c.slot);
        // Added to the dialog itself, the action answers its shortcut whichever toolbar is in
        // view. The toolbars of the list tabs share this one action, so its enabled state is
        // common to them all.
        addAction(action);
        rowActions_.insert(QLatin1String(c.name), action);
    }

    createFields();
    AllTab = new QTabWidget(this);
    AllTab->setObjectName(QStringLiteral("AllTab"));
    for (const TabInfo &info : tabInfos) {
        const QString name = QLatin1String(info.name);
        QWidget *page = nullptr;
        if (name == QLatin1String("StudentTab"))
            page = createStudentTab();
        else if (name == QLatin1String("DopSvTab"))
            page = createNotesTab();
        else if (name == QLatin1String("MarkTab"))
            page = createMarkTab();
        else
            for (const CardList &l : cardLists())
                if (tabNameOf(l.id) == name)
                    page = createListTab(l.id);
        page->setObjectName(name);
        page->setProperty("helpKeyword", QLatin1String(info.keyword));
        AllTab->addTab(page, QString::fromUtf8(info.caption));
        tabPages_.insert(name, page);
    }
    // This page is not in tabInfos, but it goes into tabPages_ under its own name, so the mode
    // rules and the page hints reach it like the other tabs.
    frdoTab_ = new FrdoCardTab(AllTab);
    frdoTab_->setObjectName(QStringLiteral("FrdoTab"));
    frdoTab_->setProperty("helpKeyword", QStringLiteral("frdo"));
    AllTab->addTab(frdoTab_, QStringLiteral("Для ФИС ФРДО"));
    tabPages_.insert(frdoTab_->objectName(), frdoTab_);
    layout->addWidget(AllTab, 1);

    auto *hints = new HintPanel(this);
    StaticText1 = hints->memo();
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setFixedHeight(41);
    layout->addWidget(hints);

    auto *buttons = new QHBoxLayout;
    FromTemplateButton = new QPushButton(QStringLiteral("Из шаблона"), this);
    FromTemplateButton->setObjectName(QStringLiteral("FromTemplateButton"));
    TemplateFromCardButton = new QPushButton(QStringLiteral("Создать шаблон из карточки"), this);
    TemplateFromCardButton->setObjectName(QStringLiteral("TemplateFromCardButton"));
    TemplateFromCardButton->setToolTip(QStringLiteral("Сохранить специальность, списки и оценки этой карточки "
                                                      "как шаблон (без личных данных и дат)"));
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    CancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    for (QPushButton *b : {FromTemplateButton, TemplateFromCardButton, OkButton, CancelButton}) {
        // A QDialog would otherwise let Enter in a field press one of its buttons. Here the card
        // is taken by a press of OK or by Ctrl with either Enter key, the main one or the one on
        // the keypad.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setMinimumWidth(90);
    }
    buttons->addWidget(FromTemplateButton);
    buttons->addWidget(TemplateFromCardButton);
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    connect(FromTemplateButton, &QPushButton::clicked, this, &TStudentsForm::ApplyJournalTemplate);
    connect(TemplateFromCardButton, &QPushButton::clicked, this, &TStudentsForm::TemplateFromCardClick);
    connect(OkButton, &QPushButton::clicked, this, &TStudentsForm::accept);
    connect(CancelButton, &QPushButton::clicked, this, &TStudentsForm::reject);
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &TStudentsForm::accept);
    }

    // Page hints come from the help file once; F1 opens the current page's help.
    ApplicationHelp::whenHelpFileKnown(this, [this] {
        for (QWidget *page : std::as_const(tabPages_))
            setTabHint(page->objectName(), CardEditorHints::pageHint(ApplicationHelp::helpFile(),
                                                                     page->property("helpKeyword").toString()));
    });
    ApplicationHelp::installF1(this, [this] {
        return HelpKeywords::keywordOrContext(AllTab->currentWidget()->property("helpKeyword").toString(),
                                              HelpKeywords::CardEditorContext);
    });

    // Connected this late on purpose of order: adding the first tab already emits currentChanged,
    // and AllTabChange() writes to the hint memo, which is made after the tabs.
    connect(AllTab, &QTabWidget::currentChanged, this, &TStudentsForm::AllTabChange);
    DefaultMarkGrid();
    DefaultEntranceGrid();
    ResetEditor();
    SetEditorMode(Mode::Card, 1);
    // The signal may not have come since it was connected, so the current grid, the row actions
    // and the hint are set by a direct call.
    AllTabChange();
    resize(980, 740);
}

TStudentsForm::~TStudentsForm()
{
    // The grids are destroyed after this window's members: a cell editor still open then
    // closes and must not reach the row actions, which are gone by that time.
    for (CardGrid *grid : std::as_const(listGrids_))
        disconnect(grid, nullptr, this, nullptr);
}

// Changes who asks the questions from now on; null goes back to the dialog's own prompter. The
// declension adapter gets its prompter when it is made, so it is made anew to keep both on the
// same one.
void TStudentsForm::setPrompter(Prompter *prompter)
{
    prompter_ = prompter;
    decliner_ = std::make_unique<DeclensionAdapter>(prompter ? *prompter : *fallbackPrompter_);
}

// ---------------------------------------------------------------- building

QLabel *TStudentsForm::label(const QString &key, const char *text)
{
    auto *l = new QLabel(QString::fromUtf8(text), this);
    l->setObjectName(key + QStringLiteral("Label"));
    // Labels are filed with their field so that setFieldState() hides and disables them together.
    // The first one filed counts as the caption: SetEditorMode() rewrites that one when the
    // wording depends on the kind.
    fields_[key.toLower()].labels << l;
    return l;
}

// Makes the controls before there are any tabs, so they are children of the dialog until
// createStudentTab() lays them out. The connections at the end fetch fields by fixed keys and cast
// them, so those definitions have to keep both their key and their kind of control.
void TStudentsForm::createFields()
{
    for (const StudentField &f : studentFields()) {
        const QString key = QLatin1String(f.key);
        QWidget *control = nullptr;
        switch (f.form) {
        case FieldForm::Text: {
            auto *edit = new QLineEdit(this);
            control = edit;
            break;
        }
        case FieldForm::Digits: {
            auto *edit = new QLineEdit(this);
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
            edit->setMaximumWidth(70);
            control = edit;
            break;
        }
        case FieldForm::Memo:
            control = new GrowingMemo(key, this);
            break;
        case FieldForm::Date: {
            auto *date = new CardDateEdit(this);
            date->setFixedWidth(120);
            control = date;
            break;
        }
        case FieldForm::Position: {
            auto *box = new QComboBox(this);
            box->setMinimumWidth(200);
            control = box;
            break;
        }
        case FieldForm::Flag:
            control = new QCheckBox(QString::fromUtf8(f.caption), this);
            break;
        case FieldForm::Sex: {
            auto *box = new QComboBox(this);
            box->addItems({QStringLiteral("Ж"), QStringLiteral("М"), QStringLiteral("-")});
            // Index 2, "-", means that no sex is chosen. ResetEditor() goes back to it by number,
            // so the order of these items is fixed.
            box->setCurrentIndex(2);
            box->setFixedWidth(60);
            control = box;
            break;
        }
        }
        control->setObjectName(key);
        // A number copied with a tab or a line break after it, such as "1200\r\n", loses them
        // before the validator of a digits field sees the text; the validator admits nothing but
        // digits.
        if (f.form == FieldForm::Text || f.form == FieldForm::Digits)
            SingleLinePaste::install(static_cast<QLineEdit *>(control));
        // Keys are lower-cased here and in the lookups, so a key in any letter case finds its
        // field. fieldDef points into studentFields(), whose entries therefore have to stay in
        // place as long as the form lives.
        FieldWidgets &w = fields_[key.toLower()];
        w.fieldDef = &f;
        w.control = control;
    }

    // textChanged also comes for setText(), so a loaded name goes through FIOEditChange() just as
    // a typed one does. The sex box uses activated, which comes for a choice by the user and not
    // for setCurrentIndex(), so filling in the sex from the name does not decline it a second
    // time.
    connect(qobject_cast<QLineEdit *>(field(QStringLiteral("FIOEdit"))), &QLineEdit::textChanged, this,
            &TStudentsForm::FIOEditChange);
    connect(qobject_cast<QComboBox *>(field(QStringLiteral("SexBox"))), &QComboBox::activated, this,
            &TStudentsForm::SexBoxChange);
    DativeNote = new QLabel(this);
    DativeNote->setObjectName(QStringLiteral("DativeNote"));
    DativeNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    DativeNote->setWordWrap(true); // a long name wraps instead of widening the column
    DativeNote->setToolTip(QStringLiteral("Так имя будет напечатано в дательном падеже"));
    connect(qobject_cast<QLineEdit *>(field(QStringLiteral("DFIOEdit"))), &QLineEdit::textChanged, this,
            &TStudentsForm::showDativeNote);
    // textEdited does not come for setText(), so the flag is raised by the user's typing and stays
    // down for a dative that the form worked out itself.
    connect(qobject_cast<QLineEdit *>(field(QStringLiteral("DFIOEdit"))), &QLineEdit::textEdited, this,
            [this] { dativeTypedByHand_ = true; });
    auto *zeGos = qobject_cast<QLineEdit *>(field(QStringLiteral("ZEGosEdit")));
    connect(zeGos, &QLineEdit::textChanged, this, &TStudentsForm::ZEGosEditChange);
    zeGos->setMaximumWidth(70);
    field(QStringLiteral("UzInYear"))->installEventFilter(this); // leaving it empty gives 1900
    auto *number = qobject_cast<QLineEdit *>(field(QStringLiteral("DiplomSNEdit")));
    // setText() sends no textEdited, so the handler does not call itself, but it moves the cursor
    // to the end. Putting the position back lets a letter be typed in the middle of the number
    // without the cursor jumping away.
    connect(number, &QLineEdit::textEdited, number, [number](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = number->cursorPosition();
            number->setText(upper);
            number->setCursorPosition(cursor);
        }
    });
    for (const char *key : {"AllProgrammEdit", "AllProgrammAudEdit", "PredDocStrEdit"})
        field(QLatin1String(key))->setMaximumWidth(70);
}

// The addRow() calls below are the layout: each makes a row of its box from a caption key and a
// list of widgets. A new field goes into a row through f(), which also gives it its place in the
// tab order; its labels come from labelFor() or inlineLabel(), so that they are filed with the
// field and hide with it.
QWidget *TStudentsForm::createStudentTab()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("StudentTabContent"));
    auto *columns = new QHBoxLayout(content);
    columns->setContentsMargins(6, 6, 6, 6);
    columns->setSpacing(10);

    // Each group box is a grid of "label | control" rows; labels of one width line up.
    struct Box {
        QGroupBox *box;
        QGridLayout *grid;
        int row = 0;
    };
    auto newBox = [&](QVBoxLayout *column, const char *title) {
        auto *box = new QGroupBox(QString::fromUtf8(title), content);
        auto *grid = new QGridLayout(box);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(3);
        grid->setColumnMinimumWidth(0, labelWidth);
        grid->setColumnStretch(1, 1);
        column->addWidget(box);
        return Box{box, grid};
    };
    auto labelFor = [&](const char *key) {
        // The caption is read straight from the definition, so the key has to be one of
        // studentFields().
        const StudentField *f = studentField(QLatin1String(key));
        QLabel *l = label(QLatin1String(key), f->caption);
        l->setBuddy(field(QLatin1String(key)));
        l->setWordWrap(true);
        l->setFixedWidth(labelWidth);
        return l;
    };
    // A row: caption in column 0 and the controls (and extra labels) side by side.
    auto addRow = [&](Box &b, const char *captionKey, QList<QWidget *> parts, bool stretch = false) {
        if (captionKey) {
            QLabel *l = labelFor(captionKey);
            const bool memo = qobject_cast<GrowingMemo *>(field(QLatin1String(captionKey))) != nullptr;
            b.grid->addWidget(l, b.row, 0, memo ? Qt::AlignTop : Qt::AlignVCenter);
        }
        // A widget and not a bare layout holds the controls, because SetEditorMode() hides an
        // empty row through it.
        auto *holder = new QWidget(b.box);
        auto *h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        for (QWidget *p : parts) {
            if (auto *memo = qobject_cast<GrowingMemo *>(p))
                h->addWidget(memo->place(), 1); // the memo lies over its place, see below
            else
                h->addWidget(p, qobject_cast<QLineEdit *>(p) || qobject_cast<QPlainTextEdit *>(p) ? 1 : 0);
        }
        if (stretch)
            h->addStretch(1);
        b.grid->addWidget(holder, b.row, 1);
        rowHolders_ << holder;
        ++b.row;
    };
    QList<QWidget *> laidOut;   // the fields in the order the rows below place them
    // The braces of a row are evaluated from left to right, so laidOut gets the fields as they
    // stand on the screen. A widget passed without f(), such as DativeNote, is not put into the
    // tab order chain.
    auto f = [&](const char *key) {
        QWidget *control = field(QLatin1String(key));
        laidOut << control;
        return control;
    };
    auto inlineLabel = [&](const char *key, const char *text) {
        QLabel *l = label(QLatin1String(key), text);
        l->setBuddy(field(QLatin1String(key)));
        return static_cast<QWidget *>(l);
    };

    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    Box person = newBox(left, "Выпускник");
    addRow(person, "FIOEdit", {f("FIOEdit")});
    addRow(person, nullptr, {DativeNote});
    addRow(person, "DFIOEdit", {f("DFIOEdit")});
    addRow(person, "BirthDayEdit", {f("BirthDayEdit"), inlineLabel("SexBox", "Пол"), f("SexBox")}, true);
    addRow(person, "BirthPlaceEdit", {f("BirthPlaceEdit")});

    Box document = newBox(left, "Выдаваемый документ");
    addRow(document, "DiplomSNEdit", {f("DiplomSNEdit")});
    addRow(document, "DiplomRegNumEdit", {f("DiplomRegNumEdit")});
    addRow(document, "VidDateEdit", {f("VidDateEdit")}, true);
    addRow(document, "DiplomOEdit", {f("DiplomOEdit")});
    addRow(document, "PredDocStrEdit", {f("PredDocStrEdit")}, true);
    addRow(document, nullptr, {f("ExcellentCB"), f("DublicatCB")}, true);
    addRow(document, "PrikazDateEdit", {f("PrikazDateEdit")}, true);
    addRow(document, "PrikazNumEdit", {f("PrikazNumEdit")});

    Box previous = newBox(left, "Предыдущее образование");
    addRow(previous, "DocMemo", {f("DocMemo")});
    addRow(previous, "DocSEdit", {f("DocSEdit"), inlineLabel("DocNEdit", "Номер:"), f("DocNEdit")});
    addRow(previous, "SchoolMemo", {f("SchoolMemo")});
    // Reads as "в [year] году". Both words are labels of the year field, so the whole row
    // disappears when that field is hidden.
    addRow(previous, nullptr, {inlineLabel("DYearEdit", "в"), f("DYearEdit"), inlineLabel("DYearEdit", "году")}, true);
    addRow(previous, "UzEMemo", {f("UzEMemo")});
    addRow(previous, nullptr, {inlineLabel("UzEndYear", "в"), f("UzEndYear"), inlineLabel("UzEndYear", "году")}, true);
    addRow(previous, "VstIspEdit", {f("VstIspEdit")}, true);
    left->addStretch(1);

    Box study = newBox(right, "Обучение");
    addRow(study, "UzPMemo", {f("UzPMemo")});
    addRow(study, nullptr, {inlineLabel("UzInYear", "поступил(а) в"), f("UzInYear"), inlineLabel("UzInYear", "году")},
           true);
    addRow(study, "SrokEdit", {f("SrokEdit")});
    addRow(study, "SpecKodEdit", {f("SpecKodEdit")}, true);
    addRow(study, "SpecialnostEdit", {f("SpecialnostEdit")});
    addRow(study, "SpecializyEdit", {f("SpecializyEdit")});
    addRow(study, "KvalifyEdit", {f("KvalifyEdit")});
    addRow(study, "KvalifyLevelEdit", {f("KvalifyLevelEdit")});
    addRow(study, "PodgotovkaEdit", {f("PodgotovkaEdit")});
    addRow(study, "AllProgrammEdit", {f("AllProgrammEdit")}, true);
    addRow(study, "AllProgrammAudEdit", {f("AllProgrammAudEdit")}, true);

    Box final = newBox(right, "Итоговая аттестация");
    addRow(final, "VKRMemo", {f("VKRMemo")});
    addRow(final, "VKRBallEdit", {f("VKRBallEdit")}, true);
    addRow(final, "GakMemo", {f("GakMemo")});
    addRow(final, "GAKBallEdit", {f("GAKBallEdit")}, true);
    addRow(final, "ReshDateEdit", {f("ReshDateEdit")}, true);
    addRow(final, "ReshNumEdit", {f("ReshNumEdit")});
    addRow(final, "SrokGosEdit", {f("SrokGosEdit")});
    addRow(final, "ZEGosEdit", {f("ZEGosEdit")}, true);
    right->addStretch(1);
    // Remembered for SetEditorMode(), which hides a box when nothing in it is left to show.
    groupBoxes_ = {person.box, document.box, previous.box, study.box, final.box};

    // Memos grow over the fields below them while focused; nothing moves.
    for (const FieldWidgets &w : std::as_const(fields_))
        if (auto *memo = qobject_cast<GrowingMemo *>(w.control))
            memo->floatOn(content);

    // Never shown; it keeps and carries its value.
    field(QStringLiteral("SpecSpravEdit"))->setParent(content);
    field(QStringLiteral("SpecSpravEdit"))->hide();

    // Tab order follows the form as its rows were laid out: left column top to bottom,
    // then the right one.
    for (qsizetype i = 1; i < laidOut.size(); ++i)
        QWidget::setTabOrder(laidOut.at(i - 1), laidOut.at(i));

    auto *scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

// Builds the page of one list: the toolbar with the shared row actions, the grid and, where the
// list has marks, a line for their codes. The grid has to go into listGrids_, because grid(),
// AllTabChange(), saving and clearing find it there; without that it would get neither commands
// nor data.
QWidget *TStudentsForm::createListTab(ListId list)
{
    const CardList &listDef = cardList(list);
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(page);
    bar->setObjectName(QLatin1String(listDef.prefix) + QStringLiteral("ToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(16, 16));
    for (const char *name : {"AddItem", "DeleteItem", "UpItem", "DownItem"})
        bar->addAction(rowActions_.value(QLatin1String(name)));
    layout->addWidget(bar);
    auto *grid = new CardGrid(gridName(list), listDef.headers, listDef.widths, list, page);
    grid->setRows(CardListRows(list));
    connect(grid, &CardGrid::editingChanged, this, [this](bool editing) { setRowShortcuts(!editing); });
    layout->addWidget(grid, 1);
    listGrids_ << grid;
    if (markColumn(list) > 0) {
        // Marks are typed as codes: their meanings stand under the table.
        auto *codes = new QLabel(page);
        codes->setObjectName(QLatin1String(listDef.prefix) + QStringLiteral("MarkCodes"));
        codes->setWordWrap(true);
        codes->setContentsMargins(4, 3, 4, 3);
        layout->addWidget(codes);
        // The label stays empty until setMarkListItems() writes the journal's codes into it.
        markCodeLabels_ << codes;
    }
    return page;
}

QWidget *TStudentsForm::createNotesTab()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *caption = new QLabel(QStringLiteral("Дополнительные сведения"), page);
    DopSvMemo = new QPlainTextEdit(page);
    DopSvMemo->setObjectName(QStringLiteral("DopSvMemo"));
    // Long lines do not wrap because, where the notes are kept in this memo, one line is one note
    // row of the card.
    DopSvMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    DopSvMemo->setTabChangesFocus(true);
    caption->setBuddy(DopSvMemo);
    layout->addWidget(caption);
    layout->addWidget(DopSvMemo, 1);
    return page;
}

// The two grids here belong to no list, hence the std::nullopt, and they are not in listGrids_.
// Code that has to reach them too, such as accept(), names them separately. The column lambda
// hands each new grid back through its reference parameter, so the member pointers are set as the
// columns are built.
QWidget *TStudentsForm::createMarkTab()
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    const QStringList headers = {QStringLiteral("Код"), QStringLiteral("Оценка")};
    auto column = [&](const QString &caption, CardGrid *&grid, const QString &name, int rows,
                      void (TStudentsForm::*fill)()) {
        auto *box = new QVBoxLayout;
        auto *l = new QLabel(caption, page);
        grid = new CardGrid(name, headers, {40, 400}, std::nullopt, page);
        grid->setDataRows(rows);
        grid->horizontalHeader()->setStretchLastSection(true);
        // The height is the header plus 20 pixels for a row and 2 more: 5 rows give 102 pixels
        // under the header.
        grid->setFixedHeight(grid->horizontalHeader()->sizeHint().height() + 20 * rows + 2);
        l->setBuddy(grid);
        auto *button = new QPushButton(QStringLiteral("По умолчанию"), page);
        button->setObjectName(name + QStringLiteral("DefaultButton"));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, fill);
        box->addWidget(l);
        box->addWidget(grid);
        box->addWidget(button, 0, Qt::AlignLeft);
        box->addStretch(1);
        layout->addLayout(box, 1);
    };
    column(QStringLiteral("Вступительные испытания"), InIspGrid, QStringLiteral("InIspGrid"), entranceCount,
           &TStudentsForm::DefaultEntranceGrid);
    column(QStringLiteral("Оценки"), MarkListGrid, QStringLiteral("MarkListGrid"), markCount,
           &TStudentsForm::DefaultMarkGrid);
    return page;
}

// ---------------------------------------------------------------- access

QWidget *TStudentsForm::field(const QString &key) const
{
    // An unknown key gives null here and an empty text in fieldValue().
    const auto it = fields_.constFind(key.toLower());
    return it == fields_.cend() ? nullptr : it->control;
}

QList<QWidget *> TStudentsForm::fieldLabels(const QString &key) const
{
    return fields_.value(key.toLower()).labels;
}

CardGrid *TStudentsForm::grid(ListId list) const
{
    for (CardGrid *g : listGrids_)
        if (g->list() == list)
            return g;
    return nullptr;
}

QWidget *TStudentsForm::tab(const QString &name) const
{
    return tabPages_.value(name);
}

bool TStudentsForm::isTabShown(const QString &name) const
{
    // An unknown name gives a null page, for which indexOf() returns -1, so it counts as a tab
    // that is not shown.
    const int i = AllTab->indexOf(tab(name));
    return i >= 0 && AllTab->isTabVisible(i);
}

QAction *TStudentsForm::rowAction(const QString &name) const
{
    return rowActions_.value(name);
}

// The refresh is needed because a hint can arrive when its tab is already open, as those from the
// help file may. AllTabChange() also gives the focus to the grid of the open tab, if it has one.
void TStudentsForm::setTabHint(const QString &tabName, const QString &hint)
{
    tabHints_.insert(tabName, hint);
    AllTabChange();
}

// Has to run before a card is loaded: setFieldValue() takes a stored index only if the box already
// has an item with that number.
void TStudentsForm::setMarkListItems(const JournalMarkLists &lists)
{
    QStringList codes;
    // A code for which the journal has no words is left out of the line under the tables.
    for (int code = firstMarkCode; code <= lastMarkCode; ++code)
        if (const QString words = lists.markWords(code); !words.isEmpty())
            codes << QStringLiteral("%1 — %2").arg(code).arg(words);
    for (QLabel *label : std::as_const(markCodeLabels_))
        label->setText(QStringLiteral("Коды оценок: ") + codes.join(QStringLiteral(", ")));
    for (const char *key : {"VKRBallEdit", "GAKBallEdit"}) {
        auto *box = qobject_cast<QComboBox *>(field(QLatin1String(key)));
        const int current = box->currentIndex();
        box->clear();
        box->addItems(lists.markList());
        // Filling an empty combo box selects its first item, so the earlier choice has to be put
        // back. Index 3 stays 3 if the new list has at least 4 items and becomes -1, nothing
        // chosen, if it is shorter; an earlier -1 stays -1.
        box->setCurrentIndex(current < box->count() ? current : -1);
    }
    auto *entrance = qobject_cast<QComboBox *>(field(QStringLiteral("VstIspEdit")));
    const int current = entrance->currentIndex();
    entrance->clear();
    entrance->addItems(lists.entranceList());
    entrance->setCurrentIndex(current < entrance->count() ? current : -1);
}

QString TStudentsForm::fieldValue(const QString &key) const
{
    // The result is in the form the card stores: a choice as its index, "-1" when nothing is
    // chosen, a flag as "1" or "0", the sex as its letter. An unknown key gives an empty text.
    const FieldWidgets w = fields_.value(key.toLower());
    if (!w.control)
        return {};
    switch (w.fieldDef->form) {
    case FieldForm::Text:
    case FieldForm::Digits:
        return static_cast<QLineEdit *>(w.control)->text();
    case FieldForm::Memo:
        return static_cast<QPlainTextEdit *>(w.control)->toPlainText();
    case FieldForm::Date: {
        // A real date in its full form; an impossible one as typed (OK refuses it).
        const auto *date = static_cast<CardDateEdit *>(w.control);
        switch (date->state()) {
        case CardDateEdit::State::Empty:
            // A card states outright that there is no date, while a template gets an empty text.
            return rules_.isCard() ? QLatin1String(noDateText) : QString();
        case CardDateEdit::State::Valid:
            return JournalDate::toCard(date->date());
        case CardDateEdit::State::Invalid:
            return date->text().trimmed();
        }
        return {};
    }
    case FieldForm::Position:
        return QString::number(static_cast<QComboBox *>(w.control)->currentIndex());
    case FieldForm::Flag:
        return static_cast<QCheckBox *>(w.control)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    case FieldForm::Sex:
        return static_cast<QComboBox *>(w.control)->currentText();
    }
    return {};
}

void TStudentsForm::setFieldValue(const QString &key, const QString &value)
{
    // The counterpart of fieldValue(). Signals are not blocked, so a new text in FIOEdit runs
    // FIOEditChange() and with it changes the sex and the dative.
    const FieldWidgets w = fields_.value(key.toLower());
    if (!w.control || value.isEmpty())
        return; // an empty value leaves the control as it is
    switch (w.fieldDef->form) {
    case FieldForm::Text:
    case FieldForm::Digits:
        static_cast<QLineEdit *>(w.control)->setText(value);
        break;
    case FieldForm::Memo:
        static_cast<QPlainTextEdit *>(w.control)->setPlainText(value);
        break;
    case FieldForm::Date: {
        // "no date" stays empty; a stored date that is no real date is shown as it is,
        // marked, and never replaced by another one.
        auto *date = static_cast<CardDateEdit *>(w.control);
        const QDate d = CardDateEdit::parse(value);
        if (value.trimmed() == QLatin1String(noDateText))
            date->clear();
        else if (d.isValid())
            date->setDate(d);
        else
            date->setText(value.trimmed());
        break;
    }
    case FieldForm::Position: {
        auto *box = static_cast<QComboBox *>(w.control);
        bool ok = false;
        const int n = value.trimmed().toInt(&ok);
        // A text that is no number, or an index the box does not have, leaves the choice as it
        // was. With 4 items, -1 to 3 are taken.
        if (ok && n >= -1 && n < box->count())
            box->setCurrentIndex(n);
        break;
    }
    case FieldForm::Flag:
        static_cast<QCheckBox *>(w.control)->setChecked(value == QLatin1String("1"));
        break;
    case FieldForm::Sex: {
        auto *box = static_cast<QComboBox *>(w.control);
        const int i = box->findText(value);
        if (i >= 0)
            box->setCurrentIndex(i);
        break;
    }
    }
}

// ---------------------------------------------------------------- operations

void TStudentsForm::ResetEditor()
{
    // Unlike loading a card, this empties the controls, so it is the step to take before a card
    // that should not be laid over the one before it. Visibility, captions and read-only state are
    // left to SetEditorMode() and setReadOnly().
    dativeTypedByHand_ = false;
    for (FieldWidgets &w : fields_) {
        // A new card starts with no sex and no dates; nothing of the previous card stays.
        const QSignalBlocker block(w.control);
        switch (w.fieldDef->form) {
        case FieldForm::Text:
        case FieldForm::Digits:
            static_cast<QLineEdit *>(w.control)->clear();
            break;
        case FieldForm::Memo:
            static_cast<QPlainTextEdit *>(w.control)->clear();
            break;
        case FieldForm::Date:
            static_cast<CardDateEdit *>(w.control)->clear();
            break;
        case FieldForm::Position:
            static_cast<QComboBox *>(w.control)->setCurrentIndex(-1);
            break;
        case FieldForm::Flag:
            static_cast<QCheckBox *>(w.control)->setChecked(false);
            break;
        case FieldForm::Sex:
            static_cast<QComboBox *>(w.control)->setCurrentIndex(2); // "-"
            break;
        }
    }
    ZEGosEditChange();
    showDativeNote();
    DopSvMemo->clear();
    frdoTab_->clearGraduate();
    for (CardGrid *g : listGrids_) {
        // An editor still open is finished first, so that its text goes to the old rows and not
        // into the new ones.
        g->commitEditing();
        g->setRows(CardListRows(*g->list()));
    }
}

// The enabled state is recorded apart from the widget, whose isEnabled() also depends on its
// parents and on setReadOnly(). datesAreReal() and textPlaces() go by this record.
void TStudentsForm::setFieldState(FieldWidgets &f, bool shown, bool enabled)
{
    f.enabled = enabled;
    for (QWidget *w : QList<QWidget *>{f.control} + f.labels) {
        w->setVisible(shown);
        w->setEnabled(enabled);
    }
}

// Brings the window in line with a mode and a kind: first tabs, columns and buttons, then the
// fields and their captions, and last the rows and boxes, which depend on what became of the
// fields. It lifts a read-only state, so setReadOnly(true) has to come after it. Values in the
// controls are not changed here.
void TStudentsForm::SetEditorMode(Mode mode, int kind)
{
    // Unlocking first leaves the last word on the fields to the rules below. The test is needed:
    // setReadOnly(false) gives back what setReadOnly(true) recorded, and with no record it would
    // take a control for one that had been locked before.
    if (readOnly_)
        setReadOnly(false); // every command starts with a card that may be edited
    rules_ = CardEditorRules(mode, kind);
    for (QWidget *page : std::as_const(tabPages_))
        AllTab->setTabVisible(AllTab->indexOf(page), rules_.showsTab(page->objectName()));
    AllTab->setTabText(AllTab->indexOf(tab(QStringLiteral("StudentTab"))), rules_.studentTabCaption());
    CardGrid *disc = grid(ListId::Disc);
    disc->setColumnHidden(2, !rules_.showsDisciplineVolumes());
    disc->setColumnHidden(3, !rules_.showsDisciplineVolumes());
    if (rules_.showsDisciplineVolumes()) {
        disc->setDesignedColumnWidth(2, 80);
        disc->setDesignedColumnWidth(3, 45);
    }

    const bool cardMode = rules_.isCard();
    FromTemplateButton->setVisible(rules_.offersTemplateButtons());
    TemplateFromCardButton->setVisible(rules_.offersTemplateButtons() && templateFromCard_);
    TemplPanel->setVisible(!cardMode);
    for (FieldWidgets &f : fields_)
        setFieldState(f, rules_.showsField(*f.fieldDef), rules_.editsField(*f.fieldDef));
    for (const QString &key : CardEditorRules::captionsByKind()) {
        const FieldWidgets &w = fields_[key.toLower()];
        if (auto *caption = w.labels.isEmpty() ? nullptr : qobject_cast<QLabel *>(w.labels.first()))
            caption->setText(rules_.fieldCaption(*w.fieldDef));
    }
    QString title = rules_.windowCaption();
    // The name is read as it stands now. CardToEditor() does not touch the title, so a name loaded
    // later does not appear in it by itself.
    const QString fio = fieldValue(QStringLiteral("FIOEdit"));
    if (cardMode && !fio.isEmpty())
        title += QStringLiteral(" - ") + fio;
    setWindowTitle(title);
    // The loop over the fields may have shown this one by its rule, so it is hidden again after
    // that loop.
    field(QStringLiteral("SpecSpravEdit"))->setVisible(false);
    // The note stands in for the dative field: a card shows it when that field itself is hidden.
    DativeNote->setVisible(cardMode && field(QStringLiteral("DFIOEdit"))->isHidden());
    showDativeNote();

    // A row or a box whose every field is hidden takes no room.
    for (QWidget *holder : rowHolders_) {
        // isHidden() asks whether the widget itself was hidden, while isVisible() would also be
        // false in a window that is not open yet or on a tab that is not current. Rows are settled
        // before boxes, because a box looks at its row holders and would otherwise go by their
        // earlier state.
        bool any = false;
        for (QWidget *child : holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            any = any || !child->isHidden();
        holder->setVisible(any);
    }
    for (QGroupBox *box : groupBoxes_) {
        bool any = false;
        for (QWidget *child : box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            any = any || (!child->isHidden() && child != box);
        box->setVisible(any);
    }
    if (!AllTab->isTabVisible(AllTab->currentIndex()))
        AllTab->setCurrentIndex(0);
}

// Loads the parts that partsToLoad() allows; the FRDO tab is loaded in any case. An empty value
// changes nothing, so the card is laid over what the form already holds, which is how a template
// can be applied to an open card. For a clean start ResetEditor() has to run first.
void TStudentsForm::CardToEditor(const TSettings &card, bool autoLoad)
{
    dativeTypedByHand_ = false;
    const CardEditorRules::Parts parts = CardEditorRules::partsToLoad(mainSettings_, autoLoad);
    if (parts.student) {
        // The fields are set in the order of studentFields(). A new name also derives the sex and
        // the dative, so a stored sex or dative stands only if its field comes after the name in
        // that order.
        for (const StudentField &f : studentFields())
            setFieldValue(QLatin1String(f.key), card.GetValue(QLatin1String(f.key)));
    }
    frdoTab_->load(card);
    if (parts.courseWorks)
        loadListSection(ListId::Kurs, card);
    if (parts.practices)
        loadListSection(ListId::Pract, card);
    if (parts.examinations)
        loadListSection(ListId::Gos, card);
    if (parts.disciplines) {
        loadListSection(ListId::Disc, card);
        loadListSection(ListId::FacDisc, card);
    }
    if (parts.notes) {
        loadListSection(ListId::Prim, card);
        // The notes go into the grid even where the memo is used; EditorToCard() then reads the
        // memo and passes over the grid.
        if (rules_.notesAsMemo())
            loadNotesMemo(card);
    }
}

// Loads into a copy of the rows and puts the copy back only if loadFromCard() returns true;
// otherwise the grid keeps its rows. An open cell editor is finished first, so that it cannot
// write into the loaded rows afterwards.
void TStudentsForm::loadListSection(ListId list, const TSettings &card)
{
    CardGrid *g = grid(list);
    g->commitEditing();
    CardListRows rows = g->rows();
    if (rows.loadFromCard(card))
        g->setRows(rows);
}

void TStudentsForm::loadNotesMemo(const TSettings &card)
{
    bool ok = false;
    // A count of "0" is a number and empties the memo; an empty or unreadable count leaves it
    // alone.
    card.GetValue(QLatin1String(primCount)).trimmed().toInt(&ok);
    if (!ok)
        return; // no notes in the list: the memo stays
    setNotesMemo(card);
}

void TStudentsForm::setNotesMemo(const TSettings &card)
{
    // Here a count that is no number reads as 0 and clears the memo, which is why loadNotesMemo()
    // tests it beforehand. With a count of 2 the rows "a" and "b" become "a\nb", with no line
    // break at the end, and EditorToCard() makes two notes of that again.
    const int count = card.GetValue(QLatin1String(primCount)).trimmed().toInt();
    QStringList lines;
    for (int r = 1; r <= count; ++r)
        lines << card.GetValue(cellKey(ListId::Prim, r, 1));
    DopSvMemo->setPlainText(lines.join(u'\n'));
}

// Writes out the form without changing it. currentState(), ApplyJournalTemplate() and
// TemplateFromCardClick() all go through here, so isChanged() compares just what would be written.
// The rules decide which fields and lists are worth keeping for the present mode.
void TStudentsForm::EditorToCard(TSettings &card) const
{
    StoreMarkGrids(card);
    for (const StudentField &f : studentFields()) {
        const QString key = QLatin1String(f.key);
        const QString value = fieldValue(key);
        if (rules_.keepsField(f, value))
            card.AddLine(key + u'=' + value);
    }
    for (const CardList &l : cardLists()) {
        if (l.id == ListId::Prim && rules_.notesAsMemo()) {
            QString text = DopSvMemo->toPlainText();
            // A final line break ends the last note and does not start an empty one: "a\nb\n"
            // splits into "a", "b" and "", and dropping the last part leaves 2 notes. An empty
            // memo has to give 0 lines, where split() alone would give one empty line. Empty lines
            // in between remain as notes.
            QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
            if (text.endsWith(u'\n'))
                lines.removeLast();
            if (!rules_.keepsNotes(int(lines.size())))
                continue;
            card.SetValue(QLatin1String(primCount), QString::number(lines.size()));
            for (int r = 1; r <= lines.size(); ++r)
                card.AddLine(cellKey(l, r, 1) + u'=' + lines.at(r - 1));
            continue;
        }
        const CardListRows rows = grid(l.id)->rows();
        // The rules go by the number of rows and the first cell; a list without rows passes an
        // empty text, so that row 1 is not asked for when there is none.
        if (!rules_.keepsList(rows.rowCount(), rows.rowCount() > 0 ? rows.cell(1, 1) : QString()))
            continue;
        rows.appendToCard(card);
    }
    if (rules_.isCard())
        frdoTab_->store(card);
}

// Lays the journal's template over the open card. The card is written out first, because
// keepDisciplineMarks() needs the marks it holds now; once the template is loaded they would be
// gone from the grid. With no journalTemplate_ set, the template is an empty TSettings.
void TStudentsForm::ApplyJournalTemplate()
{
    TSettings templ = TemplateMerge::heldValues(journalTemplate_ ? journalTemplate_() : TSettings());
    TSettings card;
    EditorToCard(card);
    TemplateMerge::keepDisciplineMarks(templ, card);
    CardToEditor(templ, false);
}

// ---------------------------------------------------------------- mark-list tab

void TStudentsForm::fillMarkGrid(CardGrid *g, int firstCode, const QStringList &entries)
{
    // Row r stands for the code firstCode + r - 1: with a first code of 10, row 3 gets "12.".
    // Entries are matched to rows by position, and a row past the end of the list gets empty
    // words, because QStringList::value() returns an empty text there.
    for (int r = 1; r <= g->dataRows(); ++r) {
        g->setCellText(r, 0, QString::number(firstCode + r - 1) + u'.');
        g->setCellText(r, 1, afterFirstSpace(entries.value(r - 1)));
    }
}

// Marks and entrance tests have separate code ranges. The entries are gathered in code order
// without leaving any out, empty ones included, because a gap would shift the later ones to the
// wrong row in fillMarkGrid().
void TStudentsForm::LoadMarkGrids(const TSettings &card)
{
    QStringList marks, entrance;
    for (int code = firstMarkCode; code <= lastMarkCode; ++code)
        marks << card.GetValue(markKey(code));
    for (int code = firstEntranceCode; code <= lastEntranceCode; ++code)
        entrance << card.GetValue(entranceKey(code));
    fillMarkGrid(MarkListGrid, firstMarkCode, marks);
    fillMarkGrid(InIspGrid, firstEntranceCode, entrance);
}

// A row is written as its number, a space and its words: "12." and "зачет" give "12. зачет", from
// which afterFirstSpace() takes the words again. The space is written even when the words are
// empty; without it the number would be read back as the words.
void TStudentsForm::StoreMarkGrids(TSettings &card) const
{
    for (int r = 1; r <= MarkListGrid->dataRows(); ++r)
        card.SetValue(markKey(firstMarkCode + r - 1), MarkListGrid->cellText(r, 0) + u' ' + MarkListGrid->cellText(r, 1));
    for (int r = 1; r <= InIspGrid->dataRows(); ++r)
        card.SetValue(entranceKey(firstEntranceCode + r - 1), InIspGrid->cellText(r, 0) + u' ' + InIspGrid->cellText(r, 1));
}

// Runs when the form is built and again from the button under the grid, where it replaces the
// words in the grid without asking.
void TStudentsForm::DefaultMarkGrid()
{
    fillMarkGrid(MarkListGrid, firstMarkCode, defaultMarkList());
}

void TStudentsForm::DefaultEntranceGrid()
{
    fillMarkGrid(InIspGrid, firstEntranceCode, defaultEntranceList());
}

// ---------------------------------------------------------------- row commands

void TStudentsForm::AddItem()
{
    // Like the other row commands, this changes a copy of the rows and puts the whole copy back.
    // The selection is read before setRows() and set again after it, on the same columns.
    // Committing first gets the text being typed into the copy.
    CardGrid *g = currentGrid_;
    if (!g)
        return;
    g->commitEditing();
    const int selected = g->firstSelectedRow();
    const auto [from, to] = g->selectedColumns();
    CardListRows rows = g->rows();
    const int added = rows.addRow(selected);
    g->setRows(rows);
    g->selectDataRow(added, from, to);
    g->setFocus();
}

void TStudentsForm::DeleteItem()
{
    CardGrid *g = currentGrid_;
    // An open cell editor stops the command, where AddItem() would commit it, so a row is not
    // deleted in the middle of typing.
    if (!g || g->isEditing())
        return;
    // The prompter from setPrompter() if there is one, otherwise the dialog's own. It is looked up
    // for each question, so a change takes effect at once.
    Prompter &p = prompter_ ? *prompter_ : *fallbackPrompter_;
    // "No" is the preselected answer here, unlike in the form's other questions, so an Enter
    // pressed out of habit deletes nothing.
    if (p.ask(QStringLiteral("Вы действительно хотите удалить данную строку?"), QStringLiteral("Удаление"),
              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    const int selected = g->firstSelectedRow();
    const auto [from, to] = g->selectedColumns();
    CardListRows rows = g->rows();
    rows.deleteRow(selected);
    g->setRows(rows);
    // The selection stays at the same number where it can: after row 2 of 5 is deleted, row 2 is
    // selected again, and after row 5 is deleted, 4 rows remain and row 4 is selected.
    g->selectDataRow(qMin(selected, rows.rowCount()), from, to);
}

void TStudentsForm::UpItem()
{
    moveItem(-1);
}

void TStudentsForm::DownItem()
{
    moveItem(+1);
}

// step is -1 or +1 and gives both the direction and the new place of the selection. If moveUp() or
// moveDown() returns false, the table is not set again and the selection stays where it is.
void TStudentsForm::moveItem(int step)
{
    CardGrid *g = currentGrid_;
    if (!g)
        return;
    g->commitEditing();
    const int selected = g->firstSelectedRow();
    const auto [from, to] = g->selectedColumns();
    CardListRows rows = g->rows();
    if (!(step < 0 ? rows.moveUp(selected) : rows.moveDown(selected)))
        return;
    g->setRows(rows);
    g->selectDataRow(selected + step, from, to);
}

void TStudentsForm::setRowShortcuts(bool on)
{
    // Ins and Del belong to the cell while it is edited.
    rowActions_.value(QStringLiteral("AddItem"))->setShortcut(on ? QKeySequence(Qt::Key_Insert) : QKeySequence());
    // These two keys repeat the ones in the constructor's command table, so both places have to
    // change together.
    rowActions_.value(QStringLiteral("DeleteItem"))->setShortcut(on ? QKeySequence(Qt::Key_Delete) : QKeySequence());
}

// Points the row commands at the grid of the open tab, or at none. Callers also run it directly
// after switching tabs, because the signal comes only when the index really changes. It gives the
// focus to the grid, so code that wants the focus elsewhere has to set it afterwards.
void TStudentsForm::AllTabChange()
{
    QWidget *page = AllTab->currentWidget();
    currentGrid_ = nullptr;
    for (CardGrid *g : listGrids_)
        if (page && page->isAncestorOf(g))
            currentGrid_ = g;
    // Adding and deleting are switched off on a tab without a grid; the two move commands are not,
    // and moveItem() returns at once there.
    for (const char *name : {"AddItem", "DeleteItem"})
        rowActions_.value(QLatin1String(name))->setEnabled(currentGrid_ != nullptr);
    if (currentGrid_)
        currentGrid_->setFocus();
    setRowShortcuts(!(currentGrid_ && currentGrid_->isEditing()));
    const QString hint = page ? tabHints_.value(page->objectName()) : QString();
    // A hint holds two texts as "card|template". A card shows the part before the first bar and a
    // template all that follows it; a hint without a bar leaves a template with no text.
    StaticText1->setPlainText(rules_.isCard() ? hint.section(u'|', 0, 0) : hint.section(u'|', 1));
}

// ---------------------------------------------------------------- student tab

QString TStudentsForm::declineFullName(bool adjustCase)
{
    // Works from the two fields as they are now, so the sex box has to be right before the call.
    // With adjustCase the result goes through ApplyWordStartCase() together with the name as
    // typed; otherwise it is returned as the decliner gave it.
    const QString fio = fieldValue(QStringLiteral("FIOEdit"));
    const int sex = DeclensionAdapter::sexFromLetter(fieldValue(QStringLiteral("SexBox")));
    const QString dative = decliner_->DeclineFullName(fio, 3, sex);
    return adjustCase ? ApplyWordStartCase(fio, dative) : dative;
}

// Runs at each change of the name, typed or loaded, and replaces both the sex and the dative. A
// dative corrected by hand is lost with it, which is why the flag is taken down at the end.
void TStudentsForm::FIOEditChange()
{
    // The sex of the new name first: declining with the sex of the name before gives
    // "Иванове Марии Петровна".
    const int sex = decliner_->GetSex(fieldValue(QStringLiteral("FIOEdit")));
    auto *box = qobject_cast<QComboBox *>(field(QStringLiteral("SexBox")));
    box->setCurrentIndex(box->findText(DeclensionAdapter::letterFromSex(sex)));
    qobject_cast<QLineEdit *>(field(QStringLiteral("DFIOEdit")))->setText(declineFullName(true));
    dativeTypedByHand_ = false;
}

void TStudentsForm::showDativeNote()
{
    const QString dative = fieldValue(QStringLiteral("DFIOEdit"));
    // An empty dative leaves the note blank, without the words in front.
    DativeNote->setText(dative.isEmpty() ? QString() : QStringLiteral("Дательный падеж: %1").arg(dative));
}

// The user's choice replaces the sex found from the name, until the name changes again. The dative
// is declined anew for that choice, so an earlier correction by hand goes here too.
void TStudentsForm::SexBoxChange()
{
    qobject_cast<QLineEdit *>(field(QStringLiteral("DFIOEdit")))->setText(declineFullName(false));
    dativeTypedByHand_ = false;
}

bool TStudentsForm::sexIsSettled()
{
    // Returning false keeps the form open. The question comes only for a card whose sex box gives
    // no sex and whose name has a surname or a first name; templates and empty names pass. Any
    // answer but "No" leads to the sex box.
    const QString fio = fieldValue(QStringLiteral("FIOEdit")).trimmed();
    if (!rules_.isCard() || DeclensionAdapter::sexFromLetter(fieldValue(QStringLiteral("SexBox"))) != -1)
        return true;
    // Only a name with words that decline has a dative that depends on the sex.
    const FullName name = FullName::parse(fio);
    if (name.word(FullName::Role::Surname).isEmpty() && name.word(FullName::Role::FirstName).isEmpty())
        return true;
    Prompter &p = prompter_ ? *prompter_ : *fallbackPrompter_;
    const QString question =
        QStringLiteral("Пол выпускника «%1» по имени не определить, а от него зависит дательный падеж. "
                       "Указать пол?\n\n«Да» — вернуться к полю «Пол», «Нет» — сохранить карточку без пола.")
            .arg(fio);
    if (p.ask(question, windowTitle(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::No)
        return true;
    showControl(field(QStringLiteral("SexBox")));
    return false;
}

void TStudentsForm::offerToRememberDative()
{
    // Compares the dative in the field with the one the decliner now gives for the same name and
    // sex, and offers the corrected words to the office dictionary. A dative that was not typed by
    // hand, or whose field is hidden, raises no question. Whatever the answer, and even if saving
    // the dictionary fails, accept() goes on to close the card.
    QWidget *dativeField = field(QStringLiteral("DFIOEdit"));
    if (!rules_.isCard() || !dativeTypedByHand_ || dativeField->isHidden())
        return;
    const QString fio = fieldValue(QStringLiteral("FIOEdit"));
    const QString corrected = fieldValue(QStringLiteral("DFIOEdit"));
    const QString proposed = declineFullName(false);
    const int sex = DeclensionAdapter::sexFromLetter(fieldValue(QStringLiteral("SexBox")));
    const QList<DativeDictionary::Entry> entries =
        DativeDictionary::corrections(fio, proposed, corrected, static_cast<Sex>(sex));
    if (entries.isEmpty())
        return;
    DativeDictionary &office = DativeDictionary::office();
    QStringList words;
    for (const DativeDictionary::Entry &e : entries)
        words.append(QStringLiteral("%1 — %2").arg(e.nominative, e.dative));
    Prompter &p = prompter_ ? *prompter_ : *fallbackPrompter_;
    const QString question = QStringLiteral("Запомнить исправленный дательный падеж (%1)?\n\nТак он будет "
                                            "склоняться в новых карточках, при импорте и печати.")
                                 .arg(words.join(QStringLiteral(", ")));
    if (p.ask(question, windowTitle(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
        return;
    // Kept so that a failed save can be undone in memory; otherwise the dictionary would go on
    // using words that were not saved.
    const QList<DativeDictionary::Entry> before = office.entries();
    office.remember(entries);
    QString error;
    if (!office.save(&error)) {
        office.setEntries(before);
        p.message(error);
    }
    dativeTypedByHand_ = false;
}

// Marks the field and does not forbid the text: anything but a whole number, an empty text
// included, gets a pink background and a tooltip, and accept() does not test it.
void TStudentsForm::ZEGosEditChange()
{
    auto *edit = qobject_cast<QLineEdit *>(field(QStringLiteral("ZEGosEdit")));
    QPalette pal = edit->palette();
    if (isWholeNumber(edit->text())) {
        // The normal colour is taken from the dialog, because the field's own palette may still
        // hold the pink one.
        pal.setColor(QPalette::Base, palette().color(QPalette::Base));
        edit->setToolTip(QString());
    } else {
        pal.setColor(QPalette::Base, notANumberColour);
        edit->setToolTip(QStringLiteral("Введите в данное поле числовое значение"));
    }
    edit->setPalette(pal);
}

// Runs when the field loses the focus and again from accept(), because Ctrl+Enter takes the card
// while the cursor is still in the field.
void TStudentsForm::UzInYearExit()
{
    auto *edit = qobject_cast<QLineEdit *>(field(QStringLiteral("UzInYear")));
    if (edit->text().isEmpty())
        edit->setText(CardEditorRules::noEntryYear);
}

// ---------------------------------------------------------------- window

void TStudentsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The snapshot for isChanged(). It is taken as the window opens, so that what was loaded
    // before does not count as a change.
    shownState_ = currentState();
    AllTab->setCurrentIndex(0);
    AllTabChange();
    QWidget *fio = field(QStringLiteral("FIOEdit"));
    if (fio->isEnabled())
        fio->setFocus();
    // Comes last, so that a place asked for beforehand wins over the name field.
    if (!focusKey_.isEmpty())
        showPendingFocus();
}

// Only remembers the place; showEvent() goes there. listRow counts from 1 and is used when the key
// is that of a list's row count; a number outside the rows opens the list without choosing a row.
void TStudentsForm::focusOnNextShow(const QString &cardKey, int listRow)
{
    focusKey_ = cardKey;
    focusRow_ = listRow;
}

void TStudentsForm::showPendingFocus()
{
    const QString key = focusKey_;
    // Cleared before it is used, so the next opening starts at the name again unless another place
    // is asked for.
    focusKey_.clear();
    if (QWidget *control = frdoTab_->field(key)) {
        AllTab->setCurrentWidget(frdoTab_);
        AllTabChange();
        control->setFocus();
        return;
    }
    // No tab has to be opened: these fields are on the student tab, which showEvent() has just
    // switched to. A field that the mode hides or disables leaves the focus where it is.
    if (QWidget *control = CardKeys::studentField(key) ? field(key) : nullptr) {
        if (control->isVisible() && control->isEnabled())
            control->setFocus();
        return;
    }
    for (const CardKeys::CardList &list : CardKeys::cardLists()) {
        // A list is recognised by the key of its row count, in any letter case.
        if (key.compare(QLatin1String(list.countKey), Qt::CaseInsensitive) != 0)
            continue;
        CardGrid *g = grid(list.id);
        for (int i = 0; g && i < AllTab->count(); ++i) {
            if (!AllTab->isTabVisible(i) || !AllTab->widget(i)->isAncestorOf(g))
                continue;
            AllTab->setCurrentIndex(i);
            AllTabChange();
            // Rows count from 1 in the card and from 0 in the table widget, so row 3 of the card
            // is widget row 2.
            if (focusRow_ >= 1 && focusRow_ <= g->dataRows())
                g->setCurrentCell(focusRow_ - 1, 1);
            g->setFocus();
        }
    }
}

bool TStudentsForm::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && object == field(QStringLiteral("UzInYear")))
        UzInYearExit();
    // The event is passed on, so the field still does its own work on losing the focus.
    return QDialog::eventFilter(object, event);
}

// Locks or unlocks the controls inside AllTab and remembers how each one was. It has to follow
// SetEditorMode(), which lifts the lock. A second call with true keeps the first record, because
// by then the controls would look as if the mode had locked them.
void TStudentsForm::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    ReadOnlyNote->setVisible(readOnly);
    OkButton->setVisible(!readOnly);
    CancelButton->setText(readOnly ? QStringLiteral("Закрыть") : QStringLiteral("Отмена"));
    FromTemplateButton->setEnabled(!readOnly);
    for (QAction *a : std::as_const(rowActions_))
        a->setEnabled(!readOnly);
    // What a control was before the card became read-only is kept in a property, so
    // the next card that may be edited gets the control back as the mode set it.
    const char *kept = "gradixEditable";
    // Gives what the control should be now: false while locking, the recorded state while
    // unlocking. A combo box the mode had enabled is recorded as true, disabled, and later enabled
    // again; one the mode had disabled is recorded as false and stays disabled. Unlocking erases
    // the record, so the next lock looks at the control afresh.
    const auto keep = [&](QObject *o, bool editable) {
        if (readOnly && !o->property(kept).isValid())
            o->setProperty(kept, editable);
        const bool before = o->property(kept).toBool();
        if (!readOnly)
            o->setProperty(kept, QVariant());
        return readOnly ? false : before;
    };
    for (QLineEdit *e : AllTab->findChildren<QLineEdit *>()) {
        // The line edit inside a spin box or a combo box is left to its owner, which is dealt with
        // below.
        if (qobject_cast<QAbstractSpinBox *>(e->parentWidget()) || qobject_cast<QComboBox *>(e->parentWidget()))
            continue;
        e->setReadOnly(!keep(e, !e->isReadOnly()));
    }
    for (QPlainTextEdit *e : AllTab->findChildren<QPlainTextEdit *>())
        e->setReadOnly(!keep(e, !e->isReadOnly()));
    for (QAbstractSpinBox *e : AllTab->findChildren<QAbstractSpinBox *>())
        e->setReadOnly(!keep(e, !e->isReadOnly()));
    for (QComboBox *e : AllTab->findChildren<QComboBox *>())
        e->setEnabled(keep(e, e->isEnabled()));
    for (QAbstractButton *e : AllTab->findChildren<QAbstractButton *>())
        if (qobject_cast<QCheckBox *>(e) || qobject_cast<QRadioButton *>(e))
            e->setEnabled(keep(e, e->isEnabled()));
    for (QAbstractItemView *v : AllTab->findChildren<QAbstractItemView *>()) {
        if (qobject_cast<QComboBox *>(v->parentWidget()))
            continue;
        // Edit triggers are a set of flags and not a yes or no, so they are recorded as a number
        // in a property of their own. With none of them set, a table can still be scrolled and
        // selected, but the user's keys and clicks open no editor.
        const char *triggers = "gradixEditTriggers";
        if (readOnly) {
            if (!v->property(triggers).isValid())
                v->setProperty(triggers, int(v->editTriggers()));
            v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        } else if (v->property(triggers).isValid()) {
            v->setEditTriggers(QAbstractItemView::EditTriggers(v->property(triggers).toInt()));
            v->setProperty(triggers, QVariant());
        }
    }
}

// Open cells are committed first so that the checks see their text; the two mark grids are added
// by name because listGrids_ does not hold them. The checks stop at the first that fails, so the
// user meets one problem at a time with the form still open. What follows runs only for a card
// that is about to close.
void TStudentsForm::accept()
{
    // Ctrl+Enter gets here even when the OK button is hidden.
    if (readOnly_) {
        QDialog::reject(); // nothing of a read-only card is taken
        return;
    }
    for (CardGrid *g : listGrids_ + QList<CardGrid *>{MarkListGrid, InIspGrid})
        g->commitEditing();
    UzInYearExit();
    if (!datesAreReal() || !textsFitTheCodePage() || !sexIsSettled())
        return;
    // Asked after the checks, so that a refused OK does not bring up the question.
    offerToRememberDative();
    QDialog::accept();
}

// Uses the form in which the data would be saved, so an edit the rules do not keep is no change. A
// template's name is not among the fields and is added under a key of its own.
TSettings TStudentsForm::currentState() const
{
    TSettings state;
    EditorToCard(state);
    if (!rules_.isCard())
        state.SetValue(QStringLiteral("TemplNameEdit"), TemplNameEdit->text());
    return state;
}

bool TStudentsForm::isChanged() const
{
    return currentState() != shownState_;
}

// Esc and the window's close button lead here as well, as in any QDialog, so unsaved edits are
// asked about there too. Cells are committed first, or a value still being typed would not count
// as a change.
void TStudentsForm::reject()
{
    if (readOnly_) {
        QDialog::reject();
        return;
    }
    for (CardGrid *g : listGrids_ + QList<CardGrid *>{MarkListGrid, InIspGrid})
        g->commitEditing();
    if (isVisible() && isChanged()) {
        Prompter &p = prompter_ ? *prompter_ : *fallbackPrompter_;
        const QString question = rules_.isCard() ? QStringLiteral("Сохранить изменения карточки?")
                                                     : QStringLiteral("Сохранить изменения шаблона?");
        switch (p.ask(question, windowTitle(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                      QMessageBox::Yes)) {
        case QMessageBox::Yes:
            accept(); // stays open when a date or a character is refused
            return;
        case QMessageBox::No:
            break;
        default:
            return; // "Отмена": go on editing
        }
    }
    QDialog::reject();
}

// ---------------------------------------------------------------- checks before saving

QList<TStudentsForm::TextPlace> TStudentsForm::textPlaces() const
{
    // Lists the texts to check, each with a caption for the message, a function that writes a new
    // text back and the control to show. The functions hold plain pointers to the form's controls,
    // so the list is for use at once and not for keeping.
    QList<TextPlace> places;
    if (!rules_.isCard())
        places.append({QStringLiteral("Имя шаблона"), TemplNameEdit->text(),
                       [this](const QString &t) { TemplNameEdit->setText(t); }, TemplNameEdit});
    for (const StudentField &f : studentFields()) {
        const QString key = QLatin1String(f.key);
        const FieldWidgets w = fields_.value(key.toLower());
        // A template's disabled fields are passed over; in a card a disabled field is checked like
        // the others.
        if (!rules_.isCard() && !w.enabled)
            continue;
        if (auto *edit = qobject_cast<QLineEdit *>(w.control))
            places.append({FieldCaptions::caption(key), edit->text(), [edit](const QString &t) { edit->setText(t); }, edit});
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(w.control))
            places.append({FieldCaptions::caption(key), memo->toPlainText(),
                           [memo](const QString &t) { memo->setPlainText(t); }, memo});
    }
    auto gridPlaces = [&](CardGrid *g, const QString &tabCaption) {
        for (int r = 1; r <= g->dataRows(); ++r) {
            // Column 0 is passed over; in the mark grids it holds the number that fillMarkGrid()
            // writes. The lambda takes the row and column by value, since the loops have moved on
            // by the time it is called.
            for (int c = 1; c < g->columnCount(); ++c) {
                const QString header = g->horizontalHeaderItem(c) ? g->horizontalHeaderItem(c)->text() : QString();
                places.append({QStringLiteral("%1, строка %2, «%3»").arg(tabCaption).arg(r).arg(header),
                               g->cellText(r, c), [g, r, c](const QString &t) { g->setCellText(r, c, t); }, g});
            }
        }
    };
    for (CardGrid *g : listGrids_) {
        if (g->list() == ListId::Prim && rules_.notesAsMemo())
            continue; // the memo below holds the notes of this kind
        const int tabIndex = AllTab->indexOf(tab(tabNameOf(*g->list())));
        gridPlaces(g, AllTab->tabText(tabIndex));
    }
    if (rules_.notesAsMemo())
        places.append({AllTab->tabText(AllTab->indexOf(tab(QStringLiteral("DopSvTab")))), DopSvMemo->toPlainText(),
                       [this](const QString &t) { DopSvMemo->setPlainText(t); }, DopSvMemo});
    if (!rules_.isCard()) {
        gridPlaces(InIspGrid, QStringLiteral("Вступительные испытания"));
        gridPlaces(MarkListGrid, QStringLiteral("Оценки"));
    }
    return places;
}

// The control asks for the focus last, because AllTabChange() may just have given it to a grid.
// For a control outside the tabs, such as the template's name, the open tab stays as it is.
void TStudentsForm::showControl(QWidget *control)
{
    for (int i = 0; i < AllTab->count(); ++i)
        if (AllTab->widget(i)->isAncestorOf(control))
            AllTab->setCurrentIndex(i);
    AllTabChange();
    control->setFocus();
}

// Stops at the first impossible date, names it and goes to its field. An empty date passes, and so
// does one in a field the mode has disabled, where the user could not correct it.
bool TStudentsForm::datesAreReal()
{
    for (const StudentField &f : studentFields()) {
        if (f.form != FieldForm::Date)
            continue;
        const FieldWidgets w = fields_.value(QString::fromLatin1(f.key).toLower());
        auto *date = static_cast<CardDateEdit *>(w.control);
        if (date->state() != CardDateEdit::State::Invalid || !w.enabled)
            continue;
        Prompter &p = prompter_ ? *prompter_ : *fallbackPrompter_;
        p.message(QStringLiteral("В поле «%1» стоит невозможная дата «%2». Введите дату в виде дд.мм.гггг "
                                 "или оставьте поле пустым.")
                      .arg(FieldCaptions::caption(QLatin1String(f.key)), date->text().trimmed()));
        showControl(date);
        return false;
    }
    return true;
}

// Collects all the misfits before asking, so that one question covers them. "Yes" puts the
// proposed text in place of each, any other answer leaves them. In both cases the first place is
// shown and the result is false, so the user sees the outcome and the next OK checks everything
// again.
bool TStudentsForm::textsFitTheCodePage()
{
    QStringList found;
    QList<TextPlace> misfits;
    for (const TextPlace &place : textPlaces()) {
        if (UnencodableText::fits(place.text))
            continue;
        misfits << place;
        found << UnencodableText::describe(place.caption, place.text);
    }
    if (misfits.isEmpty())
        return true;
    const QString fio = fieldValue(QStringLiteral("FIOEdit"));
    const QString whose = !rules_.isCard()
        ? QStringLiteral("В шаблоне «%1»").arg(TemplNameEdit->text())
        : fio.isEmpty() ? QStringLiteral("В карточке") : QStringLiteral("В карточке выпускника «%1»").arg(fio);
    Prompter &p = prompter_ ? *prompter_ : *fallbackPrompter_;
    const auto answer = p.ask(UnencodableText::replaceQuestion(whose, found),
                              QString::fromUtf8(UnencodableText::replaceCaption), QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        for (const TextPlace &place : misfits)
            place.replace(UnencodableText::proposal(place.text));
    showControl(misfits.first().control);
    return false;
}

// An empty handler hides the button. The handler is stored because SetEditorMode() looks at it
// again when the mode changes.
void TStudentsForm::setTemplateFromCardHandler(std::function<void(const TSettings &)> handler)
{
    templateFromCard_ = std::move(handler);
    TemplateFromCardButton->setVisible(rules_.isCard() && templateFromCard_);
}

// Checks the characters but, unlike accept(), neither the dates nor the sex. The handler gets the
// whole card as EditorToCard() writes it, personal data included, so leaving that out of the
// template falls to the handler. The form stays open and its values are not reset.
void TStudentsForm::TemplateFromCardClick()
{
    if (!templateFromCard_)
        return;
    for (CardGrid *g : listGrids_)
        g->commitEditing();
    if (!textsFitTheCodePage())
        return;
    TSettings card;
    EditorToCard(card);
    templateFromCard_(card);
}
