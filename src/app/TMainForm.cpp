/*
 * Runs the main window: it builds the commands from a table, connects them to their handlers and
 * keeps menus, toolbar and graduate list in step with one JournalSession. Commands act on the
 * session or on helpers that share it; the session's signals come back to journalOpened,
 * journalClosed and LoadMainList, so the window follows the journal whichever command changed it.
 * applyJournalState turns the journal's state into what is enabled and visible. The constructor
 * builds everything, and _FormCreate then loads settings and user data. Dialogs and messages go
 * through dialogRunner() and prompter(), which can be replaced at run time.
 */
#include "app/TMainForm.h"
#include "app/ServerJournalCommands.h"

#include "app/CardCommands.h"
#include "app/ExchangeCommands.h"
#include "app/FrdoExportFlow.h"

#include "app/CommandTable.h"
#include "app/DialogRunner.h"
#include "app/MainListView.h"
#include "app/Pictures.h"
#include "app/StartupRules.h"
#include "app/TAboutForm.h"
#include "app/TFilePropForm.h"
#include "app/TReferenceListForm.h"
#include "app/TSplash.h"
#include "app/TWizardForm.h"
#include "app/GraduateListRows.h"
#include "app/InstitutionNames.h"
#include "app/JournalPropertyValues.h"
#include "journal/MainListOrder.h"
#include "app/MainTuningHost.h"
#include "app/PrintCheckFlow.h"
#include "cards/JournalMarkLists.h"
#include "cards/DativeDictionary.h"
#include "cards/DativeDictionaryDialog.h"
#include "cards/TStudentsForm.h"
#include "core/MainSettings.h"
#include "layout_tuning/SettingsDialogValues.h"
#include "layout_tuning/TKorrectorForm.h"
#include "layout_tuning/TSettingsForm.h"
#include "printing/DocumentKinds.h"
#include "printing/DocumentPrinter.h"
#include "printing/FactoryLayouts.h"
#include "printing/JournalPrinting.h"
#include "printing/PrintRun.h"
#include "report/PdfExporter.h"
#include "report/Report.h"
#include "report/ui/PrinterOffsets.h"
#include "report/ui/ReportPreviewDialog.h"
#include "core/UserDataFolder.h"
#include "core/WidgetPrompter.h"
#include "help/ApplicationHelp.h"
#include "help/HelpKeywords.h"
#include "help/HintPanel.h"
#include "help/KeywordHelp.h"
#include "help/ManualLauncher.h"
#include "help/ReadHelpTopic.h"
#include "journal/JournalError.h"
#include "journal/JournalFile.h"
#include "journal/JournalStore.h"
#include "session/JournalSession.h"
#include "journal/JournalKind.h"
#include "journal/JournalProperties.h"
#include "journal/OutputTarget.h"
#include "journal/TGradixZQuery.h"
#include "templates/TTemplatesForm.h"
#include "templates/TemplateFolder.h"

#include <QAction>
#include <QSet>
#include <QCloseEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Hands the journal's questions to whichever prompter the window uses at the time.
class ForwardingPrompter : public Prompter
{
public:
    // Keeps only the reference, so it can be created while the window is still under construction.
    // It must not be used after the window is gone.
    explicit ForwardingPrompter(const TMainForm &form) : form_(form) {}
    QMessageBox::StandardButton ask(const QString &text, const QString &caption,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) override
    {
        return form_.prompter().ask(text, caption, buttons, defaultButton);
    }
    void message(const QString &text) override { form_.prompter().message(text); }
    QString openFileName(const QString &filter) override { return form_.prompter().openFileName(filter); }
    QString saveFileName(const QString &filter, const QString &proposed) override
    {
        return form_.prompter().saveFileName(filter, proposed);
    }

private:
    const TMainForm &form_;
};
} // namespace

// The session, the keyword help and several dialogs receive the forwarding prompter instead of the
// current one, so a later setPrompter reaches them without handing anything over again.
TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
    , m_widgetPrompter(std::make_unique<WidgetPrompter>(this))
    , m_forwardingPrompter(std::make_unique<ForwardingPrompter>(*this))
    , m_session(std::make_unique<JournalSession>(*m_forwardingPrompter))
    , m_keywordHelp(std::make_unique<KeywordHelp>(*m_forwardingPrompter))
    , m_report(std::make_unique<Report>())
    , m_printerOffsets(std::make_unique<PrinterOffsets>())
    , m_modalRunner(std::make_unique<ModalDialogRunner>())
{
    setObjectName(QStringLiteral("MainForm"));
    // A PDF saved from the preview never goes over a journal.
    PdfExporter::setTargetCheck(&OutputTarget::refusal);
    setWindowTitle(StartupRules::MainCaption);
    setWindowIcon(Pictures::applicationIcon());
    // Designed place and size; the stored geometry replaces them at start-up.
    move(210, 144);
    resize(940, 537);

    // The order matters. Menus and toolbar look their actions up by name, and before createActions
    // has run every lookup would give a null pointer.
    createActions();
    createMenus();
    createToolBar();
    createCentralArea();

    // Comes after the central area, because the tuning host created there takes the list by
    // reference, as do the command helpers below.
    createDialogs();
    // The card editor is passed as a function, so it is built when a command first needs it and
    // not at start-up.
    m_cardCommands = std::make_unique<CardCommands>(*m_session, *ListView1, this,
                                                    [this]() -> TStudentsForm & { return studentsForm(); });
    // Owned by the window.
    m_exchangeCommands = new ExchangeCommands(*m_session, *ListView1, this);
    m_frdoExport = new FrdoExportFlow(*m_session, *ListView1, this,
                                      [this](int row, const QString &key, int listRow) { openCardAt(row, key, listRow); });
    // Needs the exchange helper to exist already: its pointer is copied into the handlers, whereas
    // the card and FRDO helpers are looked up through the window when a command runs.
    wireCommands();
    JournalSession *session = m_session.get();
    session->setDialogRunner(m_modalRunner.get());
    connect(session, &JournalSession::journalOpened, this, &TMainForm::journalOpened);
    connect(session, &JournalSession::journalClosed, this, &TMainForm::journalClosed);
    connect(session, &JournalSession::captionChanged, this, &QWidget::setWindowTitle);
    connect(session, &JournalSession::stateChanged, this, [this] { applyJournalState(m_session->isOpen()); });
    // Nothing is lost when the card editor does not exist yet, since createCardEditor gives it the
    // mark lists of that moment.
    connect(session, &JournalSession::templateChanged, this, [this] {
        if (m_studentsForm)
            m_studentsForm->setMarkListItems(m_session->markLists());
    });
    connect(session, &JournalSession::listOrderChanged, this, &TMainForm::LoadMainList);
    connect(session, &JournalSession::cardsSaved, this, &TMainForm::LoadMainList);
    connect(session, &JournalSession::cardsChanged, this, &TMainForm::showCardsChanged);
    ApplicationHelp::setKeywordHelp(m_keywordHelp.get());
    ApplicationHelp::installF1(this, [] { return HelpKeywords::MainFormKeyword; });
    applyJournalState(false);
}

TMainForm::~TMainForm()
{
    // The journal is thrown away with the window; the window no longer follows it.
    m_session->disconnect(this);
    // The help registration is shared by the whole program, while the object it points to is
    // destroyed with this window; a pointer left behind would dangle.
    ApplicationHelp::setKeywordHelp(nullptr);
}

TSettings &TMainForm::mainSettings()
{
    return m_session->mainSettings();
}

JournalStore &TMainForm::journal() const
{
    return m_session->journal();
}

JournalMarkLists &TMainForm::markLists()
{
    return m_session->markLists();
}

// The name is kept because _FormCreate reads the hint text from this file, so it has to be set
// before that call.
void TMainForm::setHelpFile(const QString &fileName)
{
    m_helpFile = fileName;
    ApplicationHelp::setHelpFile(fileName);
}

// Gives null for a name the command table does not have; wireCommands turns that into a stop at
// start-up.
QAction *TMainForm::action(const QString &name) const
{
    return m_actions.value(name);
}

QMenu *TMainForm::submenu(const QString &name) const
{
    return m_submenus.value(name);
}

// Does the start-up work that follows construction. A layout or dictionary that fails to load is
// only logged and the window still opens.
void TMainForm::_FormCreate()
{
    // Loads into the session's own settings object, because the settings form has held a pointer
    // to it since createDialogs.
    MainSettings::load(m_session->mainSettings());
    // The shipped layouts go where the print commands look for them; a tuned layout stays.
    // A layout that could not be put in place is reported when it is printed.
    const QStringList errors = PrintRun::prepareUserData();
    for (const QString &error : errors)
        qWarning("%s", qUtf8Printable(error));
    m_referenceListForm->setFilePath(InstitutionNames::fileName(UserDataFolder::read()));
    QString dictionaryError;
    QStringList dictionaryProblems;
    // A dictionary can load and still report problems in its content. When loading fails, the
    // error goes to the front of the same list, so one loop logs both cases.
    if (!DativeDictionary::office().load(DativeDictionary::pathIn(UserDataFolder::read()), &dictionaryError,
                                         &dictionaryProblems))
        dictionaryProblems.prepend(dictionaryError);
    for (const QString &problem : dictionaryProblems)
        qWarning("%s", qUtf8Printable(problem));
    m_hintFrame->setText(ReadHelpTopic(m_helpFile, HelpKeywords::MainFormTopic));
    setWindowTitle(StartupRules::MainCaption);
    // From here on the state is that of a window without a journal: start-up kind, no properties,
    // default mark lists. The card editor, if it exists, is given the same lists.
    m_session->journal().setKind(JournalKind::AtStartUp);
    m_session->journal().properties().Clear();
    m_session->markLists().setDefaults();
    if (m_studentsForm)
        m_studentsForm->setMarkListItems(m_session->markLists());
    applyJournalState(false);
}

// Null goes back to the window's own message boxes. The forwarding prompter looks the current one
// up at each call, so no other object has to be told.
void TMainForm::setPrompter(Prompter *prompter)
{
    m_prompter = prompter;
}

Prompter &TMainForm::prompter() const
{
    return m_prompter ? *m_prompter : *m_widgetPrompter;
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // With a journal open, a false from CloseJournal cancels the closing: the window stays and no
    // settings are saved. Without one, the condition stops at isOpen.
    if (m_session->journal().isOpen() && !m_session->journal().CloseJournal(true)) {
        event->ignore();
        return;
    }
    // The geometry is taken only once closing is certain, and before the save below so that it is
    // included.
    for (const auto &[key, value] : StartupRules::geometryValues(*this))
        m_session->mainSettings().SetValue(key, value);
    MainSettings::save(m_session->mainSettings());
    event->accept();
}

// The session is given dialogRunner() and not the argument, so a null argument hands it the modal
// runner instead of a null pointer.
void TMainForm::setDialogRunner(DialogRunner *runner)
{
    m_dialogRunner = runner;
    m_session->setDialogRunner(&dialogRunner());
}

DialogRunner &TMainForm::dialogRunner() const
{
    return m_dialogRunner ? *m_dialogRunner : *m_modalRunner;
}

// Makes one QAction per row of the table and files it under its name in m_actions, where menus,
// toolbar, wiring and state updates find it. The row's tag goes into data(); for the document
// commands wireCommands reads the document number back from there.
void TMainForm::createActions()
{
    for (const CommandInfo &info : CommandTable::commands()) {
        auto *action = new QAction(info.caption, this);
        action->setObjectName(info.name);
        action->setIcon(Pictures::themeIcon(info.iconName));
        action->setIconVisibleInMenu(true);
        if (!info.shortcut.isEmpty()) {
            // The table's shortcuts are read in the portable notation, so the language of the
            // desktop does not change their meaning.
            QList<QKeySequence> keys{QKeySequence::fromString(info.shortcut, QKeySequence::PortableText)};
            if (info.name == QLatin1String("StudentEdit"))
                keys << QKeySequence(Qt::Key_Enter);   // the keypad Enter as well
            action->setShortcuts(keys);
        }
        action->setData(info.tag);
        action->setProperty("category", info.category);
        addAction(action);   // shortcuts work while the action's menu is closed
        m_actions.insert(info.name, action);
    }
    // The toolbar shows the properties command without its text.
    m_actions.value("FileProperties")->setIconText(QStringLiteral("Свойства журнала"));

}

void TMainForm::wireCommands()
{
    // Every command of the table and what it does, in one place. A command without a
    // handler, or a handler without a command, stops the program at its first start.
    ExchangeCommands *exchange = m_exchangeCommands;
    // The server helpers are built anew for each call, so they work with the dialog runner in
    // force at that moment.
    const QList<std::pair<QString, std::function<void()>>> handlers{
        {"FileExit", [this] { close(); }},
        {"FileNew", [this] { FileNewExecute(); }},
        {"FileOpen", [this] { FileOpenExecute(); }},
        {"FileSave", [this] { FileSaveExecute(); }},
        {"FileSaveAs", [this] { FileSaveAsExecute(); }},
        {"FileOpenServer", [this] { ServerJournalCommands(*m_session, dialogRunner(), this).openFromServer(); }},
        {"FileUpload", [this] { ServerJournalCommands(*m_session, dialogRunner(), this).upload(); }},
        {"FileClose", [this] { FileCloseExecute(); }},
        {"FileProperties", [this] { FilePropertiesExecute(); }},
        {"AboutAction", [this] { AboutActionExecute(); }},
        {"Help", [this] { HelpExecute(); }},
        {"Settings", [this] { SettingsExecute(); }},
        {"KorrectorAction", [this] { KorrectorActionExecute(); }},
        {"PrintCheckAction", [this] { PrintCheckActionExecute(); }},
        {"Action22", [this] { Action22Execute(); }},
        {"Action27", [this] { Action27Execute(); }},
        {"students_list", [this] { students_listExecute(); }},
        {"StudentCreate", [this] { m_cardCommands->StudentCreateExecute(); }},
        {"StudentEdit", [this] { m_cardCommands->StudentEditExecute(); }},
        {"StudentDelete", [this] { m_cardCommands->StudentDeleteExecute(); }},
        {"Action29", [this] { m_cardCommands->Action29Execute(); }},
        {"TemplateFromCard", [this] { m_cardCommands->TemplateFromCardExecute(); }},
        {"SpecEdit", [this] { SpecEditExecute(); }},
        {"DativeDictionary", [this] { DativeDictionaryExecute(); }},
        {"ImportCSV", [exchange] { exchange->ImportCSVExecute(); }},
        {"ImportCSVDF", [exchange] { exchange->ImportCSVDFExecute(); }},
        {"CsvExport", [exchange] { exchange->CsvExportExecute(); }},
        {"ExportCSVFio", [exchange] { exchange->ExportCSVFioExecute(); }},
        {"Export2Dbf", [exchange] { exchange->Export2DbfExecute(); }},
        {"ExportToIni", [exchange] { exchange->ExportToIniExecute(); }},
        {"Action26", [exchange] { exchange->Action26Execute(); }},
        {"Action16", [exchange] { exchange->Action16Execute(); }},
        {"ExportFrdo", [this] { m_frdoExport->ExportFrdoExecute(); }},
    };
    QSet<QString> &wired = m_wired;
    // Stops on a name the table lacks and on a name wired before. A second connection would
    // otherwise run two handlers for one trigger.
    auto wire = [&](const QString &name, std::function<void()> handler) {
        QAction *command = action(name);
        if (!command)
            qFatal("The command table has no command %s", qPrintable(name));
        if (wired.contains(name))
            qFatal("Command %s is wired twice", qPrintable(name));
        connect(command, &QAction::triggered, this, std::move(handler));
        wired.insert(name);
    };
    for (const auto &[name, handler] : handlers)
        wire(name, handler);
    // The per-graduate documents: the number is the command's tag.
    for (const QString &name : CommandTable::documentCommands()) {
        // The number is read once and captured by value, so each handler keeps its own. The tag is
        // in place because createActions ran earlier.
        const int number = action(name)->data().toInt();
        wire(name, [this, number] {
            if (DocumentKinds::isPerGraduate(number))
                PrintSelected(number);
        });
    }
    // The reverse check: the loops above find handlers without a command, this one finds commands
    // without a handler, such as a row newly added to the table.
    for (const CommandInfo &info : CommandTable::commands())
        if (!wired.contains(info.name))
            qFatal("Command %s has no handler", qPrintable(info.name));
}

// Fills a menu from its entries and calls itself for each submenu. Submenus are filed by name so
// that applyJournalState can show or hide them; names have to be unique, since insert replaces an
// earlier menu of the same name. A command that stands in several menus is one shared QAction, so
// changing its state once changes it everywhere.
void TMainForm::buildMenu(QMenu *menu, const QList<MenuEntry> &entries)
{
    for (const MenuEntry &entry : entries) {
        switch (entry.kind) {
        case MenuEntry::Command:
            menu->addAction(action(entry.name));
            break;
        case MenuEntry::Separator:
            menu->addSeparator();
            break;
        case MenuEntry::Submenu: {
            QMenu *sub = menu->addMenu(entry.caption);
            sub->setObjectName(entry.name);
            m_submenus.insert(entry.name, sub);
            buildMenu(sub, entry.entries);
            break;
        }
        }
    }
}

void TMainForm::createMenus()
{
    for (const MenuEntry &top : CommandTable::menuBar()) {
        QMenu *menu = menuBar()->addMenu(top.caption);
        menu->setObjectName(top.name);
        // Top-level menus are filed together with the nested ones, so their visibility follows the
        // same rules.
        m_submenus.insert(top.name, menu);
        buildMenu(menu, top.entries);
    }
    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("ListContextMenu"));
    buildMenu(m_contextMenu, CommandTable::contextMenu());
}

void TMainForm::createToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("Панель инструментов"));
    m_toolBar->setObjectName(QStringLiteral("MainToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setIconSize(QSize(24, 24));
    for (const MenuEntry &entry : CommandTable::toolBar()) {
        // An entry that is not a separator is taken as a command and must name an existing action.
        if (entry.kind == MenuEntry::Separator) {
            m_toolBar->addSeparator();
            continue;
        }
        m_toolBar->addAction(action(entry.name));
        // Overrides the text-beside-icon style of the toolbar for this one button. The button
        // exists only after addAction, so this cannot come earlier.
        if (entry.name == QLatin1String("FileProperties"))
            if (QWidget *button = m_toolBar->widgetForAction(action(entry.name)))
                qobject_cast<QToolButton *>(button)->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}

void TMainForm::createCentralArea()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ListView1 = new MainListView(central);
    // The list calls this with the ids whose cells it needs. A call that arrives while no journal
    // is open gets no rows instead of running a query.
    ListView1->setCellSource([this](const QList<qint64> &ids) {
        if (!m_session->journal().isOpen())
            return QList<GraduateListRow>();
        // A query of its own: the list paints while a command may have the work query open.
        const std::unique_ptr<TGradixZQuery> query = m_session->journal().readingQuery();
        return ReadGraduateListCells(*query, ids);
    });
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TMainForm::ListView1ColumnClick);
    connect(ListView1, &QWidget::customContextMenuRequested, this, &TMainForm::showContextMenu);
    // Goes through the action and not straight to the handler, so a double click obeys the same
    // rules as the menu and does nothing while editing is disabled.
    connect(ListView1, &QAbstractItemView::doubleClicked, this, [this] {
        if (action("StudentEdit")->isEnabled())
            action("StudentEdit")->trigger();
    });
    layout->addWidget(ListView1, 1);
    // Takes up the room when the list is hidden, so the hint panel stays at the bottom of the
    // window.
    layout->addStretch(0);

    m_hintFrame = new HintPanel(central);
    m_hintFrame->setFixedHeight(41);
    m_hintPanel = m_hintFrame->memo();
    layout->addWidget(m_hintFrame);

    setCentralWidget(central);
}

// Works down from the manual to the help file to a plain message; the first attempt that reports
// success ends the search.
void TMainForm::HelpExecute()
{
    if (ManualLauncher::open(m_manualOpener))
        return;
    // No PDF viewer on this desktop (or no PDF): the help file carries the manual too.
    if (m_keywordHelp->showKeyword(ManualLauncher::HelpKeyword, false))
        return;
    prompter().message(ManualLauncher::cannotOpenText());
}

// The position of the request is relative to the viewport of the list, not to the list with its
// header, so the viewport has to convert it.
void TMainForm::showContextMenu(const QPoint &pos)
{
    m_contextMenu->popup(ListView1->viewport()->mapToGlobal(pos));
}

// Recomputes m_uiState from the session and applies it to actions, submenus, list and captions.
// Call it after anything that changes whether a journal is open, its kind or its read-only state,
// as the code after changeKind does; otherwise the menus keep showing the old state.
void TMainForm::applyJournalState(bool journalOpen)
{
    m_uiState.journalOpen = journalOpen;
    // The journal is asked only while it is open. Without one, the flags fall back to false and
    // the kind to 0.
    m_uiState.journalReadOnly = journalOpen && m_session->journal().isReadOnly();
    m_uiState.journalKind = journalOpen ? m_session->journal().kind() : 0;
    m_uiState.journalOnServer = journalOpen && !m_session->journal().hasWorkingCopy();
    // Set here and not reset when the journal closes, so it tells for the rest of the run that
    // some journal has been open.
    if (journalOpen)
        m_uiState.journalOpenedInRun = true;
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(CommandStates::isEnabled(it.key(), m_uiState));
    // A menu is shown or hidden in its parent through its menuAction; setVisible on the QMenu
    // itself would concern only the popup.
    for (auto it = m_submenus.cbegin(); it != m_submenus.cend(); ++it)
        it.value()->menuAction()->setVisible(CommandStates::isSubmenuVisible(it.key(), m_uiState));
    submenu(CommandTable::StudentMenu)->setTitle(CommandStates::studentMenuCaption(m_uiState));
    ListView1->setVisible(CommandStates::isMainListVisible(m_uiState));
    if (!journalOpen)
        ListView1->clearRows();
    ApplyDocumentCommandVisibility();
    m_actions.value("FileSaveAs")->setText(CommandStates::saveAsCaption(m_uiState));
}

// Uses the m_uiState that applyJournalState has just filled. Visibility is decided apart from
// enabling: a disabled command stays in the menu greyed, an invisible one disappears from it.
void TMainForm::ApplyDocumentCommandVisibility()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setVisible(CommandStates::isVisible(it.key(), m_uiState));
}


void TMainForm::AboutActionExecute()
{
    dialogRunner().exec(*m_aboutForm);
}

void TMainForm::createDialogs()
{
    // Created once for the whole run; commands show and hide them.
    m_aboutForm = new TAboutForm(this);
    m_startChoice = new TSplash(this);
    m_filePropForm = new TFilePropForm(this);
    m_filePropForm->setPrompter(m_forwardingPrompter.get());
    m_wizardForm = new TWizardForm(this);
    m_wizardForm->setPrompter(m_forwardingPrompter.get());
    // The wizard is the parent, so this dialog is destroyed together with it.
    m_referenceListForm = new TReferenceListForm(m_wizardForm);
    m_referenceListForm->setMessageSink([this](const QString &text) { prompter().message(text); });
    m_wizardForm->setReferenceList(m_referenceListForm,
                                   [this](QDialog &dialog) { return dialogRunner().exec(dialog); });
    // Created before the settings form and the corrector form, which both take it by reference.
    m_tuningHost = std::make_unique<MainTuningHost>(*m_session, *ListView1, this, *m_printerOffsets);
    m_settingsForm = new TSettingsForm(*m_report, *m_forwardingPrompter, *m_tuningHost, this);
    // Only the address is passed here; the stored values are loaded into this object later, by
    // _FormCreate.
    m_settingsForm->setSettings(&m_session->mainSettings());
    m_korrectorForm = new TKorrectorForm(*m_forwardingPrompter, *m_tuningHost, this);
}

// Offers to create or open a journal and passes the answer to the same handlers the menu commands
// use. Does nothing when a journal is open already.
void TMainForm::OfferStartChoice()
{
    if (m_uiState.journalOpen)
        return;
    // The dialog is kept between calls, so the row picked last time has to be cleared or it would
    // stand as the new answer.
    m_startChoice->items()->clearSelection();
    m_startChoice->items()->setCurrentRow(-1);
    if (dialogRunner().exec(*m_startChoice) != QDialog::Accepted)
        return;
    switch (m_startChoice->choice()) {
    case TSplash::CreateJournal: FileNewExecute(); break;
    case TSplash::OpenJournal: FileOpenExecute(); break;
    case TSplash::NoChoice: break;
    }
}


void TMainForm::showError(const QString &text)
{
    prompter().message(text);
}

void TMainForm::journalOpened()
{
    // The session has read the journal's template and mark lists already.
    // Another journal's ticks and place mean nothing here.
    ListView1->clearRows();
    // The list is filled before applyJournalState decides whether it is shown.
    LoadMainList();
    applyJournalState(true);
    setWindowTitle(m_session->journal().caption());
}

// The list needs no clearing here, since applyJournalState empties it when no journal is open.
void TMainForm::journalClosed()
{
    applyJournalState(false);
    setWindowTitle(m_session->journal().caption());
}

// Reads only the ids, in the order named by the journal's sort property; the cells come later
// through the source set in createCentralArea. When reading fails, the list is emptied so that it
// does not go on showing rows that may no longer match the journal.
void TMainForm::LoadMainList()
{
    if (!m_session->journal().isOpen()) {
        ListView1->clearRows();
        return;
    }
    try {
        ListView1->refreshGraduates(ReadGraduateListIds(m_session->journal().workQuery(),
                                                        m_session->journal().properties().GetValue(JournalProperties::sort)));
    } catch (const JournalError &e) {
        ListView1->clearRows();
        showError(e.text());
    }
}

// Reads the ids as LoadMainList does but also passes on which cards changed, and it leaves the
// list as it stands when reading fails.
void TMainForm::showCardsChanged(const QList<qint64> &ids)
{
    if (!m_session->journal().isOpen())
        return;
    try {
        ListView1->showChangesElsewhere(
            ReadGraduateListIds(m_session->journal().workQuery(),
                                m_session->journal().properties().GetValue(JournalProperties::sort)),
            ids);
    } catch (const JournalError &e) {
        // Another user's change must not stop this one's work with a message box.
        qWarning("main list not read again: %s", qPrintable(e.text()));
    }
}

// Nothing is sorted here. The session takes the new order, and the list is read again when
// listOrderChanged arrives.
void TMainForm::ListView1ColumnClick(int column)
{
    m_session->orderListBy(column);
}

void TMainForm::FileNewExecute()
{
    // After this call the journal exists, so cancelling the wizard further down leaves it open
    // with its defaults; only a false here means there is nothing to set up.
    if (!m_session->newJournal())
        return;
    // The list takes the row's values as they stand now (its defaults included), so a
    // journal whose wizard is closed can still have its properties written.
    m_session->journal().reloadProperties();
    // The template names are read from the folder at each start, so files added since the last one
    // are offered.
    m_wizardForm->start(TemplateFolder(m_session->mainSettings().GetValue(MainSettings::templatePathKey)).names());
    if (dialogRunner().exec(*m_wizardForm) != QDialog::Accepted)
        return;
    const JournalPropertyValues values = m_wizardForm->values();
    values.writeWizardKeys(m_session->journal().properties());
    try {
        // The menus depend on the kind, so they are recomputed, but only when it really changed.
        // If changeKind throws, saveProperties is skipped and the message is shown.
        if (values.kind != m_session->journal().kind()) {
            m_session->journal().changeKind(values.kind);
            applyJournalState(true);
        }
        m_session->journal().saveProperties();
    } catch (const JournalError &e) {
        showError(e.text());
    }
}

void TMainForm::FileOpenExecute()
{
    m_session->openJournal();
}

void TMainForm::FileSaveExecute()
{
    if (m_session->journal().isOpen())
        m_session->journal().save();
}

void TMainForm::FileSaveAsExecute()
{
    if (m_session->journal().isOpen())
        m_session->journal().saveAs();
}

void TMainForm::FileCloseExecute()
{
    if (m_session->journal().isOpen())
        m_session->journal().close();
}

void TMainForm::FilePropertiesExecute()
{
    if (!m_session->journal().isOpen())
        return;
    // Starts the dialog from the journal's own values and not from entries that an earlier failed
    // save may have left in the list.
    m_session->journal().reloadProperties();
    m_filePropForm->fill(JournalPropertyValues::fromList(m_session->journal().properties()),
                         TemplateFolder(m_session->mainSettings().GetValue(MainSettings::templatePathKey)).names());
    if (dialogRunner().exec(*m_filePropForm) != QDialog::Accepted)
        return;
    const JournalPropertyValues values = m_filePropForm->values();
    // Changes only the property list in memory; saveProperties below writes it to the journal.
    values.writeDialogKeys(m_session->journal().properties());
    // Answering No to the question about the kind skips only changeKind; saveProperties still runs
    // for the other values. An error in either call ends the block with a message.
    try {
        // The print menu follows the kind: the user confirms before it changes.
        if (values.kind != m_session->journal().kind() &&
            prompter().ask(QStringLiteral("Изменить вид журнала на «%1»?\nМеню «Печать» будет предлагать "
                                          "документы журнала этого вида.")
                               .arg(JournalKind::caption(values.kind)),
                           QStringLiteral("Вид журнала"), QMessageBox::Yes | QMessageBox::No,
                           QMessageBox::No) == QMessageBox::Yes) {
            m_session->journal().changeKind(values.kind);
            applyJournalState(true);
        }
        m_session->journal().saveProperties();
    } catch (const JournalError &e) {
        showError(e.text());
    }
}

QList<int> TMainForm::rowsToCheck() const
{
    return ListView1->rowsToPrint();
}

// Brings the user from a message about a graduate to the field it concerns. The row is checked
// because the list may have changed since the message was made: with five rows, 0 to 4 pass and
// anything else is ignored. showRow has to come first, so that the edit command opens that
// graduate, and the field has to be set before the form is shown.
void TMainForm::openCardAt(int row, const QString &fieldKey, int listRow)
{
    if (row < 0 || row >= ListView1->rowCount())
        return;
    ListView1->showRow(row);
    studentsForm().focusOnNextShow(fieldKey, listRow);
    m_cardCommands->StudentEditExecute();
}

void TMainForm::PrintCheckActionExecute()
{
    if (!m_session->journal().isOpen())
        return;
    PrintCheckFlow flow(m_session->journal(), m_session->mainSettings(), dialogRunner(), prompter(), this);
    flow.setCardOpener([this](int row, const QString &key, int listRow) { openCardAt(row, key, listRow); });
    // The flow returns a document number that is handed back to it at the next call, so the choice
    // carries over from one check to the next.
    m_checkDocument = flow.onDemand(m_checkDocument, rowsToCheck(),
                                    m_session->listStatement());
}

void TMainForm::Akad_spr_newExecute()
{
    const auto *command = qobject_cast<QAction *>(sender());
    const int number = command ? command->data().toInt() : 0;
    if (DocumentKinds::isPerGraduate(number))
        PrintSelected(number);
}

void TMainForm::Action22Execute()
{
    PrintSelected(DocumentKinds::CheckDraft);
}

void TMainForm::Action27Execute()
{
    printWholeJournal(DocumentKinds::RegisterBook);
}

// Prints one document for the whole journal, so ticks and selection in the list play no part.
void TMainForm::students_listExecute()
{
    printWholeJournal(DocumentKinds::GraduateList);
}

void TMainForm::PrintSelected(int number)
{
    runPrint(number, ListView1->rowsToPrint());
}

void TMainForm::printWholeJournal(int number)
{
    // The register book's line numbers are checked against every graduate's registration number.
    runPrint(number, ListView1->allRows());
}

// The common path of the print commands. It equips a PrintRun with callbacks for checking,
// progress and preview, and starts it with print as the last step, so a callback set after that
// would come too late. The callbacks refer to local objects, which works because print is called
// before this function returns.
void TMainForm::runPrint(int number, const QList<int> &rows)
{
    if (!m_session->isOpen())
        return;
    PrintRun run(m_session->journal(), m_session->mainSettings(), m_session->markLists(), *m_report, prompter());
    // A new flow is made for each check, and its result goes back to the run. The card opener lets
    // the user go from a finding to the graduate's card.
    run.setCheck([this](int document, const QList<int> &checked, const QString &selectSql) {
        PrintCheckFlow check(m_session->journal(), m_session->mainSettings(), dialogRunner(), prompter(), this);
        check.setCardOpener([this](int row, const QString &key, int listRow) { openCardAt(row, key, listRow); });
        return check.beforePrinting(document, checked, selectSql);
    });
    // Many documents take a while: the window shows how far it is and lets the user stop.
    std::unique_ptr<QProgressDialog> progress;
    // A whole-journal document gets no progress window; the others count one step per row, so 3 of
    // 12 rows prepared shows a quarter.
    if (!PrintRun::isWholeJournal(number)) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Подготовка документов..."),
                                                     QStringLiteral("Отмена"), 0, int(rows.size()), this);
        progress->setWindowTitle(DocumentKinds::DocumentName(number));
        progress->setWindowModality(Qt::WindowModal);
        // Short runs finish without the window appearing; it is shown only when the work is
        // expected to take longer than half a second.
        progress->setMinimumDuration(500);
        // For a window-modal progress dialog setValue also processes pending events, which is how
        // a click on the cancel button gets noticed. Returning false tells the run to stop.
        run.setProgress([&progress](int prepared, int) {
            progress->setValue(prepared);
            return !progress->wasCanceled();
        });
        // Hides the progress window once preparation is over, even when fewer documents than rows
        // were made and the bar never reached its end.
        run.setPreparationDone([&progress] { progress->reset(); });
    }
    // The argument can be ignored, because the run was given *m_report and the preview shows that
    // same object.
    run.setPreview([this](Report &) { showPrintPreview(); });
    run.print(number, rows, m_session->listStatement());
}

// The preview is made for one showing and destroyed afterwards; the report and the printer offsets
// belong to the window and remain.
void TMainForm::showPrintPreview()
{
    ReportPreviewDialog preview(*m_report, *m_printerOffsets, prompter(), this);
    preview.setObjectName(QStringLiteral("PreviewForm"));
    ApplicationHelp::installF1(&preview, [] { return HelpKeywords::PreviewKeyword; });
    dialogRunner().exec(preview);
}

// ---------------------------------------------------------------- cards and templates

void TMainForm::createCardEditor()
{
    // Makes repeated calls harmless, so studentsForm and templatesForm can each call this first.
    // Both forms are built together because the templates form works with the card form.
    if (m_studentsForm)
        return;
    m_studentsForm = new TStudentsForm(this);
    m_studentsForm->setPrompter(m_forwardingPrompter.get());
    m_studentsForm->setMainSettings(&m_session->mainSettings());
    // The template is fetched through a function when the form asks for it, so it follows the
    // journal open at that time.
    m_studentsForm->setJournalTemplateSource([this] { return journalTemplate(); });
    m_studentsForm->setMarkListItems(m_session->markLists());
    m_studentsForm->setTemplateFromCardHandler(
        [this](const TSettings &card) { m_cardCommands->saveTemplateFromCard(card); });
    // Takes the card form by reference, so one editor serves both graduates and templates.
    m_templatesForm = new TTemplatesForm(*m_studentsForm, this);
    m_templatesForm->setPrompter(m_forwardingPrompter.get());
    m_templatesForm->setDialogExec([this](QDialog &dialog) { return dialogRunner().exec(dialog); });
    m_templatesForm->setKindSource([this] { return m_session->journal().kind(); });
}

TStudentsForm &TMainForm::studentsForm()
{
    createCardEditor();
    return *m_studentsForm;
}

TTemplatesForm &TMainForm::templatesForm()
{
    createCardEditor();
    return *m_templatesForm;
}

TSettings TMainForm::journalTemplate()
{
    return m_session->journalTemplate();
}

// When the template is read again, the new mark lists reach the card editor through the
// templateChanged connection made in the constructor.
void TMainForm::LoadJournalMarkLists()
{
    m_session->reloadTemplate();
}

void TMainForm::SpecEditExecute()
{
    TTemplatesForm &list = templatesForm();
    list.setTemplateFolder(m_session->mainSettings().GetValue(MainSettings::templatePathKey));
    dialogRunner().exec(list);
    // Runs however the dialog was closed, because templates may have been changed while it was
    // open.
    LoadJournalMarkLists();
}

void TMainForm::SettingsExecute()
{
    // A stored number that cannot be read leaves that spin edit and the later ones as they were.
    SettingsDialogValues values = m_settingsForm->values();
    values.read(m_session->mainSettings());
    m_settingsForm->setValues(values);
    // Cancelling leaves the main settings untouched, and the form is filled from them again at the
    // next opening. Accepted values go into the settings in memory; closeEvent saves them.
    if (dialogRunner().exec(*m_settingsForm) == QDialog::Accepted)
        m_settingsForm->values().write(m_session->mainSettings());
}

// The dialog works on the shared dictionary that _FormCreate loaded, not on one of its own.
void TMainForm::DativeDictionaryExecute()
{
    DativeDictionaryDialog dialog(DativeDictionary::office(), prompter(), this);
    dialogRunner().exec(dialog);
}

void TMainForm::KorrectorActionExecute()
{
    dialogRunner().exec(*m_korrectorForm);
}
