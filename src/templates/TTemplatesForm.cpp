/*
 * Drives the template list as a modal dialog whose only store is the disk: the list box holds bare
 * names, and FillList() takes them afresh from the folder on showing and after commands. Create,
 * edit and copy share runEditor(), which loads the one borrowed card editor, runs it until a save
 * succeeds or the user cancels, and then refills the list. setTemplateFolder() has to come before
 * the window is shown, because until then the folder path is empty. Messages and questions go
 * through prompter().
 */
#include "templates/TTemplatesForm.h"

#include "cards/CardGrid.h"
#include "cards/TStudentsForm.h"
#include "core/Prompter.h"
#include "core/WidgetPrompter.h"
#include "templates/TemplateFolder.h"

#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QToolBar>
#include <QVBoxLayout>

// The editor is held by reference and must outlive this dialog. With the empty folder set here
// create() fails, so showing the window before setTemplateFolder() gives an error message and
// leaves the list unfilled.
TTemplatesForm::TTemplatesForm(TStudentsForm &editor, QWidget *parent)
    : QDialog(parent)
    , editor_(editor)
    , folder_(std::make_unique<TemplateFolder>(QString()))
    , fallbackPrompter_(std::make_unique<WidgetPrompter>(this))
{
    setObjectName(QStringLiteral("TemplatesForm"));
    setWindowTitle(QStringLiteral("Список шаблонов"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("TemplatesToolBar"));
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    struct Command {
        const char *name, *caption, *icon;
        void (TTemplatesForm::*slot)();
    };
    // The first string of a row becomes the action's object name, which is what command() searches
    // for, so changing it breaks lookups by that name.
    const Command commands[] = {
        {"CreateTmpl", "Создать шаблон", "document-new", &TTemplatesForm::CreateTmplExecute},
        {"EditTmpl", "Редактировать шаблон", "document-edit", &TTemplatesForm::EditTmplExecute},
        {"CopyTmpl", "Копировать шаблон", "edit-copy", &TTemplatesForm::CopyTmplExecute},
        {"DeleteTmpl", "Удалить шаблон", "edit-delete", &TTemplatesForm::DeleteTmplExecute},
    };
    for (const Command &c : commands) {
        QAction *a = toolBar_->addAction(QIcon::fromTheme(QLatin1String(c.icon)), QString::fromUtf8(c.caption));
        a->setObjectName(QLatin1String(c.name));
        connect(a, &QAction::triggered, this, c.slot);
    }
    toolBar_->addSeparator();
    QAction *close = toolBar_->addAction(QIcon::fromTheme(QStringLiteral("window-close")), QStringLiteral("Закрыть"));
    close->setObjectName(QStringLiteral("Action1"));
    // There is nothing to confirm or cancel on closing: every command has already written its
    // result to the folder.
    connect(close, &QAction::triggered, this, &QDialog::accept);
    layout->addWidget(toolBar_);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    QFont font = ListBox1->font();
    font.setPixelSize(13);
    ListBox1->setFont(font);
    // Uniform sizes hold because the style sheet below fixes each row at 16 pixels.
    ListBox1->setUniformItemSizes(true);
    ListBox1->setStyleSheet(QStringLiteral("QListWidget::item { height: 16px; }"));
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TTemplatesForm::EditTmplExecute);
    layout->addWidget(ListBox1, 1);
    // Wide enough for every command of the tool bar, none behind its overflow arrow.
    resize(qMax(560, toolBar_->sizeHint().width() + 8), 380);
}

// Defined here, where TemplateFolder and WidgetPrompter are complete types; the header only
// forward-declares what its unique_ptr members delete.
TTemplatesForm::~TTemplatesForm() = default;

// Does not refill the list: names of the previous folder stay visible until the next FillList().
void TTemplatesForm::setTemplateFolder(const QString &folder)
{
    folder_ = std::make_unique<TemplateFolder>(folder);
}

QAction *TTemplatesForm::command(const QString &name) const
{
    for (QAction *a : toolBar_->actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// The current item can be unselected, so both are checked. An empty result means nothing is
// chosen, and edit, copy and delete then do nothing.
QString TTemplatesForm::selectedName() const
{
    const QListWidgetItem *item = ListBox1->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

Prompter &TTemplatesForm::prompter() const
{
    return prompter_ ? *prompter_ : *fallbackPrompter_;
}

void TTemplatesForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The first visit finds no folder yet: it is made, and the list starts empty.
    QString error;
    if (!folder_->create(&error)) {
        prompter().message(error);
        return;
    }
    // Only a showing reports damaged files. Refills after a command leave the flag off, so the
    // same message does not come back after every edit.
    FillList(true);
}

// An empty `replacedName` means no file may be replaced without asking; new templates and copies
// come this way, so saving a copy of "Право" as "Право" asks too. If the edited file has vanished,
// its canonical path is empty and cannot match an existing one.
bool TTemplatesForm::mayWrite(const QString &name, const QString &replacedName) const
{
    if (!folder_->exists(name))
        return true;
    // The template being edited may keep its own name, whatever its spelling.
    if (!replacedName.isEmpty()
        && QFileInfo(folder_->filePath(name)).canonicalFilePath()
            == QFileInfo(folder_->filePath(replacedName)).canonicalFilePath())
        return true;
    return prompter().ask(QStringLiteral("Шаблон «%1» уже есть. Заменить его?").arg(name),
                          QStringLiteral("Шаблон уже есть"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void TTemplatesForm::FillList(bool reportDamaged)
{
    QStringList names;
    QString error;
    if (!folder_->names(names, &error)) {
        prompter().message(error); // the list keeps what it showed
        return;
    }
    // Taken before clear(), which deletes the items; the selection is then found again by its
    // text, not by its row, since the order may differ.
    const QString selected = selectedName();
    ListBox1->clear();
    ListBox1->addItems(names);
    if (!selected.isEmpty()) {
        const QList<QListWidgetItem *> found = ListBox1->findItems(selected, Qt::MatchExactly);
        if (!found.isEmpty())
            ListBox1->setCurrentItem(found.first());
    }
    if (!reportDamaged)
        return;
    QStringList problems;
    // read() clears `error` at its start, so a good template after a damaged one adds nothing. The
    // list itself is already filled, and damaged templates stay in it.
    for (const QString &name : names) {
        folder_->read(name, &error);
        if (!error.isEmpty())
            problems << error;
    }
    if (!problems.isEmpty())
        prompter().message(problems.join(u'\n'));
}

void TTemplatesForm::runEditor(Start start)
{
    const QString selected = selectedName();
    if (start != Start::Empty && selected.isEmpty())
        return;
    editor_.ResetEditor();
    if (start == Start::Empty) {
        editor_.SetEditorMode(TStudentsForm::Mode::Template, kind());
        editor_.DefaultMarkGrid();
        editor_.DefaultEntranceGrid();
        editor_.templateNameEdit()->clear();
    } else {
        // A file that vanished after the list was filled reads as an empty card without an error,
        // so the editor still opens. Only an unreadable or damaged template stops here, before
        // anything is shown.
        QString error;
        const TSettings card = folder_->read(selected, &error);
        if (!error.isEmpty()) {
            prompter().message(error);
            return;
        }
        editor_.LoadMarkGrids(card);
        // An empty first cell is taken as a template without this grid, and the default one is put
        // in its place.
        if (editor_.markListGrid()->cellText(1, 1).isEmpty())
            editor_.DefaultMarkGrid();
        if (editor_.entranceGrid()->cellText(1, 1).isEmpty())
            editor_.DefaultEntranceGrid();
        editor_.CardToEditor(card, false);
        editor_.SetEditorMode(TStudentsForm::Mode::Template, kind());
        // A copy starts without a name. Since nameProblem() refuses an empty one, the user has to
        // type a name before the copy can be saved.
        editor_.templateNameEdit()->setText(start == Start::FromSelected ? selected : QString());
    }

    // A template that cannot be saved leaves the editor open with what was typed.
    while ((exec_ ? exec_(editor_) : editor_.exec()) == QDialog::Accepted) {
        const QString name = editor_.templateNameEdit()->text();
        // A fresh list on each pass, so nothing collected in a refused attempt can remain in the
        // next one.
        TSettings card;
        editor_.EditorToCard(card);
        QString error;
        const QString problem = TemplateFolder::nameProblem(name);
        if (!problem.isEmpty()) {
            prompter().message(problem);
            continue;
        }
        if (!mayWrite(name, start == Start::FromSelected ? selected : QString()))
            continue; // back to the editor, to choose another name
        if (!folder_->save(name, card, &error)) {
            prompter().message(error);
            continue;
        }
        // A new name moves the template; the same file under another spelling stays.
        if (start == Start::FromSelected && name != selected
            && QFileInfo(folder_->filePath(name)).canonicalFilePath()
                != QFileInfo(folder_->filePath(selected)).canonicalFilePath()
            && !folder_->remove(selected, &error))
            prompter().message(error);
        // Reached even when the old file could not be removed: the new one is already written, so
        // after the message both templates are listed.
        break;
    }
    // Runs after a cancel as well. When "Право" was renamed to "Право 2", the old name is no
    // longer found and no row is selected again.
    FillList();
}

void TTemplatesForm::CreateTmplExecute()
{
    runEditor(Start::Empty);
}

void TTemplatesForm::EditTmplExecute()
{
    runEditor(Start::FromSelected);
}

void TTemplatesForm::CopyTmplExecute()
{
    runEditor(Start::CopyOfSelected);
}

void TTemplatesForm::DeleteTmplExecute()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    if (prompter().ask(QStringLiteral("Вы действительно хотите удалить данный шаблон?"), QStringLiteral("Удаление"),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    QString error;
    // A file already gone counts as removed, so a stale row disappears with the refill without a
    // message.
    if (!folder_->remove(name, &error))
        prompter().message(error);
    FillList();
}
