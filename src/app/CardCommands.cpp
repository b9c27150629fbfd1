/*
 * Runs the commands on graduate cards. LoadCard() fills the editor from the journal,
 * runEditorAndSave() shows it and takes the typed card back, and the create and edit commands join
 * these with their own save step. Commands that change cards then tell the session through
 * cardsWritten(). Row numbers count from 0 and may stop matching once the list is sorted again, so
 * a card is followed by its id. LoadCard() lets JournalError pass to its caller.
 */
#include "app/CardCommands.h"

#include "app/DialogRunner.h"
#include "cards/CardStore.h"
#include "cards/FrdoCardTab.h"
#include "cards/TStudentsForm.h"
#include "core/MainSettings.h"
#include "core/Prompter.h"
#include "journal/FrdoStore.h"
#include "journal/GraduateSelection.h"
#include "journal/JournalError.h"
#include "journal/JournalStore.h"
#include "session/JournalSession.h"
#include "templates/TemplateFolder.h"
#include "templates/TemplateFromCard.h"

#include <QInputDialog>
#include <QScopeGuard>
#include <QItemSelectionModel>
#include <QSet>

int CardCommands::selectedRow() const
{
    return list_.selectedRow();
}

// The session must have its dialog runner set before a command opens a window. It is looked up on
// each call, so a runner replaced later takes effect at once.
DialogRunner &CardCommands::dialogs() const
{
    return *session_.dialogRunner();
}

QString CardCommands::LoadCard(int position)
{
    TStudentsForm &editor = editor_();
    // Positions count from 1 and rows from 0: position 3 reads the id of row 2. The card and its
    // FrdoStore part are read before ResetEditor(), so a JournalError from these reads leaves the
    // editor's contents as they were.
    const QString id = QString::number(list_.rowId(position - 1));
    TSettings card = CardStore(session_.journal().workQuery(), session_.fieldTypeMap()).LoadCard(id);
    FrdoStore::appendTo(session_.journal().workQuery(), id, card);
    editor.ResetEditor();
    editor.setNotesMemo(card);
    editor.setMarkListItems(session_.markLists());
    editor.CardToEditor(card, false);
    return id;
}

// Each round takes a fresh card from the editor and hands it to `save`, which reports failure by
// raising JournalError; other exceptions leave this method. False means the window was closed
// without accepting, so nothing was saved.
template <typename Save>
bool CardCommands::runEditorAndSave(Save save)
{
    TStudentsForm &editor = editor_();
    while (dialogs().exec(editor) == QDialog::Accepted) {
        TSettings card;
        editor.EditorToCard(card);
        try {
            save(card);
            return true;
        } catch (const JournalError &e) {
            // Nothing was written; the window opens again with what was typed.
            session_.prompter().message(e.text());
        }
    }
    return false;
}

void CardCommands::StudentCreateExecute()
{
    JournalStore &journal = session_.journal();
    if (!journal.isOpen())
        return;
    TStudentsForm &editor = editor_();
    editor.ResetEditor();
    editor.SetEditorMode(TStudentsForm::Mode::Card, journal.kind());
    editor.setMarkListItems(session_.markLists());
    TSettings templ = session_.journalTemplate();
    // Set after the template is fetched, so a new card starts with "-" here whatever the template
    // holds for this field.
    templ.SetValue(QStringLiteral("SexBox"), QStringLiteral("-"));
    editor.CardToEditor(templ, true);
    editor.frdoTab()->load(FrdoStore::loadDefaults(journal.workQuery()));
    editor.setWindowTitle(QStringLiteral("Добавить карточку выпускника"));
    const bool saved = runEditorAndSave([&](const TSettings &card) {
        // The empty id and version 0 go with a card that is not in the journal yet; editing passes
        // the id and version it has read.
        journal.writeCard({}, 0, [&] { CardStore(journal.workQuery(), session_.fieldTypeMap()).SaveCard({}, card); });
    });
    if (saved)
        session_.cardsWritten();
}

void CardCommands::StudentEditExecute()
{
    JournalStore &journal = session_.journal();
    const int row = selectedRow();
    if (!journal.isOpen() || row < 0)
        return;
    TStudentsForm &editor = editor_();
    // A card of a shared journal is held while the editor has it; another user's editor
    // holds it already: this one may only read it.
    const qint64 cardId = list_.rowId(row);
    bool readOnly = journal.isReadOnly();
    if (!readOnly) {
        const QString heldBy = journal.holdCard(cardId, list_.cellText(row, 1).trimmed());
        if (!heldBy.isEmpty()) {
            if (session_.prompter().ask(heldBy + QStringLiteral("\nОткрыть её только для чтения?"),
                                     QStringLiteral("Карточка занята"), QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes)
                != QMessageBox::Yes)
                return;
            readOnly = true;
        }
    }
    // The guard is set only after the question, so declining never releases a card another user
    // holds. It looks at `readOnly` when the method ends: a hold taken here is given back on every
    // later return, a failed load included.
    const auto release = qScopeGuard([&] {
        if (!readOnly)
            journal.releaseCard(cardId);
    });
    QString id;
    // A shared journal counts the card's changes: a save over a change someone made since
    // this read is refused rather than lost.
    qint64 seenVersion = 0;
    try {
        // The version is read before the card. If someone saves in between, the card is newer than
        // the version and this save is refused; the other order would pair old contents with a new
        // version and let that change be overwritten.
        seenVersion = journal.cardVersion(QString::number(cardId));
        id = LoadCard(row + 1);
    } catch (const JournalError &e) {
        session_.prompter().message(e.text());
        return;
    }
    editor.SetEditorMode(TStudentsForm::Mode::Card, journal.kind());
    editor.setWindowTitle(QStringLiteral("Редактировать карточку выпускника - ") + editor.fieldValue(QStringLiteral("FIOEdit")));
    if (readOnly) {
        // The card can be read, not changed: nothing is typed only to be thrown away.
        editor.setReadOnly(true);
        dialogs().exec(editor);
        // The same editor serves the other commands, so the read-only state is undone before
        // leaving.
        editor.setReadOnly(false);
        return;
    }
    const bool saved = runEditorAndSave([&](const TSettings &card) {
        journal.writeCard(id, seenVersion,
                          [&] { CardStore(journal.workQuery(), session_.fieldTypeMap()).SaveCard(id, card); });
    });
    if (!saved)
        return;
    session_.cardsWritten({id.toLongLong()});
    // The same graduate stays selected, wherever the new values sort him.
    for (int r = 0; r < list_.rowCount(); ++r)
        if (QString::number(list_.rowId(r)) == id)
            list_.selectRow(r);
}

void CardCommands::StudentDeleteExecute()
{
    JournalStore &journal = session_.journal();
    const int row = selectedRow();
    if (!journal.isOpen() || row < 0)
        return;
    // The question names whom it is about: the selection may not be where the user thinks.
    const QString name = list_.cellText(row, 1).trimmed();
    const QString question =
        name.isEmpty() ? QStringLiteral("Вы действительно хотите удалить данную карточку выпускника?")
                       : QStringLiteral("Вы действительно хотите удалить карточку выпускника «%1»?").arg(name);
    if (session_.prompter().ask(question,
                             QStringLiteral("Удаление"), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    try {
        CardStore(journal.workQuery(), session_.fieldTypeMap()).DeleteCard(QString::number(list_.rowId(row)));
    } catch (const JournalError &e) {
        session_.prompter().message(e.text());
    }
    session_.cardsWritten({list_.rowId(row)});
}

void CardCommands::TemplateFromCardExecute()
{
    JournalStore &journal = session_.journal();
    const int row = selectedRow();
    if (!journal.isOpen() || row < 0)
        return;
    try {
        // The card comes straight from CardStore, so unlike LoadCard() this neither touches the
        // editor nor appends the FrdoStore fields.
        const CardStore store(journal.workQuery(), session_.fieldTypeMap());
        saveTemplateFromCard(store.LoadCard(QString::number(list_.rowId(row))));
    } catch (const JournalError &e) {
        session_.prompter().message(e.text());
    }
}

void CardCommands::saveTemplateFromCard(const TSettings &card)
{
    const TemplateFolder folder(session_.mainSettings().GetValue(QString::fromLatin1(MainSettings::templatePathKey)));
    auto askName = [this](const QString &proposed) {
        QInputDialog dialog(parent_);
        dialog.setObjectName(QStringLiteral("TemplateNameDialog"));
        dialog.setWindowTitle(QStringLiteral("Создать шаблон из карточки"));
        dialog.setLabelText(QStringLiteral("Имя шаблона:"));
        dialog.setOkButtonText(QStringLiteral("ОК"));
        dialog.setCancelButtonText(QStringLiteral("Отмена"));
        dialog.setTextValue(proposed);
        dialog.resize(420, dialog.sizeHint().height());
        return dialogs().exec(dialog) == QDialog::Accepted ? dialog.textValue() : QString();
    };
    TemplateFromCard::save(card, session_.journal().kind(), session_.markLists(), folder, askName, session_.prompter());
}

void CardCommands::Action29Execute()
{
    JournalStore &journal = session_.journal();
    if (!journal.isOpen())
        return;
    GraduateSelection *list = &list_;
    QList<int> rows = list->checkedRows();
    const int selected = selectedRow();
    // The selected row joins the checked ones unless it is among them: rows 4 and 1 checked with
    // row 2 selected give 1, 2, 4 after sorting.
    if (selected >= 0 && !rows.contains(selected))
        rows << selected;
    std::sort(rows.begin(), rows.end());
    QList<qint64> ids;
    for (int r : rows)
        ids << list->rowId(r);

    TStudentsForm &editor = editor_();
    editor.SetEditorMode(TStudentsForm::Mode::Card, journal.kind());
    // The editor is not shown here; it lays the journal's template over each loaded card and gives
    // the result back. The first JournalError ends the loop, and nothing here undoes the cards
    // saved before it.
    for (int r : rows) {
        try {
            const QString id = LoadCard(r + 1);
            editor.ApplyJournalTemplate();
            TSettings card;
            editor.EditorToCard(card);
            CardStore(journal.workQuery(), session_.fieldTypeMap()).SaveCard(id, card);
        } catch (const JournalError &e) {
            session_.prompter().message(QStringLiteral("%1\n(выпускник «%2»)").arg(e.text(), list->cellText(r, 1)));
            break;
        }
    }
    // Reported once, after the loop: `rows` holds row numbers, and a list sorted again midway
    // could put other graduates under them.
    session_.cardsWritten(ids);
}
