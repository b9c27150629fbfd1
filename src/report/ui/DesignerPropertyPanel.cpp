/*
 * Shows the properties of the selected objects and passes the user's changes to the LayoutEditor.
 * setSelection() stores the objects and refresh() fills the widgets from them, taking the first
 * object, or the first memo, where several are selected. The widgets' signals lead back to the
 * editor, so the panel itself does not write to the model. Filling a widget fires the same signals
 * as a user's edit; m_updating is set for the length of refresh(), and the handlers do nothing
 * while it is on.
 */
#include "report/ui/DesignerPropertyPanel.h"

#include "report/ReportBand.h"
#include "report/ReportBarcode.h"
#include "report/ReportMemo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Makes a spin box for the geometry fields. It rounds to 0.1 mm, so a model value of 12.34 shows
// as 12.3; the rounded value does not reach the model by itself, since refresh() sets it under
// m_updating. The box has no parent until a layout takes it in.
static QDoubleSpinBox *millimetreBox()
{
    auto *box = new QDoubleSpinBox;
    box->setRange(-2000, 2000);
    box->setDecimals(1);
    box->setSingleStep(0.1);
    box->setSuffix(QStringLiteral(" мм"));
    box->setKeyboardTracking(false);    // one change per finished entry, not per keystroke
    return box;
}

// Makes a checkable button whose letter is drawn in the style it switches on. The QFont setter
// passed in, such as QFont::setBold, is applied to the button's own font.
static QToolButton *styleButton(const QString &text, const QString &tip, void (QFont::*set)(bool))
{
    auto *b = new QToolButton;
    b->setText(text);
    b->setToolTip(tip);
    b->setCheckable(true);
    QFont f = b->font();
    (f.*set)(true);
    b->setFont(f);
    return b;
}

// Creates the widgets first and connects them afterwards, so that filling the combo boxes and
// setting ranges does not run handlers while other widgets do not exist yet.
DesignerPropertyPanel::DesignerPropertyPanel(LayoutEditor &editor, QWidget *parent)
    : QWidget(parent), m_editor(editor)
{
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("PanelTitle"));
    m_title->setWordWrap(true);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_name = new QLineEdit;

    m_geometryGroup = new QGroupBox(tr("Положение и размер"));
    m_x = millimetreBox();
    m_y = millimetreBox();
    m_width = millimetreBox();
    m_height = millimetreBox();
    auto *geometry = new QFormLayout(m_geometryGroup);
    geometry->addRow(tr("X:"), m_x);
    geometry->addRow(tr("Y:"), m_y);
    geometry->addRow(tr("Ширина:"), m_width);
    geometry->addRow(tr("Высота:"), m_height);

    m_memoGroup = new QGroupBox(tr("Текст"));
    m_text = new QPlainTextEdit;
    // Tab moves on to the next widget instead of being typed into the text.
    m_text->setTabChangesFocus(true);
    m_text->setMinimumHeight(70);
    m_font = new QFontComboBox;
    m_size = new QDoubleSpinBox;
    m_size->setRange(1, 200);
    m_size->setDecimals(1);
    m_size->setSingleStep(0.5);
    m_size->setSuffix(tr(" пт"));
    m_size->setKeyboardTracking(false);
    m_bold = styleButton(tr("Ж"), tr("Полужирный"), &QFont::setBold);
    m_italic = styleButton(tr("К"), tr("Курсив"), &QFont::setItalic);
    m_underline = styleButton(tr("Ч"), tr("Подчёркнутый"), &QFont::setUnderline);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_size, 1);
    sizeRow->addWidget(m_bold);
    sizeRow->addWidget(m_italic);
    sizeRow->addWidget(m_underline);
    m_hAlign = new QComboBox;
    // The order must follow the values of ReportMemo::HAlign: the row index is cast to the enum on
    // editing, and the enum to the index in refresh().
    m_hAlign->addItems({tr("По левому краю"), tr("По центру"), tr("По правому краю")});
    m_vAlign = new QComboBox;
    // Bound in the same way to the values of ReportMemo::VAlign.
    m_vAlign->addItems({tr("Сверху"), tr("По центру"), tr("Снизу")});
    m_wrap = new QCheckBox(tr("Переносить по словам"));
    m_autoWidth = new QCheckBox(tr("Автоматическая ширина"));
    m_hideZeros = new QCheckBox(tr("Не печатать нули"));
    // Two by two, so the panel stays narrow.
    auto *frameRow = new QGridLayout;
    for (auto [side, caption] : {std::pair{ReportMemo::FrameLeft, tr("слева")}, std::pair{ReportMemo::FrameTop, tr("сверху")},
                                 std::pair{ReportMemo::FrameRight, tr("справа")}, std::pair{ReportMemo::FrameBottom, tr("снизу")}}) {
        auto *box = new QCheckBox(caption);
        // The number of boxes added so far gives the cell: 0 and 1 go to the first row, 2 and 3 to
        // the second.
        frameRow->addWidget(box, int(m_frame.size()) / 2, int(m_frame.size()) % 2);
        m_frame.append({side, box});
    }
    auto *memo = new QFormLayout(m_memoGroup);
    memo->addRow(m_text);
    memo->addRow(tr("Шрифт:"), m_font);
    memo->addRow(tr("Размер:"), sizeRow);
    memo->addRow(tr("По горизонтали:"), m_hAlign);
    memo->addRow(tr("По вертикали:"), m_vAlign);
    memo->addRow(m_wrap);
    memo->addRow(m_autoWidth);
    memo->addRow(m_hideZeros);
    memo->addRow(tr("Рамка:"), frameRow);

    m_barcodeGroup = new QGroupBox(tr("QR-код"));
    m_barcodeText = new QPlainTextEdit;
    m_barcodeText->setTabChangesFocus(true);
    m_barcodeText->setMinimumHeight(70);
    m_barcodeText->setToolTip(tr("Текст кода; выражения в квадратных скобках, как в тексте"));
    m_barcodeLevel = new QComboBox;
    // The level is stored as the item's data and looked up by it, so here the order of the rows is
    // free, unlike in the alignment lists.
    m_barcodeLevel->addItem(tr("L — 7 %"), int(QrCode::Level::L));
    m_barcodeLevel->addItem(tr("M — 15 %"), int(QrCode::Level::M));
    m_barcodeLevel->addItem(tr("Q — 25 %"), int(QrCode::Level::Q));
    m_barcodeLevel->addItem(tr("H — 30 %"), int(QrCode::Level::H));
    auto *barcode = new QFormLayout(m_barcodeGroup);
    barcode->addRow(m_barcodeText);
    barcode->addRow(tr("Коррекция ошибок:"), m_barcodeLevel);

    m_bandGroup = new QGroupBox(tr("Бэнд"));
    m_bandType = new QLabel;
    m_dataSet = new QLineEdit;
    m_stretch = new QCheckBox(tr("Растягивать по содержимому"));
    m_repeat = new QCheckBox(tr("Повторять над строками в следующем столбце и на следующем листе"));
    auto *band = new QFormLayout(m_bandGroup);
    band->addRow(tr("Тип:"), m_bandType);
    band->addRow(tr("Набор данных:"), m_dataSet);
    band->addRow(m_stretch);
    band->addRow(m_repeat);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    auto *nameRow = new QFormLayout;
    nameRow->addRow(tr("Имя:"), m_name);
    m_visible = new QCheckBox(tr("Видимый"));
    nameRow->addRow(m_visible);
    layout->addLayout(nameRow);
    layout->addWidget(m_geometryGroup);
    layout->addWidget(m_memoGroup);
    layout->addWidget(m_barcodeGroup);
    layout->addWidget(m_bandGroup);
    layout->addStretch(1);

    // Runs when the entry is finished, so half-typed names are not tried.
    connect(m_name, &QLineEdit::editingFinished, this, &DesignerPropertyPanel::nameEdited);
    const std::pair<QDoubleSpinBox *, LayoutEditor::Field> boxes[] = {
        {m_x, LayoutEditor::Field::X}, {m_y, LayoutEditor::Field::Y},
        {m_width, LayoutEditor::Field::Width}, {m_height, LayoutEditor::Field::Height}};
    for (auto [box, field] : boxes) {
        // The init-capture copies the field into the lambda; a structured binding cannot be
        // captured by name in C++17.
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, field = field](double v) { geometryEdited(field, v); });
    }
    // Fires on each change of the text, hence the typing flag passed to the editor. The text is
    // captured by value, so the edit carries its own copy and does not depend on the widget later.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_text->toPlainText();
        editMemos(tr("Текст"), [text](MemoStyle &s) { s.text = text; }, true);
    });
    connect(m_font, &QFontComboBox::currentFontChanged, this, [this](const QFont &f) {
        const QString family = f.family();
        // Each of these edits sets a single member of the style. With several memos selected,
        // their other properties keep their different values.
        editMemos(tr("Шрифт"), [family](MemoStyle &s) { s.font.family = family; });
    });
    connect(m_size, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        editMemos(tr("Размер шрифта"), [v](MemoStyle &s) { s.font.pointSize = v; });
    });
    connect(m_bold, &QToolButton::toggled, this, [this](bool on) {
        editMemos(tr("Полужирный"), [on](MemoStyle &s) { s.font.bold = on; });
    });
    connect(m_italic, &QToolButton::toggled, this, [this](bool on) {
        editMemos(tr("Курсив"), [on](MemoStyle &s) { s.font.italic = on; });
    });
    connect(m_underline, &QToolButton::toggled, this, [this](bool on) {
        editMemos(tr("Подчёркивание"), [on](MemoStyle &s) { s.font.underline = on; });
    });
    connect(m_hAlign, &QComboBox::currentIndexChanged, this, [this](int i) {
        editMemos(tr("Выравнивание"), [i](MemoStyle &s) { s.hAlign = ReportMemo::HAlign(i); });
    });
    connect(m_vAlign, &QComboBox::currentIndexChanged, this, [this](int i) {
        editMemos(tr("Выравнивание"), [i](MemoStyle &s) { s.vAlign = ReportMemo::VAlign(i); });
    });
    connect(m_wrap, &QCheckBox::toggled, this, [this](bool on) {
        editMemos(tr("Перенос по словам"), [on](MemoStyle &s) { s.wordWrap = on; });
    });
    connect(m_autoWidth, &QCheckBox::toggled, this, [this](bool on) {
        editMemos(tr("Автоматическая ширина"), [on](MemoStyle &s) { s.autoWidth = on; });
    });
    connect(m_hideZeros, &QCheckBox::toggled, this, [this](bool on) {
        editMemos(tr("Не печатать нули"), [on](MemoStyle &s) { s.hideZeros = on; });
    });
    for (auto [side, box] : std::as_const(m_frame)) {
        connect(box, &QCheckBox::toggled, this, [this, side = side](bool on) {
            // Only the bit of this side is changed: with left and top set, unchecking top leaves
            // left, and the other sides of each memo stay as they were.
            editMemos(tr("Рамка"), [side, on](MemoStyle &s) { s.frame = on ? (s.frame | side) : (s.frame & ~side); });
        });
    }
    // Applies to the whole selection, whatever the kinds of its objects, although the box shows
    // the state of the first one.
    connect(m_visible, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_updating)
            m_editor.setVisible(m_selection, on);
    });
    connect(m_barcodeText, &QPlainTextEdit::textChanged, this, [this] { barcodeEdited(true); });
    connect(m_barcodeLevel, &QComboBox::currentIndexChanged, this, [this] { barcodeEdited(false); });
    connect(m_dataSet, &QLineEdit::editingFinished, this, &DesignerPropertyPanel::bandEdited);
    connect(m_stretch, &QCheckBox::toggled, this, &DesignerPropertyPanel::bandEdited);
    // Sent by its own call, apart from the data set and stretch flag that bandEdited() passes
    // together.
    connect(m_repeat, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_updating && m_selection.size() == 1 && m_selection.front()->kind() == ReportObject::Kind::Band)
            m_editor.setHeaderRepeats(static_cast<ReportBand *>(m_selection.front()), on);
    });

    // Starts with nothing selected, which hides the memo, QR code and band groups and disables the
    // rest.
    setSelection({});
}

// Finds the spin box that edits a field; null for a value outside the enum.
QDoubleSpinBox *DesignerPropertyPanel::geometryBox(LayoutEditor::Field field) const
{
    switch (field) {
    case LayoutEditor::Field::X: return m_x;
    case LayoutEditor::Field::Y: return m_y;
    case LayoutEditor::Field::Width: return m_width;
    case LayoutEditor::Field::Height: return m_height;
    }
    return nullptr;
}

// Finds the check box for one side of the frame. Null if no single side matches, for instance for
// a combination of sides.
QCheckBox *DesignerPropertyPanel::frameBox(ReportMemo::FrameSide side) const
{
    for (auto [s, box] : m_frame) {
        if (s == side)
            return box;
    }
    return nullptr;
}

// Picks the memos out of a mixed selection and keeps their order, so the first one found is the
// one whose values refresh() shows.
QList<ReportMemo *> DesignerPropertyPanel::memos() const
{
    QList<ReportMemo *> out;
    for (ReportObject *o : m_selection) {
        if (o->kind() == ReportObject::Kind::Memo)
            out.append(static_cast<ReportMemo *>(o));
    }
    return out;
}

// The common way for memo edits to reach the editor. In a mixed selection only the memos are
// changed, and changes made by refresh() stop at the guard.
void DesignerPropertyPanel::editMemos(const QString &what, const std::function<void(MemoStyle &)> &edit, bool typing)
{
    if (m_updating)
        return;
    m_editor.changeMemos(memos(), what, edit, typing);
}

// Passes one field for the whole selection. The value in the box comes from the first object, but
// the edit is meant for all of them.
void DesignerPropertyPanel::geometryEdited(LayoutEditor::Field field, double mm)
{
    if (m_updating)
        return;
    m_editor.setField(m_selection, field, mm);
}

void DesignerPropertyPanel::nameEdited()
{
    if (m_updating || m_selection.size() != 1)
        return;
    // When the editor refuses the name, the user gets a notice and the field goes back to the name
    // the object still has, so the panel does not show a name the layout lacks.
    if (!m_editor.rename(m_selection.front(), m_name->text())) {
        emit notice(tr("Имя «%1» уже занято или пусто").arg(m_name->text().trimmed()));
        const QSignalBlocker block(m_name);
        m_name->setText(m_selection.front()->name());
    }
}

// Serves both the data set's name and the stretch box. It sends the two values together, whichever
// was edited, and so relies on refresh() having loaded the other one from the same band.
void DesignerPropertyPanel::bandEdited()
{
    if (m_updating || m_selection.size() != 1 || m_selection.front()->kind() != ReportObject::Kind::Band)
        return;
    m_editor.setBandData(static_cast<ReportBand *>(m_selection.front()), m_dataSet->text().trimmed(),
                         m_stretch->isChecked());
}

// Sends text and level together, like bandEdited(). The flag tells the editor whether the change
// came from typing or from choosing a level.
void DesignerPropertyPanel::barcodeEdited(bool typing)
{
    if (m_updating || m_selection.size() != 1 || m_selection.front()->kind() != ReportObject::Kind::Barcode)
        return;
    m_editor.setBarcode(static_cast<ReportBarcode *>(m_selection.front()), m_barcodeText->toPlainText(),
                        QrCode::Level(m_barcodeLevel->currentData().toInt()), typing);
}

// Keeps plain pointers, which later edits and refreshes dereference. The selection must therefore
// be replaced before one of its objects is deleted.
void DesignerPropertyPanel::setSelection(const QList<ReportObject *> &objects)
{
    m_selection = objects;
    refresh();
}

namespace {
// What the user calls an object: the designer speaks the user's language, not the file's.
QString kindCaption(const ReportObject &object)
{
    switch (object.kind()) {
    case ReportObject::Kind::Page: return QObject::tr("Страница");
    case ReportObject::Kind::Band: return QObject::tr("Бэнд");
    case ReportObject::Kind::Memo: return QObject::tr("Надпись");
    case ReportObject::Kind::Line: return QObject::tr("Линия");
    case ReportObject::Kind::Picture: return QObject::tr("Рисунок");
    case ReportObject::Kind::Barcode: return QObject::tr("QR-код");
    }
    // Reached only for a kind without a case above.
    return object.className();
}
} // namespace

// Reloads the widgets from the model without changing the selection. It has to run after a change
// made elsewhere, as the panel does not watch the objects itself.
void DesignerPropertyPanel::refresh()
{
    // Stays on until the last line. A return in between would leave it set, and the panel would
    // ignore the user's edits from then on.
    m_updating = true;
    const QList<ReportMemo *> memoList = memos();
    // Null for an empty selection; the code below tests it, or the single flag that implies it,
    // before using the object.
    ReportObject *first = m_selection.isEmpty() ? nullptr : m_selection.front();
    const bool single = m_selection.size() == 1;

    if (!first)
        m_title->setText(tr("Ничего не выделено"));
    else if (single)
        m_title->setText(first->kind() == ReportObject::Kind::Band
                             ? LayoutEditor::bandCaption(static_cast<ReportBand *>(first)->type())
                             : tr("Объект: %1").arg(kindCaption(*first)));
    else
        m_title->setText(tr("Выделено объектов: %1").arg(m_selection.size()));

    m_name->setEnabled(single);
    // A name belongs to one object, so with several selected the field is empty and disabled.
    m_name->setText(single ? first->name() : QString());
    m_visible->setEnabled(first != nullptr);
    m_visible->setChecked(first && first->isVisible());

    m_geometryGroup->setEnabled(first != nullptr);
    // With nothing selected the boxes keep their last numbers, greyed out together with their
    // group.
    if (first) {
        const QRectF mm = LayoutEditor::rectMm(*first);
        m_x->setValue(mm.x());
        m_y->setValue(mm.y());
        m_width->setValue(mm.width());
        m_height->setValue(mm.height());
        // A band stands where the page puts it; only its height is its own.
        const bool band = first->kind() == ReportObject::Kind::Band;
        m_x->setEnabled(!band);
        m_y->setEnabled(!band);
        m_width->setEnabled(!band);
    }

    // Shown as soon as the selection holds a memo, even among other objects. The QR code and band
    // groups below need exactly one object of their kind.
    m_memoGroup->setVisible(!memoList.isEmpty());
    if (!memoList.isEmpty()) {
        const ReportMemo *m = memoList.front();
        // Style can be set for many memos at once, but text only for one: typing with several
        // selected would give them all the same text.
        m_text->setEnabled(memoList.size() == 1);
        // setPlainText() moves the cursor to the start and clears the undo history. If a refresh
        // follows a keystroke, the text already matches, and the comparison lets the user go on
        // typing where they were.
        if (m_text->toPlainText() != m->text)
            m_text->setPlainText(memoList.size() == 1 ? m->text : QString());
        m_font->setCurrentFont(QFont(m->font.family));
        m_font->setEditText(m->font.family);   // the layout's name, even where a substitute is installed
        m_size->setValue(m->font.pointSize);
        m_bold->setChecked(m->font.bold);
        m_italic->setChecked(m->font.italic);
        m_underline->setChecked(m->font.underline);
        m_hAlign->setCurrentIndex(int(m->hAlign));
        m_vAlign->setCurrentIndex(int(m->vAlign));
        m_wrap->setChecked(m->wordWrap);
        m_autoWidth->setChecked(m->autoWidth);
        m_hideZeros->setChecked(m->hideZeros);
        // The mask test gives a non-zero value when this side's bit is set, which checks the box.
        for (auto [side, box] : std::as_const(m_frame))
            box->setChecked(m->frame & side);
    }

    const bool barcodeSelected = single && first->kind() == ReportObject::Kind::Barcode;
    m_barcodeGroup->setVisible(barcodeSelected);
    if (barcodeSelected) {
        const auto *b = static_cast<const ReportBarcode *>(first);
        // Compared first for the same reason as the memo's text: to keep the cursor in place while
        // typing.
        if (m_barcodeText->toPlainText() != b->text)
            m_barcodeText->setPlainText(b->text);
        m_barcodeLevel->setCurrentIndex(m_barcodeLevel->findData(int(b->level)));
    }

    const bool bandSelected = single && first->kind() == ReportObject::Kind::Band;
    m_bandGroup->setVisible(bandSelected);
    if (bandSelected) {
        const auto *b = static_cast<const ReportBand *>(first);
        m_bandType->setText(LayoutEditor::bandCaption(b->type()));
        m_dataSet->setText(b->dataSetName);
        // The data set can be edited only for a master data band; other bands show the name greyed
        // out.
        m_dataSet->setEnabled(b->type() == ReportBand::Type::MasterData);
        m_stretch->setChecked(b->stretch);
        // The repeat option concerns header bands alone, so it is hidden for the rest.
        m_repeat->setVisible(b->type() == ReportBand::Type::Header);
        m_repeat->setChecked(b->repeatOnNewColumn);
    }
    // Cleared last, once no more widgets are being filled, so that the next signal counts as the
    // user's edit.
    m_updating = false;
}
