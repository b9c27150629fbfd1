#pragma once

#include "app/CommandStates.h"

#include <QHash>
#include <QMainWindow>

class DialogRunner;
class MainListView;
class QAction;
class QMenu;
class QPlainTextEdit;
class QToolBar;
class TAboutForm;
struct MenuEntry;

// The main window: menus, toolbar and context menu built from the command table, the
// list of graduates and the hint panel. Commands forward to the classes that hold
// their rules; the window only shows their results.
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    QAction *action(const QString &name) const;
    QMenu *submenu(const QString &name) const;
    MainListView *mainList() const { return ListView1; }
    QPlainTextEdit *hintPanel() const { return m_hintPanel; }
    QToolBar *toolBar() const { return m_toolBar; }
    const JournalUiState &journalUiState() const { return m_uiState; }

    // Modal dialogs go through the runner; tests put in a scripted one.
    void setDialogRunner(DialogRunner *runner);
    DialogRunner &dialogRunner() const;

    // Switches every journal-dependent element to its state for an open journal or
    // for no open journal.
    void applyJournalState(bool journalOpen);
    void ApplyDocumentCommandVisibility();
    void updateCaption(bool journalOpen, const QString &journalFile);

public slots:
    void AboutActionExecute();

protected:
    void showContextMenu(const QPoint &pos);

private:
    void createActions();
    void buildMenu(QMenu *menu, const QList<MenuEntry> &entries);
    void createMenus();
    void createToolBar();
    void createCentralArea();

    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_submenus;
    MainListView *ListView1 = nullptr;
    QPlainTextEdit *m_hintPanel = nullptr;
    QToolBar *m_toolBar = nullptr;
    QMenu *m_contextMenu = nullptr;
    TAboutForm *m_aboutForm = nullptr;
    JournalUiState m_uiState;
    DialogRunner *m_dialogRunner = nullptr;
    std::unique_ptr<DialogRunner> m_modalRunner;
};
