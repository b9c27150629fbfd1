#pragma once

#include "core/TSettings.h"

#include <QString>

#include <functional>

class DialogRunner;
class GraduateSelection;
class JournalSession;
class QWidget;
class TStudentsForm;

// The card commands: adding, editing, deleting a graduate card, applying
// the journal's template to chosen cards, and loading a card into the editor. The card
// itself moves through CardStore; the editor window only shows it.
//
// Saving is all or nothing: a card that cannot be written is reported and the editor
// opens again with what was typed.
class CardCommands {
public:
    // The card editor, built when first asked for.
    using EditorSource = std::function<TStudentsForm &()>;

    // Works on the session's journal and the rows of `list`; its dialogs are children
    // of `parent`.
    CardCommands(JournalSession &session, GraduateSelection &list, QWidget *parent, EditorSource editor)
        : session_(session), list_(list), parent_(parent), editor_(std::move(editor))
    {
    }

    // Loads the graduate at `position` (main-list row + 1) into the card editor and
    // returns the card id. Raises JournalError.
    QString LoadCard(int position);

    void StudentCreateExecute();
    void StudentEditExecute();
    void StudentDeleteExecute();
    void Action29Execute();
    // "Создать шаблон из карточки" for the selected graduate.
    void TemplateFromCardExecute();
    // A template from `card` (as the editor writes it), named by the user.
    void saveTemplateFromCard(const TSettings &card);

private:
    // Shows the editor until it is closed with Cancel or `save` succeeds.
    template <typename Save>
    bool runEditorAndSave(Save save);
    int selectedRow() const;
    DialogRunner &dialogs() const;

    JournalSession &session_;
    GraduateSelection &list_;
    QWidget *parent_;
    EditorSource editor_;
};
