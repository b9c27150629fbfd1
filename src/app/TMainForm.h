#pragma once

#include "app/CommandStates.h"
#include "core/TSettings.h"

#include <QHash>
#include <QSet>
#include <QMainWindow>

#include <functional>

class CardCommands;
class ExchangeCommands;
class FrdoExportFlow;
class DialogRunner;
class HintPanel;
class MainTuningHost;
class TKorrectorForm;
class TSettingsForm;
class PrinterOffsets;
class Report;
class JournalMarkLists;
class TStudentsForm;
class TTemplatesForm;
class JournalSession;
class JournalStore;
class KeywordHelp;
class Prompter;
class MainListView;
class QAction;
class QMenu;
class QPlainTextEdit;
class QToolBar;
class TAboutForm;
class TFilePropForm;
class TReferenceListForm;
class TSplash;
class TWizardForm;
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
    // Whether command `name` was connected to its handler.
    bool isWired(const QString &name) const { return m_wired.contains(name); }
    QMenu *submenu(const QString &name) const;
    MainListView *mainList() const { return ListView1; }
    QPlainTextEdit *hintPanel() const { return m_hintPanel; }
    HintPanel *hintFrame() const { return m_hintFrame; }
    KeywordHelp &keywordHelp() const { return *m_keywordHelp; }
    QToolBar *toolBar() const { return m_toolBar; }
    const JournalUiState &journalUiState() const { return m_uiState; }
    // The report object all print commands prepare into.
    Report &frxReport1() const { return *m_report; }

    // The second initialisation step: main settings list and user data folder, hint
    // text, caption, an empty journal properties list, the no-journal state.
    void _FormCreate();
    TSettings &mainSettings();
    // The journal session every command talks to, and its open journal.
    JournalSession &session() const { return *m_session; }
    JournalStore &journal() const;

    // The compiled help file in the installation folder.
    const QString &helpFile() const { return m_helpFile; }
    void setHelpFile(const QString &fileName);
    // How "Справка" opens the manual; tests put in their own.
    void setManualOpener(std::function<bool(const QUrl &)> opener) { m_manualOpener = std::move(opener); }

    // Questions, messages and file choices go through the prompter.
    void setPrompter(Prompter *prompter);
    Prompter &prompter() const;

    // Modal dialogs go through the runner; tests put in a scripted one.
    void setDialogRunner(DialogRunner *runner);
    DialogRunner &dialogRunner() const;

    // Switches every journal-dependent element to its state for an open journal or
    // for no open journal.
    void applyJournalState(bool journalOpen);
    void ApplyDocumentCommandVisibility();
    // Re-reads the graduates and refills the main list in the stored order.
    void LoadMainList();
    // Cards changed (here or by another user of a shared journal; `ids` empty: any may
    // have): their rows are read again, the list order too, the user's ticks, selection
    // and scroll position kept.
    void showCardsChanged(const QList<qint64> &ids);

    // The start choice when no journal is open: new journal, open journal or nothing.
    void OfferStartChoice();

    TSplash *startChoiceDialog() const { return m_startChoice; }
    TWizardForm *wizardForm() const { return m_wizardForm; }
    TFilePropForm *filePropForm() const { return m_filePropForm; }
    TAboutForm *aboutForm() const { return m_aboutForm; }
    TReferenceListForm *referenceListForm() const { return m_referenceListForm; }
    TSettingsForm *settingsForm() const { return m_settingsForm; }
    TKorrectorForm *korrectorForm() const { return m_korrectorForm; }

    // The card editor, built once (start-up builds it behind the splash picture).
    void createCardEditor();
    TStudentsForm &studentsForm();
    TTemplatesForm &templatesForm();
    // The open journal's mark lists (defaults while no journal is open).
    JournalMarkLists &markLists();
    // Reads the journal's template into the mark lists and the editor's mark items.
    void LoadJournalMarkLists();
    // The journal's speciality template; a template that cannot be read is reported.
    TSettings journalTemplate();
    CardCommands &cardCommands() { return *m_cardCommands; }

public slots:
    void FileNewExecute();
    void FileOpenExecute();
    void FileSaveExecute();
    void FileSaveAsExecute();
    void FileCloseExecute();
    void FilePropertiesExecute();
    void AboutActionExecute();
    void HelpExecute();
    void ListView1ColumnClick(int column);
    // The parameters dialog: the settings keys it shows are written back on "ОК".
    void SettingsExecute();
    void KorrectorActionExecute();
    // "Проверить перед печатью": the check of the ticked and selected graduates.
    void PrintCheckActionExecute();
    // Print commands: the numbered documents (the number is the command's tag), the
    // check draft, the register book and the list of graduates.
    void Akad_spr_newExecute();
    void Action22Execute();
    void Action27Execute();
    void students_listExecute();
    void SpecEditExecute();
    void DativeDictionaryExecute();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showContextMenu(const QPoint &pos);

private:
    void createActions();
    void wireCommands();
    void buildMenu(QMenu *menu, const QList<MenuEntry> &entries);
    void createMenus();
    void createToolBar();
    void createCentralArea();
    void createDialogs();
    void journalOpened();
    void journalClosed();
    void showError(const QString &text);
    // The check before printing, for the ticked and selected rows.
    QList<int> rowsToCheck() const;
    void openCardAt(int row, const QString &fieldKey, int listRow);
    // Per-graduate printing of document `number` for the ticked and selected rows.
    void PrintSelected(int number);
    void printWholeJournal(int number);
    void runPrint(int number, const QList<int> &rows);
    void showPrintPreview();

    QHash<QString, QAction *> m_actions;
    QSet<QString> m_wired;
    QHash<QString, QMenu *> m_submenus;
    MainListView *ListView1 = nullptr;
    QPlainTextEdit *m_hintPanel = nullptr;
    HintPanel *m_hintFrame = nullptr;
    QToolBar *m_toolBar = nullptr;
    QMenu *m_contextMenu = nullptr;
    TAboutForm *m_aboutForm = nullptr;
    TSplash *m_startChoice = nullptr;
    TWizardForm *m_wizardForm = nullptr;
    TFilePropForm *m_filePropForm = nullptr;
    TReferenceListForm *m_referenceListForm = nullptr;
    TSettingsForm *m_settingsForm = nullptr;
    TKorrectorForm *m_korrectorForm = nullptr;
    JournalUiState m_uiState;
    QString m_helpFile;
    Prompter *m_prompter = nullptr;
    std::unique_ptr<Prompter> m_widgetPrompter;
    std::unique_ptr<Prompter> m_forwardingPrompter;
    std::unique_ptr<JournalSession> m_session;
    std::unique_ptr<KeywordHelp> m_keywordHelp;
    std::function<bool(const QUrl &)> m_manualOpener;
    std::unique_ptr<Report> m_report;
    std::unique_ptr<PrinterOffsets> m_printerOffsets;
    std::unique_ptr<MainTuningHost> m_tuningHost;
    DialogRunner *m_dialogRunner = nullptr;
    int m_checkDocument = 5;    // the document the last check was for
    TStudentsForm *m_studentsForm = nullptr;
    TTemplatesForm *m_templatesForm = nullptr;

    std::unique_ptr<DialogRunner> m_modalRunner;
    std::unique_ptr<CardCommands> m_cardCommands;
    ExchangeCommands *m_exchangeCommands = nullptr;
    FrdoExportFlow *m_frdoExport = nullptr;
};
