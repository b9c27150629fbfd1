#pragma once

#include <QDialog>
#include <functional>

class Prompter;
class QAction;
class QListWidget;
class QToolBar;
class TStudentsForm;
class TemplateFolder;

// The template list: the speciality templates of the templates folder, created, edited
// (a new name moves the file), copied and deleted through the card editor's template
// mode. The list is filled each time the window is shown and after every command.
class TTemplatesForm : public QDialog {
    Q_OBJECT
public:
    // Runs a modal dialog (the card editor) and returns its result.
    using DialogExec = std::function<int(QDialog &)>;

    TTemplatesForm(TStudentsForm &editor, QWidget *parent = nullptr);
    ~TTemplatesForm() override;

    void setPrompter(Prompter *prompter) { prompter_ = prompter; }
    void setDialogExec(DialogExec exec) { exec_ = std::move(exec); }
    // The folder of the templates (`templatepath`).
    void setTemplateFolder(const QString &folder);
    // The journal kind the editor shows templates in.
    void setKindSource(std::function<int()> kind) { kind_ = std::move(kind); }

    QListWidget *list() const { return ListBox1; }
    QAction *command(const QString &name) const;
    QString selectedName() const;

    // Fills the list; with `reportDamaged`, templates that cannot be read are named in
    // one message.
    void FillList(bool reportDamaged = false);

public Q_SLOTS:
    void CreateTmplExecute();
    void EditTmplExecute();
    void CopyTmplExecute();
    void DeleteTmplExecute();

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class Start { Empty, FromSelected, CopyOfSelected };
    // Prepares the editor, shows it and saves on OK; `previousName` is deleted when the
    // template was saved under another name.
    void runEditor(Start start);
    Prompter &prompter() const;
    // Whether the template may be written under `name`: true when no other template has
    // it, else as the user answers the question. `replacedName` is the template edited.
    bool mayWrite(const QString &name, const QString &replacedName) const;
    int kind() const { return kind_ ? kind_() : 1; }

    TStudentsForm &editor_;
    std::unique_ptr<TemplateFolder> folder_;
    Prompter *prompter_ = nullptr;
    std::unique_ptr<Prompter> fallbackPrompter_;
    DialogExec exec_;
    std::function<int()> kind_;
    QListWidget *ListBox1 = nullptr;
    QToolBar *toolBar_ = nullptr;
};
