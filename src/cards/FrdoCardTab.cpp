#include "cards/FrdoCardTab.h"

#include "journal/FrdoStore.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace FrdoStore;

namespace {

QString key(const char *k)
{
    return QString::fromLatin1(k);
}

QString caption(const QList<Field> &fields, const char *k)
{
    for (const Field &f : fields)
        if (key(f.key) == key(k))
            return QString::fromUtf8(f.caption) + u':';
    return {};
}

} // namespace

FrdoCardTab::FrdoCardTab(QWidget *parent) : QWidget(parent)
{
    auto *own = new QGroupBox(QStringLiteral("Выпускник"), this);
    auto *ownForm = new QFormLayout(own);
    auto *snils = lineEdit(snilsKey);
    snils->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 -]{0,14}")), snils));
    snils->setPlaceholderText(QStringLiteral("000-000-000 00"));
    snilsNote_ = new QLabel(this);
    snilsNote_->setObjectName(QStringLiteral("FrdoSnilsNote"));
    auto *snilsRow = new QHBoxLayout;
    snilsRow->addWidget(snils, 1);
    snilsRow->addWidget(snilsNote_, 1);
    ownForm->addRow(caption(graduateFields(), snilsKey), snilsRow);
    auto *oksm = lineEdit(oksmKey);
    oksm->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), oksm));
    ownForm->addRow(caption(graduateFields(), oksmKey), oksm);
    ownForm->addRow(caption(graduateFields(), studyFormKey), comboBox(studyFormKey, studyForms(), true));
    ownForm->addRow(caption(graduateFields(), financeKey), comboBox(financeKey, financeSources(), true));
    connect(snils, &QLineEdit::textChanged, this, &FrdoCardTab::checkSnils);

    auto *duplicate = new QGroupBox(QStringLiteral("Для дубликата: сведения об оригинале"), this);
    auto *dupForm = new QFormLayout(duplicate);
    dupForm->addRow(caption(graduateFields(), duplicateReasonKey), comboBox(duplicateReasonKey, duplicateReasons(), false));
    for (const char *k : {origNameKey, origSeriesKey, origNumberKey, origRegNumKey, origDateKey})
        dupForm->addRow(caption(graduateFields(), k), lineEdit(k));
    static_cast<QLineEdit *>(field(key(origDateKey)))->setPlaceholderText(QStringLiteral("дд.мм.гггг"));
    auto *nameNote = new QLabel(QStringLiteral("ФИО в оригинале, если оно было другим:"), duplicate);
    dupForm->addRow(nameNote);
    for (const char *k : {origSurnameKey, origFirstNameKey, origPatronymicKey})
        dupForm->addRow(caption(graduateFields(), k), lineEdit(k));

    auto *defaults = new QGroupBox(QStringLiteral("По умолчанию для всего журнала"), this);
    defaults->setObjectName(QStringLiteral("FrdoDefaultsBox"));
    auto *defForm = new QFormLayout(defaults);
    auto *defOksm = lineEdit(defOksmKey);
    defOksm->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), defOksm));
    defForm->addRow(caption(defaultFields(), defOksmKey), defOksm);
    defForm->addRow(caption(defaultFields(), defStudyFormKey), comboBox(defStudyFormKey, studyForms(), true));
    defForm->addRow(caption(defaultFields(), defFinanceKey), comboBox(defFinanceKey, financeSources(), true));
    defForm->addRow(caption(defaultFields(), defDocNameKey), lineEdit(defDocNameKey));
    defForm->addRow(caption(defaultFields(), defLevelKey), lineEdit(defLevelKey));
    auto *defNote = new QLabel(QStringLiteral("Пустое поле выпускника берёт значение журнала. Значения журнала "
                                              "сохраняются вместе с карточкой и действуют для всех выпускников."),
                               defaults);
    defNote->setWordWrap(true);
    defNote->setEnabled(false);
    defForm->addRow(defNote);
    for (const char *k : {defOksmKey, defStudyFormKey, defFinanceKey}) {
        if (auto *edit = qobject_cast<QLineEdit *>(field(key(k))))
            connect(edit, &QLineEdit::textChanged, this, &FrdoCardTab::showDefaults);
        else if (auto *box = qobject_cast<QComboBox *>(field(key(k))))
            connect(box, &QComboBox::currentTextChanged, this, &FrdoCardTab::showDefaults);
    }

    auto *left = new QVBoxLayout;
    left->addWidget(own);
    left->addWidget(defaults);
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(duplicate);
    right->addStretch(1);
    auto *columns = new QHBoxLayout(this);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    for (const Field &f : defaultFields())
        setValue(key(f.key), initialValue(key(f.key)));
    showDefaults();
}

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
    if (editable)
        box->addItem(QString());
    box->addItems(items);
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

void FrdoCardTab::store(TSettings &card) const
{
    for (const auto &fields : {graduateFields(), defaultFields()})
        for (const Field &f : fields)
            card.SetValue(key(f.key), value(key(f.key)));
}

void FrdoCardTab::showDefaults()
{
    for (const Field &f : graduateFields()) {
        const QString def = defaultKeyFor(key(f.key));
        if (def.isEmpty())
            continue;
        const QString text = value(def).isEmpty() ? QString() : QStringLiteral("как в журнале: ") + value(def);
        if (auto *edit = qobject_cast<QLineEdit *>(field(key(f.key))))
            edit->setPlaceholderText(text);
        else if (auto *box = qobject_cast<QComboBox *>(field(key(f.key))))
            box->lineEdit()->setPlaceholderText(text);
    }
}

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
