/*
 * Builds the register tab from the field lists of FrdoStore and keeps its controls in one hash by
 * card key, through which load(), store() and value() reach them. The journal's default controls
 * feed the placeholders of the graduate's fields: a change in one of them runs showDefaults().
 * Order matters in the constructor, since a control has to be created before digits(), field() or
 * a connection can use it.
 */
#include "cards/FrdoCardTab.h"

#include "journal/FrdoStore.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace FrdoStore;

namespace {

QString key(const char *k)
{
    return QString::fromLatin1(k);
}

// Keys are compared as strings, not as pointers. A key that is not in `fields` gives an empty
// caption without a colon.
QString caption(const QList<Field> &fields, const char *k)
{
    for (const Field &f : fields)
        if (key(f.key) == key(k))
            return QString::fromUtf8(f.caption) + u':';
    return {};
}

} // namespace

namespace {

// The register's lists the tab offers; the other fields are typed.
QStringList choicesFor(const QString &k)
{
    // A graduate's field and its journal default share one list, so both offer the same choices.
    // An empty result makes addField() create a line edit instead of a combo box.
    if (k == key(studyFormKey) || k == key(defStudyFormKey))
        return studyForms();
    if (k == key(financeKey) || k == key(defFinanceKey))
        return financeSources();
    if (k == key(educationFormKey) || k == key(defEducationFormKey))
        return educationForms();
    if (k == key(levelKey) || k == key(defLevelKey))
        return levels();
    if (k == key(contractKey) || k == key(defContractKey))
        return yesNo();
    if (k == key(defDocKindKey))
        return documentKinds();
    return {};
}

// The order here is the order of the rows in the contract group.
const char *const contractKeys[] = {contractKey, contractNumberKey, contractDateKey, contractOrgKey, contractOgrnKey,
                                    contractKppKey, employerKey, employerOgrnKey, employerKppKey, employerRegionKey};

} // namespace

FrdoCardTab::FrdoCardTab(QWidget *parent) : QWidget(parent)
{
    // The page has no parent yet; the scroll area takes ownership of it in setWidget() below.
    auto *page = new QWidget;
    // Combo boxes made here are editable, so a value outside the register's list can still be
    // typed or loaded.
    auto addField = [&](QFormLayout *form, const QList<Field> &fields, const char *k) {
        const QStringList items = choicesFor(key(k));
        QWidget *w = items.isEmpty() ? static_cast<QWidget *>(lineEdit(k)) : comboBox(k, items, true);
        form->addRow(caption(fields, k), w);
        return w;
    };
    // The key must already have a control, and that control must be a line edit, because the cast
    // is unchecked. `count` is an upper limit: shorter and empty input passes. The validator
    // restricts typing, not text set by setValue().
    auto digits = [&](const char *k, int count) {
        auto *edit = static_cast<QLineEdit *>(field(key(k)));
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(count)), edit));
    };

    auto *own = new QGroupBox(QStringLiteral("Выпускник"), page);
    auto *ownForm = new QFormLayout(own);
    auto *snils = lineEdit(snilsKey);
    // This filters characters and length only: "000-000-000 00" is 14 characters long. The check
    // number is judged by checkSnils().
    snils->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 -]{0,14}")), snils));
    snils->setPlaceholderText(QStringLiteral("000-000-000 00"));
    snilsNote_ = new QLabel(this);
    snilsNote_->setObjectName(QStringLiteral("FrdoSnilsNote"));
    auto *snilsRow = new QHBoxLayout;
    snilsRow->addWidget(snils, 1);
    snilsRow->addWidget(snilsNote_, 1);
    ownForm->addRow(caption(graduateFields(), snilsKey), snilsRow);
    addField(ownForm, graduateFields(), oksmKey);
    digits(oksmKey, 3);
    for (const char *k : {studyFormKey, educationFormKey, financeKey, levelKey, programmeKey})
        addField(ownForm, graduateFields(), k);
    // textChanged also fires when load() or clearGraduate() changes the text, so the note follows
    // those as well as typing.
    connect(snils, &QLineEdit::textChanged, this, &FrdoCardTab::checkSnils);

    auto *contract = new QGroupBox(QStringLiteral("Договор о целевом обучении"), page);
    auto *contractForm = new QFormLayout(contract);
    for (const char *k : contractKeys)
        addField(contractForm, graduateFields(), k);
    static_cast<QLineEdit *>(field(key(contractDateKey)))->setPlaceholderText(QStringLiteral("дд.мм.гггг"));
    for (const char *k : {contractOgrnKey, employerOgrnKey})
        digits(k, 15);
    for (const char *k : {contractKppKey, employerKppKey})
        digits(k, 9);

    auto *duplicate = new QGroupBox(QStringLiteral("Для дубликата: сведения об оригинале"), page);
    auto *dupForm = new QFormLayout(duplicate);
    // Not editable, so the reason is one of the listed ones.
    dupForm->addRow(caption(graduateFields(), duplicateReasonKey), comboBox(duplicateReasonKey, duplicateReasons(), false));
    for (const char *k : {origNameKey, origSeriesKey, origNumberKey, origRegNumKey, origDateKey})
        dupForm->addRow(caption(graduateFields(), k), lineEdit(k));
    static_cast<QLineEdit *>(field(key(origDateKey)))->setPlaceholderText(QStringLiteral("дд.мм.гггг"));
    auto *nameNote = new QLabel(QStringLiteral("ФИО в оригинале, если оно было другим:"), duplicate);
    dupForm->addRow(nameNote);
    for (const char *k : {origSurnameKey, origFirstNameKey, origPatronymicKey})
        dupForm->addRow(caption(graduateFields(), k), lineEdit(k));

    auto *defaults = new QGroupBox(QStringLiteral("По умолчанию для всего журнала"), page);
    defaults->setObjectName(QStringLiteral("FrdoDefaultsBox"));
    auto *defForm = new QFormLayout(defaults);
    // This group is filled from the whole list of defaults, while the graduate's groups above name
    // their keys one by one. A new default appears here by itself; a new graduate field has to be
    // added to a group.
    for (const Field &f : defaultFields())
        addField(defForm, defaultFields(), f.key);
    digits(defOksmKey, 3);
    for (const char *k : {defContractOgrnKey, defEmployerOgrnKey})
        digits(k, 15);
    for (const char *k : {defContractKppKey, defEmployerKppKey})
        digits(k, 9);
    auto *defNote = new QLabel(QStringLiteral("Пустое поле выпускника берёт значение журнала. Значения журнала "
                                              "сохраняются вместе с карточкой и действуют для всех выпускников."),
                               defaults);
    defNote->setWordWrap(true);
    defNote->setEnabled(false);
    defForm->addRow(defNote);
    // The controls are of two kinds, hence the casts. For an editable box currentTextChanged also
    // reports typed text, so placeholders follow each keystroke.
    for (const Field &f : defaultFields()) {
        if (auto *edit = qobject_cast<QLineEdit *>(field(key(f.key))))
            connect(edit, &QLineEdit::textChanged, this, &FrdoCardTab::showDefaults);
        else if (auto *box = qobject_cast<QComboBox *>(field(key(f.key))))
            connect(box, &QComboBox::currentTextChanged, this, &FrdoCardTab::showDefaults);
    }

    auto *left = new QVBoxLayout;
    left->addWidget(own);
    left->addWidget(contract);
    left->addWidget(duplicate);
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(defaults);
    right->addStretch(1);
    auto *columns = new QHBoxLayout(page);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    // The register asks for more than a screen holds.
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    // The connections already exist, so a value that changes a control refreshes the placeholders
    // at once. The final showDefaults() covers the case where no control changed and no signal
    // came.
    for (const Field &f : defaultFields())
        setValue(key(f.key), initialValue(key(f.key)));
    showDefaults();
}

// Creates the control and registers it under its key. Without the entry in fields_, value() would
// return empty text and setValue() would do nothing for it.
QLineEdit *FrdoCardTab::lineEdit(const char *k)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(key(k));
    fields_.insert(key(k), edit);
    return edit;
}

QComboBox *FrdoCardTab::comboBox(const char *k, const QStringList &items, bool editable)
{
    auto *box = new QComboBox(this);
    box->setObjectName(key(k));
    box->setEditable(editable);
    // The empty first item becomes the current one, so an editable box starts out empty, which
    // stands for "take the journal's value" in a graduate's field.
    if (editable)
        box->addItem(QString());
    box->addItems(items);
    // Otherwise pressing Enter on typed text would add it to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    fields_.insert(key(k), box);
    return box;
}

QString FrdoCardTab::value(const QString &k) const
{
    QWidget *w = fields_.value(k);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text().trimmed();
    if (auto *box = qobject_cast<QComboBox *>(w))
        return box->currentText().trimmed();
    return {};
}

// A listed text is selected by its index. A text outside the list can be held only by an editable
// box, as typed text.
void FrdoCardTab::setValue(const QString &k, const QString &value)
{
    QWidget *w = fields_.value(k);
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        edit->setText(value);
    } else if (auto *box = qobject_cast<QComboBox *>(w)) {
        const int i = box->findText(value);
        if (i >= 0)
            box->setCurrentIndex(i);
        else if (box->isEditable())
            box->setEditText(value);
    }
}

void FrdoCardTab::load(const TSettings &card)
{
    // A key that is present with an empty value clears its field, while an absent key leaves what
    // was there. When moving to another graduate, call clearGraduate() first, or the previous
    // values remain for absent keys.
    for (const auto &fields : {graduateFields(), defaultFields()})
        for (const Field &f : fields)
            if (card.contains(key(f.key)))
                setValue(key(f.key), card.GetValue(key(f.key)));
}

void FrdoCardTab::clearGraduate()
{
    for (const Field &f : graduateFields())
        setValue(key(f.key), QString());
}

// Empty fields are written too, so a cleared field replaces the old value in the card. Values are
// written as value() returns them, without surrounding spaces.
void FrdoCardTab::store(TSettings &card) const
{
    for (const auto &fields : {graduateFields(), defaultFields()})
        for (const Field &f : fields)
            card.SetValue(key(f.key), value(key(f.key)));
}

void FrdoCardTab::showDefaults()
{
    // Fields without a journal default are skipped and keep their own placeholder, such as the
    // date format. For the others, a journal value of 643 is shown as "как в журнале: 643", and an
    // empty one removes the hint.
    for (const Field &f : graduateFields()) {
        const QString def = defaultKeyFor(key(f.key));
        if (def.isEmpty())
            continue;
        QString shown = value(def);
        // The programme alone has a hint without a journal value: the name of the speciality.
        if (shown.isEmpty() && key(f.key) == key(programmeKey))
            shown = QStringLiteral("название специальности");
        const QString text = shown.isEmpty() ? QString() : QStringLiteral("как в журнале: ") + shown;
        // lineEdit() of a combo box is null unless the box is editable, so a field with a journal
        // default must be made editable, as addField() does.
        if (auto *edit = qobject_cast<QLineEdit *>(field(key(f.key))))
            edit->setPlaceholderText(text);
        else if (auto *box = qobject_cast<QComboBox *>(field(key(f.key))))
            box->lineEdit()->setPlaceholderText(text);
    }
}

// Runs on each change, so a number still being typed shows as wrong until its last digit. An empty
// field is no error and clears the note.
void FrdoCardTab::checkSnils()
{
    const QString text = value(key(snilsKey));
    if (text.isEmpty())
        snilsNote_->clear();
    else if (isValidSnils(text))
        snilsNote_->setText(QStringLiteral("верный"));
    else
        snilsNote_->setText(QStringLiteral("неверный: нужно 11 цифр с контрольным числом"));
}
