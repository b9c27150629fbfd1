/*
 * Edits a report layout in a window with a scene, a property panel, menus and a tool bar. All work
 * is done on a private copy of the report, through a LayoutEditor that holds the undo history; the
 * caller's report changes only when a save to its file succeeds and it is loaded again from there.
 * The scene's selection drives the rest: it fills the panel and decides which band or page a
 * command works on. Messages, questions and file choices go through the Prompter, and closing with
 * unsaved changes asks first.
 */
#include "report/ui/ReportDesignerDialog.h"

#include "core/Prompter.h"
#include "report/Report.h"
#include "report/ReportBarcode.h"
#include "report/ReportLine.h"
#include "report/ReportMemo.h"
#include "report/ReportPage.h"
#include "report/ReportPicture.h"
#include "report/ui/DesignerPropertyPanel.h"
#include "report/ui/DesignerScene.h"
#include "report/ui/DesignerView.h"
#include "report/ui/LayoutEditor.h"
#include "report/ui/PageSetupDialog.h"
#include "report/ui/ScanSizeDialog.h"

#include <QAction>
#include <QImage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// The report and the prompter are kept by reference and must outlive the dialog. The order of
// construction matters: the editor works on the copy, the scene and the panel work on the editor,
// and the view shows the scene.
ReportDesignerDialog::ReportDesignerDialog(Report &report, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_original(report), m_prompter(prompter), m_working(std::make_unique<Report>())
{
    // The copy is made by a round trip through XML, so the two reports share no objects and
    // dropping the edits needs no rollback.
    m_working->loadXml(report.toXml());
    if (m_working->pageCount() == 0)
        m_working->addPage();   // a new layout: A4 portrait, 10 mm margins
    m_editor = std::make_unique<LayoutEditor>(*m_working);
    m_scene = new DesignerScene(*m_editor, this);
    m_view = new DesignerView(m_scene);
    m_panel = new DesignerPropertyPanel(*m_editor);

    auto *panelScroll = new QScrollArea;
    panelScroll->setWidget(m_panel);
    panelScroll->setWidgetResizable(true);
    panelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panelScroll->setMinimumWidth(320);
    auto *splitter = new QSplitter;
    splitter->addWidget(m_view);
    splitter->addWidget(panelScroll);
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({860, 340});

    auto *status = new QStatusBar;
    m_cursorLabel = new QLabel;
    m_noticeLabel = new QLabel;
    status->addWidget(m_noticeLabel, 1);
    status->addPermanentWidget(m_cursorLabel);

    // Has to come after the scene, view and editor exist: it adds an action to the view, reads the
    // scene's background setting and takes the undo actions from the editor's stack.
    QWidget *top = buildActions();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(splitter, 1);
    layout->addWidget(status);

    connect(m_scene, &QGraphicsScene::selectionChanged, this, &ReportDesignerDialog::selectionChanged);
    connect(m_editor.get(), &LayoutEditor::changed, m_panel, &DesignerPropertyPanel::refresh);
    // Undoing back to the saved state makes the stack clean again, which takes the star off the
    // title without a save.
    connect(&m_editor->undoStack(), &QUndoStack::cleanChanged, this, &ReportDesignerDialog::updateTitle);
    connect(m_view, &DesignerView::cursorMoved, m_cursorLabel, &QLabel::setText);
    connect(m_panel, &DesignerPropertyPanel::notice, m_noticeLabel, &QLabel::setText);

    setSizeGripEnabled(true);
    resize(1200, 820);
    updateTitle();
    m_view->setFocus();
}

ReportDesignerDialog::~ReportDesignerDialog()
{
    // The scene's items point into the working layout; let them go first.
    m_scene->disconnect(this);
    // Left to the parent, the scene would be deleted only in the base class destructor, after the
    // members m_editor and m_working are gone. It is disconnected before that, so that no
    // selection signal sent while it is torn down reaches this dialog.
    delete m_scene;
}

// Builds the menus and the tool bar from the same QAction objects, so that shortcut, enabled state
// and check mark agree in both. The returned widget has no parent yet; the caller's layout takes
// it.
QWidget *ReportDesignerDialog::buildActions()
{
    // Each action made here is also put in m_actions, where action() looks it up by caption. The
    // slot may take the checked state or nothing.
    auto make = [this](const QString &caption, const QKeySequence &key, auto slot) {
        auto *a = new QAction(caption, this);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        m_actions.append(a);
        return a;
    };
    auto *menus = new QMenuBar(this);
    auto *tools = new QToolBar;
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);

    QMenu *file = menus->addMenu(tr("&Файл"));
    QAction *save = make(tr("Сохранить"), QKeySequence::Save, [this] { this->save(); });
    file->addAction(save);
    QAction *page = make(tr("Параметры страницы…"), {}, [this] { pageSetup(); });
    file->addAction(page);
    QMenu *scan = file->addMenu(tr("Скан бланка"));
    scan->addAction(make(tr("Загрузить скан бланка…"), {}, [this] { loadScan(); }));
    scan->addAction(make(tr("Размер скана бланка…"), {}, [this] {
        ReportPage *p = currentPage();
        const QImage image = p->background();
        // Without a scan there is no size to ask about.
        if (image.isNull())
            return;
        ScanSizeDialog dialog(image.size(), p->backgroundRectMm().size(), this);
        if (dialog.exec() == QDialog::Accepted)
            m_editor->setBackgroundSizeMm(p, dialog.sizeMm());
    }));
    scan->addAction(make(tr("Скрыть или показать скан бланка"), {}, [this] {
        ReportPage *p = currentPage();
        m_editor->setBackgroundVisible(p, !p->backgroundVisible);
    }));
    scan->addAction(make(tr("Убрать скан бланка"), {}, [this] { m_editor->removeBackground(currentPage()); }));
    file->addSeparator();
    file->addAction(make(tr("Закрыть"), {}, [this] { reject(); }));

    QMenu *edit = menus->addMenu(tr("&Правка"));
    QAction *undo = m_editor->undoStack().createUndoAction(this, tr("Отменить"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_editor->undoStack().createRedoAction(this, tr("Повторить"));
    // Set explicitly so that both usual combinations work, whatever the platform's own redo key
    // is.
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // The undo stack creates these two, not make, so they are added to the lookup list by hand.
    m_actions << undo << redo;
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    QAction *dup = make(tr("Дублировать"), QKeySequence(Qt::CTRL | Qt::Key_D), [this] { duplicate(); });
    QAction *del = make(tr("Удалить"), QKeySequence::Delete, [this] { m_editor->remove(m_scene->selectedObjects()); });
    del->setShortcutContext(Qt::WidgetShortcut);   // Delete in a text field deletes text
    // With a widget shortcut the key works only while a widget that owns the action has the focus,
    // so the view must have it; the menu entry alone would not be enough.
    m_view->addAction(del);
    edit->addAction(dup);
    edit->addAction(del);
    edit->addAction(make(tr("Перенести в бэнд"), {}, [this] { moveSelection(true); }));
    edit->addAction(make(tr("Перенести на страницу"), {}, [this] { moveSelection(false); }));
    edit->addAction(make(tr("Выделить всё"), QKeySequence::SelectAll, [this] {
        QList<ReportObject *> all = m_working->allObjects();
        m_scene->selectObjects(all);
    }));

    QMenu *insert = menus->addMenu(tr("&Вставка"));
    QAction *memo = make(tr("Текст"), QKeySequence(Qt::CTRL | Qt::Key_T), [this] { addMemo(); });
    insert->addAction(memo);
    insert->addAction(make(tr("Линия"), {}, [this] { addLine(); }));
    insert->addAction(make(tr("Рисунок…"), {}, [this] { addPicture(); }));
    insert->addAction(make(tr("QR-код"), {}, [this] { addBarcode(); }));
    QMenu *bands = insert->addMenu(tr("Бэнд"));
    // Relies on the band types being consecutive numbers from ReportTitle to ReportSummary: a type
    // added between them gets a menu entry by itself, one added outside does not.
    for (int t = int(ReportBand::Type::ReportTitle); t <= int(ReportBand::Type::ReportSummary); ++t)
        bands->addAction(make(LayoutEditor::bandCaption(ReportBand::Type(t)), {}, [this, t] { addBand(t); }));

    QMenu *view = menus->addMenu(tr("В&ид"));
    QAction *background = make(tr("Фон бланка"), {}, [this](bool on) { m_scene->setShowBackground(on); });
    background->setCheckable(true);
    // setChecked emits toggled and not triggered, so taking over the scene's state here does not
    // call back into the scene.
    background->setChecked(m_scene->showBackground());
    view->addAction(background);
    view->addSeparator();
    // Zooming in and out use the same factor, so one step each way returns to the start: 100 % to
    // 125 % and back.
    QAction *zoomIn = make(tr("Крупнее"), QKeySequence::ZoomIn, [this] { m_view->setZoom(m_view->zoom() * 1.25); });
    QAction *zoomOut = make(tr("Мельче"), QKeySequence::ZoomOut, [this] { m_view->setZoom(m_view->zoom() / 1.25); });
    QAction *zoom100 = make(tr("Масштаб 100 %"), QKeySequence(Qt::CTRL | Qt::Key_0), [this] { m_view->setZoom(1.0); });
    view->addActions({zoomIn, zoomOut, zoom100});

    tools->addAction(save);
    tools->addSeparator();
    tools->addAction(undo);
    tools->addAction(redo);
    tools->addSeparator();
    tools->addAction(memo);
    auto *bandButton = bands->menuAction();
    tools->addAction(bandButton);
    tools->addAction(dup);
    tools->addAction(del);
    tools->addSeparator();
    tools->addAction(page);
    tools->addAction(background);
    tools->addSeparator();
    tools->addAction(zoomOut);
    tools->addAction(zoom100);
    tools->addAction(zoomIn);
    // The menu's own action has nothing to do when triggered, so a click on its button opens the
    // list of bands at once.
    if (auto *button = qobject_cast<QToolButton *>(tools->widgetForAction(bandButton)))
        button->setPopupMode(QToolButton::InstantPopup);

    auto *top = new QWidget;
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    topLayout->addWidget(menus);
    topLayout->addWidget(tools);
    return top;
}

// Returns the first match in the order of creation, or null. The prefix test is needed for undo
// and redo, whose text Qt extends with the name of the command, and it lets a caption be given
// without its trailing dots.
QAction *ReportDesignerDialog::action(const QString &caption) const
{
    for (QAction *a : m_actions) {
        if (a->text() == caption || a->text().startsWith(caption))
            return a;
    }
    return nullptr;
}

void ReportDesignerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Open on the top of the first page.
    m_view->ensureVisible(QRectF(0, 0, 1, 1), 20, 20);
}

// One selected object shows its name, several show their count, and an empty selection clears the
// notice, including a message left there by a save.
void ReportDesignerDialog::selectionChanged()
{
    const QList<ReportObject *> selected = m_scene->selectedObjects();
    m_panel->setSelection(selected);
    m_noticeLabel->setText(selected.size() == 1 ? selected.front()->name()
                           : selected.isEmpty() ? QString()
                                                : tr("Выделено объектов: %1").arg(selected.size()));
}

// Gives for example "Дизайнер макета - a.xml *": the file name without its folder, and the star
// while there are unsaved changes.
void ReportDesignerDialog::updateTitle()
{
    const QString file = QFileInfo(m_original.fileName()).fileName();
    QString title = tr("Дизайнер макета");
    if (!file.isEmpty())
        title += QStringLiteral(" - ") + file;
    if (m_editor->isModified())
        title += QStringLiteral(" *");
    setWindowTitle(title);
}

// Returns true only when the file was written; reject relies on this to keep the window open after
// a failure. The caller's report is loaded again only after the write, so a failed save leaves it
// as it was.
bool ReportDesignerDialog::save()
{
    const QString path = m_original.fileName();
    if (path.isEmpty()) {
        m_prompter.message(tr("У макета нет файла, сохранить его некуда."));
        return false;
    }
    QString error;
    if (!m_editor->save(path, &error)) {
        m_prompter.message(error);
        return false;
    }
    // The report the program holds follows the file, as if loaded again.
    m_original.load(path);
    m_noticeLabel->setText(tr("Макет сохранён"));
    updateTitle();
    return true;
}

// Also reached by Escape and by the window's close button, which QDialog turns into a reject.
// Cancel, or a question closed without an answer, keeps the window open, and so does Yes when
// saving fails. No goes on and drops the working copy.
void ReportDesignerDialog::reject()
{
    if (m_editor->isModified()) {
        const auto answer = m_prompter.ask(tr("Сохранить изменения в макете?"), tr("Дизайнер макета"),
                                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                           QMessageBox::Yes);
        if (answer == QMessageBox::Cancel || answer == QMessageBox::NoButton)
            return;
        if (answer == QMessageBox::Yes && !save())
            return;
    }
    QDialog::reject();
}

// Where a new memo goes: into the selected band (or the band of the selected
// object), else onto the page in the middle of the view.
ReportObject *ReportDesignerDialog::targetContainer(QPointF *posMm) const
{
    *posMm = QPointF(0, 0);
    // The first selected object that is a band or lies in one decides, and the position stays (0,
    // 0), the band's corner. Objects lying directly on a page are passed over.
    for (ReportObject *o : m_scene->selectedObjects()) {
        if (o->kind() == ReportObject::Kind::Band)
            return o;
        if (o->parent() && o->parent()->kind() == ReportObject::Kind::Band)
            return o->parent();
    }
    QPointF mm;
    ReportPage *page = m_scene->pageAt(m_view->mapToScene(m_view->viewport()->rect().center()), &mm);
    // When the middle of the view lies off every page, the first page is used at (0, 0). Otherwise
    // negative coordinates are raised to zero: (-3, 12) becomes (0, 12).
    if (!page)
        page = m_working->page(0);
    else
        *posMm = QPointF(std::max(0.0, mm.x()), std::max(0.0, mm.y()));
    return page;
}

void ReportDesignerDialog::addMemo()
{
    QPointF pos;
    ReportObject *container = targetContainer(&pos);
    if (!container)
        return;
    ReportMemo *memo = m_editor->addMemo(container, pos);
    m_scene->selectObjects({memo});
    // Comes after the selection, which has the panel switch to the new memo, so that typing goes
    // straight into its text.
    m_panel->textEdit()->setFocus();
}

void ReportDesignerDialog::addLine()
{
    QPointF pos;
    if (ReportObject *container = targetContainer(&pos))
        m_scene->selectObjects({static_cast<ReportObject *>(m_editor->addLine(container, pos))});
}

void ReportDesignerDialog::addPicture()
{
    QPointF pos;
    ReportObject *container = targetContainer(&pos);
    if (!container)
        return;
    const QString fileName = m_prompter.openFileName(tr("Рисунки (*.png *.jpg *.jpeg *.bmp *.gif);;Все файлы (*)"));
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    // A file that cannot be opened gives empty bytes and so a null image, which leads to the same
    // message as a file that is no picture.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const QImage image = QImage::fromData(bytes);
    if (image.isNull()) {
        m_prompter.message(tr("Файл «%1» не удалось прочитать как рисунок.").arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    // The file's original bytes are handed on, not the decoded image, which serves only as a check
    // and for the size in pixels.
    m_scene->selectObjects({static_cast<ReportObject *>(m_editor->addPicture(container, pos, bytes, image.size()))});
}

void ReportDesignerDialog::addBarcode()
{
    QPointF pos;
    ReportObject *container = targetContainer(&pos);
    if (!container)
        return;
    ReportBarcode *barcode = m_editor->addBarcode(container, pos);
    m_scene->selectObjects({barcode});
    m_panel->barcodeTextEdit()->setFocus();
    // The initial text is selected, so the first key typed replaces it.
    m_panel->barcodeTextEdit()->selectAll();
}

// The first selected object's page wins, even when it is scrolled out of sight; then comes the
// page in the middle of the view, then the first page.
ReportPage *ReportDesignerDialog::currentPage() const
{
    const QList<ReportObject *> selected = m_scene->selectedObjects();
    if (!selected.isEmpty())
        return selected.first()->page();
    ReportPage *page = m_scene->pageAt(m_view->mapToScene(m_view->viewport()->rect().center()));
    return page ? page : m_working->page(0);
}

void ReportDesignerDialog::loadScan()
{
    ReportPage *page = currentPage();
    const QString fileName = m_prompter.openFileName(tr("Рисунки (*.png *.jpg *.jpeg *.bmp *.tif *.tiff);;Все файлы (*)"));
    if (!page || fileName.isEmpty())
        return;
    QFile file(fileName);
    // A file that cannot be opened is passed on as empty bytes, leaving the editor to refuse them
    // and supply the error text.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QString error;
    if (!m_editor->setBackground(page, bytes, &error))
        m_prompter.message(tr("«%1»: %2").arg(QDir::toNativeSeparators(fileName), error));
}

// Works in two passes: the targets are all worked out first, while no object has moved yet, and
// only then are the moves made. Bands and pages themselves are skipped.
void ReportDesignerDialog::moveSelection(bool intoBands)
{
    const QList<ReportObject *> selected = m_scene->selectedObjects();
    QList<std::pair<ReportObject *, ReportObject *>> moves;
    for (ReportObject *o : selected) {
        if (o->kind() == ReportObject::Kind::Band || o->kind() == ReportObject::Kind::Page)
            continue;
        // The band is looked up by the object's vertical position in the page area. An object with
        // no band there stays where it is, as does one already in its target.
        ReportObject *target = intoBands ? LayoutEditor::bandAt(*o->page(), LayoutEditor::posInAreaMm(*o).y())
                                         : static_cast<ReportObject *>(o->page());
        if (target && target != o->parent())
            moves.append(std::pair(o, target));
    }
    // Leaves before the macro begins, since an empty one would still add a step to the history.
    if (moves.isEmpty())
        return;
    // One step of the history however many objects move.
    m_editor->undoStack().beginMacro(intoBands ? tr("Перенести в бэнд") : tr("Перенести на страницу"));
    for (const auto &[object, target] : moves)
        m_editor->moveInto(object, target);
    m_editor->undoStack().endMacro();
    m_scene->selectObjects(selected);
}

// The new band is placed after the band that is selected or holds the selection. Without one,
// after is null and the editor chooses the place on the page in view.
void ReportDesignerDialog::addBand(int type)
{
    QPointF pos;
    ReportObject *container = targetContainer(&pos);
    ReportBand *after = container && container->kind() == ReportObject::Kind::Band ? static_cast<ReportBand *>(container)
                                                                                     : nullptr;
    ReportPage *page = container ? container->page() : m_working->page(0);
    if (!page)
        return;
    ReportBand *band = m_editor->addBand(page, ReportBand::Type(type), after);
    m_scene->selectObjects({band});
}

void ReportDesignerDialog::duplicate()
{
    const QList<ReportObject *> copies = m_editor->duplicate(m_scene->selectedObjects());
    // With nothing copied the current selection is kept; otherwise it moves to the copies, so that
    // repeating the command duplicates those.
    if (!copies.isEmpty())
        m_scene->selectObjects(copies);
}

// Takes the page of the band the selection touches, else the one in the middle of the view. The
// dialog starts from that page's present setup, and cancelling it changes nothing.
void ReportDesignerDialog::pageSetup()
{
    QPointF unused;
    ReportObject *target = targetContainer(&unused);
    ReportPage *page = target ? target->page() : nullptr;
    if (!page)
        return;
    PageSetupDialog dialog(this);
    dialog.setPageSetup(PageSetup::of(*page));
    if (dialog.exec() == QDialog::Accepted)
        m_editor->setPageSetup(page, dialog.pageSetup());
}
