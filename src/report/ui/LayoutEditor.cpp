/*
 * Turns the designer's edits into commands on one undo stack. A typical method converts
 * millimetres to layout units, compares the result with the present state and pushes a command
 * only if something differs; the push runs the command's redo, and that is what alters the model.
 * The stack's index signal is passed on as changed(), which the views listen to. Commands keep raw
 * pointers to the objects they edit, so an object has to stay at its address as long as the
 * history can reach it.
 */
#include "report/ui/LayoutEditor.h"

#include "report/Report.h"
#include "report/ReportMemo.h"
#include "report/ReportPage.h"
#include "report/ReportUnits.h"
#include "report/ui/GeometryCommand.h"
#include "report/ui/MemoStyleCommand.h"
#include "report/ui/StructureCommand.h"
#include "report/ui/ValueCommand.h"
#include "report/ReportPicture.h"
#include "report/ReportLine.h"
#include "report/ReportBarcode.h"
#include "report/ui/ValueCommand.h"

#include <QImage>

#include <algorithm>
#include <cmath>

using ReportUnits::fromMm;
using ReportUnits::toMm;

// Gives the 0.1 mm grid for positions and sizes: 12.34 becomes 12.3, and a drag of 0.04 mm becomes
// 0, which later counts as no change. Halves round away from zero.
static double roundToTenth(double mm)
{
    return std::round(mm * 10.0) / 10.0;
}

static bool isBand(const ReportObject *o)
{
    return o->kind() == ReportObject::Kind::Band;
}

// The index counts children of every kind, not bands alone, and is -1 when child is not directly
// under parent.
static int indexIn(const ReportObject *parent, const ReportObject *child)
{
    const auto &children = parent->children();
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i].get() == child)
            return int(i);
    }
    return -1;
}

// Lets duplicate() and remove() skip an object whose container is in the same selection, as it
// would otherwise be handled twice.
static bool hasAncestorIn(const ReportObject *o, const QList<ReportObject *> &set)
{
    for (const ReportObject *p = o->parent(); p; p = p->parent()) {
        if (set.contains(p))
            return true;
    }
    return false;
}

LayoutEditor::LayoutEditor(Report &report, QObject *parent) : QObject(parent), m_report(report)
{
    // The index signal comes after a push, an undo and a redo alike, so the views refresh the same
    // way for all three.
    connect(&m_undo, &QUndoStack::indexChanged, this, &LayoutEditor::changed);
}

// Nothing is rounded here, and the position stays relative to the object's container.
QRectF LayoutEditor::rectMm(const ReportObject &o)
{
    return QRectF(toMm(o.left()), toMm(o.top()), toMm(o.width()), toMm(o.height()));
}

// Geometry edits of existing objects by move, nudge, field or rectangle meet here, so the rules
// for pages, bands and negative sizes are kept in one place. newRect gets the object as it is now
// and answers in layout units. All objects that really change share one command, and an edit
// without effect leaves no step in the history.
void LayoutEditor::pushGeometry(const QString &what, const QList<ReportObject *> &objects,
                                const std::function<QRectF(const ReportObject &)> &newRect, bool nudge)
{
    QList<GeometryCommand::Change> changes;
    for (ReportObject *o : objects) {
        if (o->kind() == ReportObject::Kind::Page)
            continue;
        QRectF after = newRect(*o);
        // An object 0.5 mm wide that is narrowed by 1 mm ends at 0, not at -0.5.
        after.setWidth(std::max(0.0, after.width()));
        after.setHeight(std::max(0.0, after.height()));
        if (isBand(o)) {    // a band's place follows the page; only its height is its own
            after.moveTopLeft(o->rect().topLeft());
            after.setWidth(o->width());
        }
        if (after != o->rect())
            changes.append({o, o->rect(), after});
    }
    if (!changes.isEmpty())
        m_undo.push(new GeometryCommand(what, changes, nudge));
}

// The shift is rounded, not the resulting places, so objects dragged together keep their
// distances: a drag of 3.26 mm moves each by 3.3, and one at 10.05 goes to 13.35.
void LayoutEditor::moveBy(const QList<ReportObject *> &objects, QPointF deltaMm)
{
    const QPointF d(fromMm(roundToTenth(deltaMm.x())), fromMm(roundToTenth(deltaMm.y())));
    pushGeometry(tr("Перемещение"), objects, [d](const ReportObject &o) { return o.rect().translated(d); }, false);
}

// The last argument marks the command as a nudge, which allows it to merge with the one before.
// The two texts must stay different, because GeometryCommand tells a move from a resize by its
// text.
void LayoutEditor::nudge(const QList<ReportObject *> &objects, double dxMm, double dyMm, bool resize)
{
    const double dx = fromMm(dxMm), dy = fromMm(dyMm);
    if (resize) {
        pushGeometry(tr("Изменение размера"), objects, [dx, dy](const ReportObject &o) {
            return QRectF(o.left(), o.top(), o.width() + dx, o.height() + dy);
        }, true);
    } else {
        pushGeometry(tr("Перемещение"), objects, [dx, dy](const ReportObject &o) {
            return o.rect().translated(dx, dy);
        }, true);
    }
}

void LayoutEditor::setField(const QList<ReportObject *> &objects, Field field, double mm)
{
    const double v = fromMm(mm);
    // moveLeft and moveTop keep the size, while setWidth and setHeight keep the top left corner.
    // For a band, pushGeometry() discards everything but the height, so setting its X, Y or width
    // pushes nothing.
    pushGeometry(tr("Положение и размер"), objects, [field, v](const ReportObject &o) {
        QRectF r = o.rect();
        switch (field) {
        case Field::X: r.moveLeft(v); break;
        case Field::Y: r.moveTop(v); break;
        case Field::Width: r.setWidth(v); break;
        case Field::Height: r.setHeight(v); break;
        }
        return r;
    }, false);
}

// All four values are rounded, so an object lying off the 0.1 mm grid snaps to it in position too,
// even if only its size was changed.
void LayoutEditor::setRectMm(ReportObject *object, const QRectF &mm)
{
    const QRectF units(fromMm(roundToTenth(mm.x())), fromMm(roundToTenth(mm.y())),
                       fromMm(roundToTenth(mm.width())), fromMm(roundToTenth(mm.height())));
    pushGeometry(tr("Изменение размера"), {object}, [units](const ReportObject &) { return units; }, false);
}

// The edit runs on a copy of each memo's style, and the memo itself is touched only by the
// command. Memos that already have the wanted style are left out. The typing flag is passed on
// only when exactly one memo changes.
void LayoutEditor::changeMemos(const QList<ReportMemo *> &memos, const QString &what,
                               const std::function<void(MemoStyle &)> &edit, bool typing)
{
    QList<MemoStyleCommand::Change> changes;
    for (ReportMemo *m : memos) {
        const MemoStyle before = MemoStyle::of(*m);
        MemoStyle after = before;
        edit(after);
        if (!(after == before))
            changes.append({m, before, after});
    }
    if (!changes.isEmpty())
        m_undo.push(new MemoStyleCommand(what, changes, typing && changes.size() == 1));
}

// Returns false when the name is empty or taken, and true without a command when it stays the
// same. That comparison comes first because the search would otherwise find the object itself: "
// Memo1 " given to Memo1 is trimmed and accepted.
bool LayoutEditor::rename(ReportObject *object, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed == object->name())
        return true;
    if (trimmed.isEmpty() || m_report.findObject(trimmed))
        return false;
    const QString old = object->name();
    m_undo.push(new ValueCommand(tr("Имя объекта"), [object, trimmed] { object->setName(trimmed); },
                                 [object, old] { object->setName(old); }));
    return true;
}

// Both values travel in one command, so a single undo restores the pair even if only one of them
// was changed.
void LayoutEditor::setBandData(ReportBand *band, const QString &dataSetName, bool stretch)
{
    const QString oldName = band->dataSetName;
    const bool oldStretch = band->stretch;
    if (oldName == dataSetName && oldStretch == stretch)
        return;
    m_undo.push(new ValueCommand(tr("Свойства бэнда"),
                                 [band, dataSetName, stretch] { band->dataSetName = dataSetName; band->stretch = stretch; },
                                 [band, oldName, oldStretch] { band->dataSetName = oldName; band->stretch = oldStretch; }));
}

void LayoutEditor::setHeaderRepeats(ReportBand *band, bool repeats)
{
    if (band->repeatOnNewColumn == repeats)
        return;
    // Undo can use the negated value because the check above has made sure that the old one was
    // the opposite.
    m_undo.push(new ValueCommand(tr("Свойства бэнда"), [band, repeats] { band->repeatOnNewColumn = repeats; },
                                 [band, repeats] { band->repeatOnNewColumn = !repeats; }));
}

// Only objects whose state differs go into the command, since undo negates the flag for its whole
// list. Hiding three objects of which one is hidden already records two; undo shows those two and
// the third stays hidden.
void LayoutEditor::setVisible(const QList<ReportObject *> &objects, bool visible)
{
    QList<ReportObject *> changing;
    for (ReportObject *o : objects) {
        if (o->isVisible() != visible)
            changing << o;
    }
    if (changing.isEmpty())
        return;
    m_undo.push(new ValueCommand(visible ? tr("Показать") : tr("Скрыть"),
                                 [changing, visible] { for (ReportObject *o : changing) o->setVisible(visible); },
                                 [changing, visible] { for (ReportObject *o : changing) o->setVisible(!visible); }));
}

void LayoutEditor::setPageSetup(ReportPage *page, const PageSetup &setup)
{
    const PageSetup before = PageSetup::of(*page);
    if (before == setup)
        return;
    m_undo.push(new ValueCommand(tr("Параметры страницы"), [page, setup] { setup.applyTo(*page); },
                                 [page, before] { before.applyTo(*page); }));
}

// Everything the page keeps of its scan, so that one command can swap it whole.
struct LayoutEditor::Background {
    QByteArray image;
    // A default QSizeF stands for no size chosen: a new image starts with it, and
    // setBackgroundSizeMm() stores it for a width or height that is not positive.
    QSizeF sizeMm;
    bool visible = true;
    bool printable = false;

    static Background of(const ReportPage &p)
    {
        // The values are matched to the fields by order. The two flags are both bool, so swapping
        // those fields alone would exchange their meaning without a compile error.
        return {p.backgroundImage, p.backgroundSizeMm, p.backgroundVisible, p.printBackground};
    }
    void applyTo(ReportPage &p) const
    {
        p.backgroundImage = image;
        p.backgroundSizeMm = sizeMm;
        p.backgroundVisible = visible;
        p.printBackground = printable;
    }
    bool operator==(const Background &) const = default;
};

void LayoutEditor::pushBackground(ReportPage *page, const QString &what, const Background &after)
{
    const Background before = Background::of(*page);
    if (before == after)
        return;
    // Both lambdas hold a full copy of the state, but QByteArray shares its data, so the image
    // bytes are not duplicated for each step.
    m_undo.push(new ValueCommand(what, [page, after] { after.applyTo(*page); },
                                 [page, before] { before.applyTo(*page); }));
}

// The image is decoded only to see whether it can be read; the page keeps the bytes as given. On
// failure the page stays as it was and error, if not null, receives a message. On success the size
// is reset and the background becomes visible, even if the former one was hidden.
bool LayoutEditor::setBackground(ReportPage *page, const QByteArray &imageData, QString *error)
{
    if (QImage::fromData(imageData).isNull()) {
        if (error)
            *error = tr("Файл не является изображением или повреждён: фон бланка не изменён.");
        return false;
    }
    // A new scan has its own size; whether it prints stays the page's choice.
    pushBackground(page, tr("Фон бланка"), Background{imageData, {}, true, page->printBackground});
    return true;
}

// Has no effect on a page without an image. A size of 209.97 x 297.04 mm is stored as 210.0 x
// 297.0.
void LayoutEditor::setBackgroundSizeMm(ReportPage *page, QSizeF sizeMm)
{
    Background after = Background::of(*page);
    if (after.image.isEmpty())
        return;
    after.sizeMm = (sizeMm.width() > 0 && sizeMm.height() > 0) ? QSizeF(roundToTenth(sizeMm.width()),
                                                                       roundToTenth(sizeMm.height()))
                                                               : QSizeF();
    pushBackground(page, tr("Размер фона"), after);
}

// Derives the size from the pixel count: 2480 pixels at 300 dpi are 2480 * 25.4 / 300 = 209.97 mm,
// stored as 210.0. Returns false if there is no readable image.
bool LayoutEditor::setBackgroundDpi(ReportPage *page, double dpi)
{
    const QImage image = QImage::fromData(page->backgroundImage);
    // Written as a negation so that NaN is refused too; dpi <= 0 would let it through.
    if (image.isNull() || !(dpi > 0))
        return false;
    constexpr double mmPerInch = 25.4;
    setBackgroundSizeMm(page, QSizeF(image.width() * mmPerInch / dpi, image.height() * mmPerInch / dpi));
    return true;
}

void LayoutEditor::setBackgroundVisible(ReportPage *page, bool visible)
{
    Background after = Background::of(*page);
    if (after.image.isEmpty())
        return;
    after.visible = visible;
    pushBackground(page, visible ? tr("Показать фон") : tr("Скрыть фон"), after);
}

void LayoutEditor::removeBackground(ReportPage *page)
{
    // The default state also turns printing off and the visible flag on, so a background set later
    // starts from there. If the page is in that state already, nothing is pushed.
    pushBackground(page, tr("Убрать фон"), Background{});
}

QString LayoutEditor::uniqueName(const QString &prefix) const
{
    return m_report.uniqueName(prefix);
}

// These prefixes become part of object names, so unlike the captions in bandCaption() they are not
// translated.
QString LayoutEditor::namePrefix(ReportBand::Type type)
{
    switch (type) {
    case ReportBand::Type::ReportTitle: return QStringLiteral("ReportTitle");
    case ReportBand::Type::PageHeader: return QStringLiteral("PageHeader");
    case ReportBand::Type::Header: return QStringLiteral("Header");
    case ReportBand::Type::MasterData: return QStringLiteral("MasterData");
    case ReportBand::Type::Footer: return QStringLiteral("Footer");
    case ReportBand::Type::PageFooter: return QStringLiteral("PageFooter");
    case ReportBand::Type::ReportSummary: return QStringLiteral("ReportSummary");
    }
    return QStringLiteral("Band");
}

QString LayoutEditor::bandCaption(ReportBand::Type type)
{
    switch (type) {
    case ReportBand::Type::ReportTitle: return tr("Заголовок отчёта");
    case ReportBand::Type::PageHeader: return tr("Заголовок страницы");
    case ReportBand::Type::Header: return tr("Заголовок данных");
    case ReportBand::Type::MasterData: return tr("Данные");
    case ReportBand::Type::Footer: return tr("Подвал данных");
    case ReportBand::Type::PageFooter: return tr("Подвал страницы");
    case ReportBand::Type::ReportSummary: return tr("Итог отчёта");
    }
    return {};
}

// The position is relative to the container's corner. The new memo is owned by the command's entry
// when it is pushed, and the returned pointer lets the caller select or edit it at once. Undoing
// the insertion takes the memo out of the layout again.
ReportMemo *LayoutEditor::addMemo(ReportObject *container, QPointF posMm)
{
    auto memo = std::make_unique<ReportMemo>();
    memo->setName(uniqueName(QStringLiteral("Memo")));
    memo->font = ReportFont{};      // Arial 10 pt
    memo->setRect(QRectF(fromMm(roundToTenth(posMm.x())), fromMm(roundToTenth(posMm.y())), fromMm(50), fromMm(5)));
    // The plain pointer has to be taken before the move below, which leaves memo empty.
    ReportMemo *raw = memo.get();
    std::vector<StructureCommand::Entry> entries;
    entries.push_back({container, int(container->children().size()), raw, std::move(memo)});
    m_undo.push(new StructureCommand(tr("Новый текст"), StructureCommand::Action::Insert, std::move(entries)));
    return raw;
}

ReportLine *LayoutEditor::addLine(ReportObject *container, QPointF posMm)
{
    auto line = std::make_unique<ReportLine>();
    line->setName(uniqueName(QStringLiteral("Line")));
    // Width 50 mm and height 0 make a horizontal line.
    line->setRect(QRectF(fromMm(roundToTenth(posMm.x())), fromMm(roundToTenth(posMm.y())), fromMm(50), 0));
    ReportLine *raw = line.get();
    std::vector<StructureCommand::Entry> entries;
    entries.push_back({container, int(container->children().size()), raw, std::move(line)});
    m_undo.push(new StructureCommand(tr("Новая линия"), StructureCommand::Action::Insert, std::move(entries)));
    return raw;
}

ReportPicture *LayoutEditor::addPicture(ReportObject *container, QPointF posMm, const QByteArray &imageData,
                                        QSizeF imageSize)
{
    auto picture = std::make_unique<ReportPicture>();
    picture->setName(uniqueName(QStringLiteral("Picture")));
    picture->imageData = imageData;
    const double widthMm = 40;
    // The height follows the image's proportions: 800 x 600 gives 40 x 30 mm. An image without a
    // width gets a square. The limits below win over the proportions, so 100 x 2000 would need 800
    // mm and gets 400.
    const double heightMm = imageSize.width() > 0 ? roundToTenth(widthMm * imageSize.height() / imageSize.width()) : widthMm;
    picture->setRect(QRectF(fromMm(roundToTenth(posMm.x())), fromMm(roundToTenth(posMm.y())), fromMm(widthMm),
                            fromMm(std::clamp(heightMm, 1.0, 400.0))));
    ReportPicture *raw = picture.get();
    std::vector<StructureCommand::Entry> entries;
    entries.push_back({container, int(container->children().size()), raw, std::move(picture)});
    m_undo.push(new StructureCommand(tr("Новый рисунок"), StructureCommand::Action::Insert, std::move(entries)));
    return raw;
}

ReportBarcode *LayoutEditor::addBarcode(ReportObject *container, QPointF posMm, const QString &text)
{
    auto barcode = std::make_unique<ReportBarcode>();
    barcode->setName(uniqueName(QStringLiteral("QR_код")));
    barcode->text = text;
    barcode->setRect(QRectF(fromMm(roundToTenth(posMm.x())), fromMm(roundToTenth(posMm.y())), fromMm(30), fromMm(30)));
    ReportBarcode *raw = barcode.get();
    std::vector<StructureCommand::Entry> entries;
    entries.push_back({container, int(container->children().size()), raw, std::move(barcode)});
    m_undo.push(new StructureCommand(tr("Новый QR-код"), StructureCommand::Action::Insert, std::move(entries)));
    return raw;
}

namespace {
// Typing into the text of one QR code is one step of the history.
class BarcodeCommand : public ValueCommand {
public:
    BarcodeCommand(ReportBarcode *barcode, std::function<void()> apply, std::function<void()> revert, bool typing)
        : ValueCommand(QObject::tr("QR-код"), std::move(apply), std::move(revert)), m_barcode(barcode), m_typing(typing)
    {
    }
    // QUndoStack merges only commands with equal ids other than -1. The number must not be shared
    // with another command class on this stack, as the cast in mergeWith() depends on it.
    int id() const override { return m_typing ? 3 : -1; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *o = static_cast<const BarcodeCommand *>(other);
        if (!o->m_typing || o->m_barcode != m_barcode)
            return false;
        // The newer apply replaces this one while the own revert stays, so after typing "A" and
        // then "AB" one undo brings back the text from before the "A".
        m_apply = o->m_apply;
        return true;
    }

private:
    ReportBarcode *m_barcode;
    bool m_typing;
};
} // namespace

// A null barcode or unchanged values do nothing. The command emits changed() itself and the
// stack's index signal brings it once more, so listeners must cope with two calls for one step.
void LayoutEditor::setBarcode(ReportBarcode *barcode, const QString &text, QrCode::Level level, bool typing)
{
    if (!barcode || (barcode->text == text && barcode->level == level))
        return;
    const QString oldText = barcode->text;
    const QrCode::Level oldLevel = barcode->level;
    m_undo.push(new BarcodeCommand(
        barcode,
        [this, barcode, text, level] {
            barcode->text = text;
            barcode->level = level;
            emit changed();
        },
        [this, barcode, oldText, oldLevel] {
            barcode->text = oldText;
            barcode->level = oldLevel;
            emit changed();
        },
        typing));
}

// Puts the band right behind the given one, or behind the page's last band if after is null or on
// another page. With children band, memo, band, line the last band has index 2, so the new one
// goes to 3, before the line. A page without bands gets it at 0.
ReportBand *LayoutEditor::addBand(ReportPage *page, ReportBand::Type type, ReportBand *after)
{
    int index = 0;
    if (after && after->parent() == page) {
        index = indexIn(page, after) + 1;
    } else {
        for (size_t i = 0; i < page->children().size(); ++i) {
            if (isBand(page->children()[i].get()))
                index = int(i) + 1;
        }
    }
    auto band = std::make_unique<ReportBand>(type);
    band->setName(uniqueName(namePrefix(type)));
    // The position can stay at 0, 0 because the designer stacks bands by their order among the
    // children.
    band->setRect(QRectF(0, 0, fromMm(page->areaMm().width()), fromMm(10)));
    ReportBand *raw = band.get();
    std::vector<StructureCommand::Entry> entries;
    entries.push_back({page, index, raw, std::move(band)});
    m_undo.push(new StructureCommand(tr("Новый бэнд"), StructureCommand::Action::Insert, std::move(entries)));
    return raw;
}

// Objects without a parent, such as pages, are skipped, and so are objects inside a container that
// is selected as well. The returned copies are in the sorted order below, not in the order of the
// selection.
QList<ReportObject *> LayoutEditor::duplicate(const QList<ReportObject *> &objects)
{
    QList<ReportObject *> sources;
    for (ReportObject *o : objects) {
        if (o->parent() && !hasAncestorIn(o, objects))
            sources.append(o);
    }
    // Copies go right after their originals; shifting each later index by the
    // copies already placed before it under the same parent keeps the order sorted.
    std::sort(sources.begin(), sources.end(), [](ReportObject *a, ReportObject *b) {
        // Comparing parent pointers only groups the sources; which parent comes first does not
        // matter. The counter below is reset whenever the parent changes, so it needs the siblings
        // side by side.
        return a->parent() != b->parent() ? a->parent() < b->parent() : indexIn(a->parent(), a) < indexIn(b->parent(), b);
    });
    std::vector<StructureCommand::Entry> entries;
    QList<ReportObject *> copies;
    ReportObject *lastParent = nullptr;
    int inserted = 0;
    for (ReportObject *src : sources) {
        if (src->parent() != lastParent) {
            lastParent = src->parent();
            inserted = 0;
        }
        std::unique_ptr<ReportObject> copy = src->clone();
        // Shifted by 5 mm right and down so that the copy does not cover its original. A band
        // needs no shift, as its place follows from its index.
        if (!isBand(src))
            copy->setRect(src->rect().translated(fromMm(5), fromMm(5)));
        // Every object of the copy needs a name of its own.
        QList<ReportObject *> renamed{copy.get()};
        // The list grows while it is walked, which takes in all levels of the copy. An index is
        // used because appending may invalidate iterators.
        for (qsizetype i = 0; i < renamed.size(); ++i) {
            for (const auto &c : renamed[i]->children())
                renamed.append(c.get());
        }
        QStringList taken;
        for (ReportObject *r : renamed) {
            QString prefix = r->className();
            if (isBand(r))
                prefix = namePrefix(static_cast<ReportBand *>(r)->type());
            QString name;
            for (int n = 1;; ++n) {
                name = prefix + QString::number(n);
                if (!m_report.findObject(name) && !taken.contains(name))
                    break;
            }
            taken.append(name);
            r->setName(name);
        }
        // The index found is the one before any insertion. Copying A and C out of A, B, C gives 0
        // + 1 + 0 = 1 and 2 + 1 + 1 = 4, so inserting in this order yields A, A', B, C, C'.
        const int index = indexIn(src->parent(), src) + 1 + inserted;
        ++inserted;
        copies.append(copy.get());
        ReportObject *raw = copy.get();
        entries.push_back({src->parent(), index, raw, std::move(copy)});
    }
    if (entries.empty())
        return {};
    m_undo.push(new StructureCommand(tr("Дублирование"), StructureCommand::Action::Insert, std::move(entries)));
    return copies;
}

// Pages are skipped, an object listed twice is taken once, and the contents of a selected
// container go with it rather than as entries of their own.
void LayoutEditor::remove(const QList<ReportObject *> &objects)
{
    QList<ReportObject *> targets;
    for (ReportObject *o : objects) {
        if (o->parent() && !hasAncestorIn(o, objects) && !targets.contains(o))
            targets.append(o);
    }
    if (targets.isEmpty())
        return;
    std::vector<StructureCommand::Entry> entries;
    // The owning pointer is null because the layout still holds the object at this point. The
    // index is taken before anything is removed, so it tells the object's original place.
    for (ReportObject *o : targets)
        entries.push_back({o->parent(), indexIn(o->parent(), o), o, nullptr});
    std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
        return a.parent != b.parent ? a.parent < b.parent : a.index < b.index;
    });
    m_undo.push(new StructureCommand(tr("Удаление"), StructureCommand::Action::Remove, std::move(entries)));
}

bool LayoutEditor::save(const QString &path, QString *error)
{
    if (!m_report.save(path, error))
        return false;
    // Marked clean only after a successful write, so a failed save leaves the layout counted as
    // modified.
    m_undo.setClean();
    return true;
}

// Where a container's corner lies in the page's area as the designer shows it:
// bands stand one under another, the page's own objects from the area's corner.
static QPointF cornerInArea(const ReportObject *container)
{
    // The result is in layout units. Only bands ahead of this one add to y, so behind bands of 10
    // and 20 the corner is at 30. A band passed in must have a parent, since its siblings are
    // walked.
    if (!isBand(container))
        return {};
    double y = 0;
    for (const auto &c : container->parent()->children()) {
        if (c.get() == container)
            break;
        if (isBand(c.get()))
            y += c->height();
    }
    return {0, y};
}

// Moves an object between a page and its bands without changing where it appears. Refused are null
// pointers, pages and bands as the object, its present container, and a container on another page
// or of another kind.
bool LayoutEditor::moveInto(ReportObject *object, ReportObject *container)
{
    if (!object || !container || object->kind() == ReportObject::Kind::Page || isBand(object))
        return false;
    ReportObject *from = object->parent();
    if (!from || from == container || container->page() != object->page() ||
        (container->kind() != ReportObject::Kind::Page && !isBand(container)))
        return false;
    const int fromIndex = indexIn(from, object);
    const QRectF before = object->rect();
    // With a first band 10 mm high, an object at y = 3 in the second band stands at 13 in the
    // area, and that becomes its y when it moves to the page.
    const QRectF after = before.translated(cornerInArea(from) - cornerInArea(container));
    // Ownership passes from one parent to the other but the object keeps its address, so pointers
    // in earlier commands remain good. A negative index leaves it where addChild() put it; undo
    // gives the old index to restore the order.
    auto move = [object](ReportObject *source, ReportObject *target, const QRectF &rect, int index) {
        ReportObject *moved = target->addChild(source->takeChild(object));
        if (index >= 0)
            target->moveChild(moved, index);
        moved->setRect(rect);
    };
    m_undo.push(new ValueCommand(tr("Перенести в %1").arg(container->name()),
                                 [=] { move(from, container, after, -1); },
                                 [=] { move(container, from, before, fromIndex); }));
    return true;
}

// Takes yMm from the top of the page's area. The lower edge belongs to the next band: with bands
// of 10 and 20 mm, 10 finds the second and 30 finds none. A band without height is never found.
ReportBand *LayoutEditor::bandAt(const ReportPage &page, double yMm)
{
    double top = 0;
    for (const auto &c : page.children()) {
        if (!isBand(c.get()))
            continue;
        const double bottom = top + toMm(c->height());
        if (yMm >= top && yMm < bottom)
            return static_cast<ReportBand *>(c.get());
        top = bottom;
    }
    return nullptr;
}

QPointF LayoutEditor::posInAreaMm(const ReportObject &object)
{
    // Rectangles are relative to the container, so its corner is added before converting; an
    // object without a parent gives just its own corner.
    const QPointF units = object.rect().topLeft() + (object.parent() ? cornerInArea(object.parent()) : QPointF());
    return {toMm(units.x()), toMm(units.y())};
}
