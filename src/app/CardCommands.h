#pragma once

#include "core/TSettings.h"

#include <QString>

class TMainForm;

// The main window's card commands: adding, editing, deleting a graduate card, applying
// the journal's template to chosen cards, and loading a card into the editor. The card
// itself moves through CardStore; the editor window only shows it.
//
// Saving is all or nothing: a card that cannot be written is reported and the editor
// opens again with what was typed.
class CardCommands {
public:
    explicit CardCommands(TMainForm &form) : form_(form) {}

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

    TMainForm &form_;
};
