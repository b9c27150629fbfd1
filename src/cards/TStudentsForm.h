#pragma once

#include "cards/CardEditorRules.h"
#include "cards/CardKeys.h"
#include "core/TSettings.h"

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>

class CardGrid;
class DeclensionAdapter;
class FrdoCardTab;
class JournalMarkLists;
class Prompter;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolBar;
class QWidget;

// The card editor: one modal window, created once and reused, that edits a graduate
// card (card mode) or a speciality template (template mode). A command prepares it
// (ResetEditor, SetEditorMode, CardToEditor), shows it and, on OK, reads it back with
// EditorToCard; the window itself writes nothing. Between commands it keeps the last
// card, which printing reads.
//
// Controls carry the names of the card keys (FIOEdit, KursGrid, ...), so tests and
// the hint topics find them by name.
class TStudentsForm : public QDialog {
    Q_OBJECT
public:
    using Mode = CardEditorRules::Mode;

    explicit TStudentsForm(QWidget *parent = nullptr);
    ~TStudentsForm() override;

    // Messages (declension) and questions (deleting a row) go through the prompter.
    void setPrompter(Prompter *prompter);
    // The main settings list: the auto-load flags of new cards.
    void setMainSettings(const TSettings *settings) { mainSettings_ = settings; }
    // Where "Из шаблона" reads the journal's template from.
    void setJournalTemplateSource(std::function<TSettings()> source) { journalTemplate_ = std::move(source); }
    // The journal's mark lists become the items of VKRBallEdit, GAKBallEdit, VstIspEdit.
    void setMarkListItems(const JournalMarkLists &lists);
    // What "Создать шаблон из карточки" hands the card to; without it the button is hidden.
    void setTemplateFromCardHandler(std::function<void(const TSettings &)> handler);

    // ---- The four operations on a card list ----
    void ResetEditor();
    void SetEditorMode(Mode mode, int kind);
    void CardToEditor(const TSettings &card, bool autoLoad);
    void EditorToCard(TSettings &card) const;
    void ApplyJournalTemplate();
    // A card of a journal open only for reading: shown as it is, nothing of it can be
    // changed, a note at the top says so, and there is no OK (the window only closes).
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }
    QLabel *readOnlyNote() const { return ReadOnlyNote; }

    // The note lines of a loaded card into the additional-information memo.
    void setNotesMemo(const TSettings &card);

    // ---- Mark-list tab ----
    void LoadMarkGrids(const TSettings &card);
    void StoreMarkGrids(TSettings &card) const;
    void DefaultMarkGrid();
    void DefaultEntranceGrid();

    Mode mode() const { return rules_.mode(); }
    int kind() const { return rules_.kind(); }
    const CardEditorRules &rules() const { return rules_; }

    // ---- Controls ----
    // The next time the window is shown, the field of `cardKey` (a student field, or a
    // list's count key with `listRow` from 1) gets the focus instead of the full name.
    void focusOnNextShow(const QString &cardKey, int listRow = 0);
    QWidget *field(const QString &key) const;           // the control of a student field
    QList<QWidget *> fieldLabels(const QString &key) const;
    QString fieldValue(const QString &key) const;       // as EditorToCard writes it
    CardGrid *grid(CardKeys::ListId list) const;
    CardGrid *markListGrid() const { return MarkListGrid; }
    CardGrid *entranceGrid() const { return InIspGrid; }
    CardGrid *currentGrid() const { return currentGrid_; }
    QTabWidget *tabs() const { return AllTab; }
    QWidget *tab(const QString &name) const;
    bool isTabShown(const QString &name) const;
    QLineEdit *templateNameEdit() const { return TemplNameEdit; }
    QPlainTextEdit *notesMemo() const { return DopSvMemo; }
    QPlainTextEdit *hintMemo() const { return StaticText1; }
    QPushButton *fromTemplateButton() const { return FromTemplateButton; }
    QPushButton *templateFromCardButton() const { return TemplateFromCardButton; }
    // The computed dative beside the full name, shown where the dative field is hidden.
    QLabel *dativeNote() const { return DativeNote; }
    QPushButton *okButton() const { return OkButton; }
    QPushButton *cancelButton() const { return CancelButton; }
    QAction *rowAction(const QString &name) const; // AddItem, DeleteItem, UpItem, DownItem
    // The tab "Для ФИС ФРДО" (card mode only).
    FrdoCardTab *frdoTab() const { return frdoTab_; }

    // The hint text of a tab: "<card mode text>|<template mode text>".
    void setTabHint(const QString &tabName, const QString &hint);

public Q_SLOTS:
    void AddItem();
    void DeleteItem();
    void UpItem();
    void DownItem();
    void FIOEditChange();
    void SexBoxChange();
    void ZEGosEditChange();
    void UzInYearExit();
    void AllTabChange();
    void TemplateFromCardClick();

    // Ends the editing of a grid cell first, so what was typed is kept; refuses an
    // impossible date and characters the journal's code page lacks, naming the field.
    void accept() override;
    // Asks before a changed card (or template) is thrown away.
    void reject() override;

public:
    // Whether anything was changed since the window was shown.
    bool isChanged() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    // Moves the selected row of the current list one up (-1) or down (+1).
    void moveItem(int step);
    struct FieldWidgets {
        const CardKeys::StudentField *fieldDef = nullptr;
        QWidget *control = nullptr;
        QList<QWidget *> labels;
        bool enabled = true; // as the mode set it; EditorToCard skips disabled fields in template mode
    };

    void createFields();
    QWidget *createStudentTab();
    QWidget *createListTab(CardKeys::ListId list);
    QWidget *createMarkTab();
    QWidget *createNotesTab();
    QLabel *label(const QString &key, const char *text);
    void setFieldValue(const QString &key, const QString &value);
    void setFieldState(FieldWidgets &f, bool shown, bool enabled);
    void loadListSection(CardKeys::ListId list, const TSettings &card);
    void loadNotesMemo(const TSettings &card);
    void setRowShortcuts(bool on);
    void showPendingFocus();
    void fillMarkGrid(CardGrid *grid, int firstCode, const QStringList &entries);
    QString declineFullName(bool adjustCase);
    void showDativeNote();
    // On OK: false, with the focus on the sex box, when the sex is not known and the user
    // chooses to give it before the card is saved.
    bool sexIsSettled();
    // On OK: offers to remember a dative the user corrected by hand for later cards.
    void offerToRememberDative();

    // A text the window writes: where it stands, in the words of the window, and how to
    // put a new text in.
    struct TextPlace {
        QString caption;
        QString text;
        std::function<void(const QString &)> replace;
        QWidget *control = nullptr;
    };
    QList<TextPlace> textPlaces() const;
    // False, after telling the user, while a date field holds an impossible date.
    bool datesAreReal();
    // False, after telling the user (and replacing on request), while a text holds
    // characters the journal's code page lacks.
    bool textsFitTheCodePage();
    void showControl(QWidget *control);
    TSettings currentState() const;

    Prompter *prompter_ = nullptr;
    std::unique_ptr<Prompter> fallbackPrompter_;
    std::unique_ptr<DeclensionAdapter> decliner_;
    const TSettings *mainSettings_ = nullptr;
    std::function<TSettings()> journalTemplate_;
    CardEditorRules rules_{Mode::Card, 1};
    bool settingSex_ = false;
    bool readOnly_ = false;
    bool dativeTypedByHand_ = false;   // the dative was edited after it was last declined
    std::function<void(const TSettings &)> templateFromCard_;
    TSettings shownState_;

    QHash<QString, FieldWidgets> fields_; // by lower-case key
    QHash<QString, QString> tabHints_;
    QList<CardGrid *> listGrids_;
    QList<QLabel *> markCodeLabels_;   // the meanings of the mark codes under the tables
    CardGrid *currentGrid_ = nullptr;
    QString focusKey_;
    int focusRow_ = 0;

    QWidget *TemplPanel = nullptr;
    QLineEdit *TemplNameEdit = nullptr;
    QTabWidget *AllTab = nullptr;
    QPlainTextEdit *DopSvMemo = nullptr;
    CardGrid *MarkListGrid = nullptr;
    CardGrid *InIspGrid = nullptr;
    QPlainTextEdit *StaticText1 = nullptr;
    QPushButton *FromTemplateButton = nullptr;
    QPushButton *TemplateFromCardButton = nullptr;
    QLabel *DativeNote = nullptr;
    QLabel *ReadOnlyNote = nullptr;
    QPushButton *OkButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QHash<QString, QAction *> rowActions_;
    QHash<QString, QWidget *> tabPages_;
    QList<QWidget *> rowHolders_;
    QList<QGroupBox *> groupBoxes_;
    FrdoCardTab *frdoTab_ = nullptr;
};
