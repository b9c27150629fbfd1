#include "app/CardCommands.h"

#include "app/DialogRunner.h"
#include "app/MainListView.h"
#include "app/TMainForm.h"
#include "cards/CardStore.h"
#include "cards/FrdoCardTab.h"
#include "cards/TStudentsForm.h"
#include "core/Prompter.h"
#include "journal/FrdoStore.h"
#include "journal/JournalError.h"
#include "journal/JournalStore.h"
#include "core/MainSettings.h"
#include "templates/TemplateFolder.h"
#include "templates/TemplateFromCard.h"

#include <QInputDialog>
#include <QScopeGuard>
#include <QItemSelectionModel>
#include <QSet>

int CardCommands::selectedRow() const
{
    return form_.mainList()->selectedRow();
}

QString CardCommands::LoadCard(int position)
{
    TStudentsForm &editor = form_.studentsForm();
    const QString id = QString::number(form_.mainList()->rowId(position - 1));
    TSettings card = CardStore(form_.journal().workQuery()).LoadCard(id);
    FrdoStore::appendTo(form_.journal().workQuery(), id, card);
    editor.ResetEditor();
    editor.setNotesMemo(card);
    editor.setMarkListItems(form_.markLists());
    editor.CardToEditor(card, false);
    return id;
}

template <typename Save>
bool CardCommands::runEditorAndSave(Save save)
{
    TStudentsForm &editor = form_.studentsForm();
    while (form_.dialogRunner().exec(editor) == QDialog::Accepted) {
        TSettings card;
        editor.EditorToCard(card);
        try {
            save(card);
            return true;
        } catch (const JournalError &e) {
            // Nothing was written; the window opens again with what was typed.
            form_.prompter().message(e.text());
        }
    }
    return false;
}

void CardCommands::StudentCreateExecute()
{
    JournalStore &journal = form_.journal();
    if (!journal.isOpen())
        return;
    TStudentsForm &editor = form_.studentsForm();
    editor.ResetEditor();
    editor.SetEditorMode(TStudentsForm::Mode::Card, journal.kind());
    editor.setMarkListItems(form_.markLists());
    TSettings templ = form_.journalTemplate();
    templ.SetValue(QStringLiteral("SexBox"), QStringLiteral("-"));
    editor.CardToEditor(templ, true);
    editor.frdoTab()->load(FrdoStore::loadDefaults(journal.workQuery()));
    editor.setWindowTitle(QStringLiteral("Добавить карточку выпускника"));
    const bool saved = runEditorAndSave([&](const TSettings &card) {
        CardStore(journal.workQuery()).SaveCard({}, card);
    });
    if (saved)
        form_.LoadMainList();
}

void CardCommands::StudentEditExecute()
{
    JournalStore &journal = form_.journal();
    const int row = selectedRow();
    if (!journal.isOpen() || row < 0)
        return;
    TStudentsForm &editor = form_.studentsForm();
    // A card of a shared journal is held while the editor has it; another user's editor
    // holds it already: this one may only read it.
    const qint64 cardId = form_.mainList()->rowId(row);
    bool readOnly = journal.isReadOnly();
    if (!readOnly) {
        const QString heldBy = journal.holdCard(cardId, form_.mainList()->cellText(row, 1).trimmed());
        if (!heldBy.isEmpty()) {
            if (form_.prompter().ask(heldBy + QStringLiteral("\nОткрыть её только для чтения?"),
                                     QStringLiteral("Карточка занята"), QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes)
                != QMessageBox::Yes)
                return;
            readOnly = true;
        }
    }
    const auto release = qScopeGuard([&] {
        if (!readOnly)
            journal.releaseCard(cardId);
    });
    QString id;
    try {
        id = LoadCard(row + 1);
    } catch (const JournalError &e) {
        form_.prompter().message(e.text());
        return;
    }
    editor.SetEditorMode(TStudentsForm::Mode::Card, journal.kind());
    editor.setWindowTitle(QStringLiteral("Редактировать карточку выпускника - ") + editor.fieldValue(QStringLiteral("FIOEdit")));
    if (readOnly) {
        // The card can be read, not changed: nothing is typed only to be thrown away.
        editor.setReadOnly(true);
        form_.dialogRunner().exec(editor);
        editor.setReadOnly(false);
        return;
    }
    const bool saved = runEditorAndSave([&](const TSettings &card) {
        CardStore(journal.workQuery()).SaveCard(id, card);
    });
    if (!saved)
        return;
    form_.LoadMainList();
    // The same graduate stays selected, wherever the new values sort him.
    for (int r = 0; r < form_.mainList()->rowCount(); ++r)
        if (QString::number(form_.mainList()->rowId(r)) == id)
            form_.mainList()->selectRow(r);
}

void CardCommands::StudentDeleteExecute()
{
    JournalStore &journal = form_.journal();
    const int row = selectedRow();
    if (!journal.isOpen() || row < 0)
        return;
    // The question names whom it is about: the selection may not be where the user thinks.
    const QString name = form_.mainList()->cellText(row, 1).trimmed();
    const QString question =
        name.isEmpty() ? QStringLiteral("Вы действительно хотите удалить данную карточку выпускника?")
                       : QStringLiteral("Вы действительно хотите удалить карточку выпускника «%1»?").arg(name);
    if (form_.prompter().ask(question,
                             QStringLiteral("Удаление"), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    try {
        CardStore(journal.workQuery()).DeleteCard(QString::number(form_.mainList()->rowId(row)));
    } catch (const JournalError &e) {
        form_.prompter().message(e.text());
    }
    form_.LoadMainList();
}

void CardCommands::TemplateFromCardExecute()
{
    JournalStore &journal = form_.journal();
    const int row = selectedRow();
    if (!journal.isOpen() || row < 0)
        return;
    try {
        saveTemplateFromCard(CardStore(journal.workQuery()).LoadCard(QString::number(form_.mainList()->rowId(row))));
    } catch (const JournalError &e) {
        form_.prompter().message(e.text());
    }
}

void CardCommands::saveTemplateFromCard(const TSettings &card)
{
    const TemplateFolder folder(form_.mainSettings().GetValue(QString::fromLatin1(MainSettings::templatePathKey)));
    auto askName = [this](const QString &proposed) {
        QInputDialog dialog(&form_);
        dialog.setObjectName(QStringLiteral("TemplateNameDialog"));
        dialog.setWindowTitle(QStringLiteral("Создать шаблон из карточки"));
        dialog.setLabelText(QStringLiteral("Имя шаблона:"));
        dialog.setOkButtonText(QStringLiteral("ОК"));
        dialog.setCancelButtonText(QStringLiteral("Отмена"));
        dialog.setTextValue(proposed);
        dialog.resize(420, dialog.sizeHint().height());
        return form_.dialogRunner().exec(dialog) == QDialog::Accepted ? dialog.textValue() : QString();
    };
    TemplateFromCard::save(card, form_.journal().kind(), form_.markLists(), folder, askName, form_.prompter());
}

void CardCommands::Action29Execute()
{
    JournalStore &journal = form_.journal();
    if (!journal.isOpen())
        return;
    MainListView *list = form_.mainList();
    QList<int> rows = list->checkedRows();
    const int selected = selectedRow();
    if (selected >= 0 && !rows.contains(selected))
        rows << selected;
    std::sort(rows.begin(), rows.end());
    QList<qint64> ids;
    for (int r : rows)
        ids << list->rowId(r);

    TStudentsForm &editor = form_.studentsForm();
    editor.SetEditorMode(TStudentsForm::Mode::Card, journal.kind());
    for (int r : rows) {
        try {
            const QString id = LoadCard(r + 1);
            editor.ApplyJournalTemplate();
            TSettings card;
            editor.EditorToCard(card);
            CardStore(journal.workQuery()).SaveCard(id, card);
        } catch (const JournalError &e) {
            form_.prompter().message(QStringLiteral("%1\n(выпускник «%2»)").arg(e.text(), list->cellText(r, 1)));
            break;
        }
    }
    form_.LoadMainList();
}
