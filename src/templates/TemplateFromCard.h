#pragma once

#include "core/TSettings.h"

#include <functional>

class JournalMarkLists;
class Prompter;
class TemplateFolder;

// "Создать шаблон из карточки": a speciality template made from a graduate's card.
//
//     TemplateFromCard::save(card, journal.kind(), markLists, folder, prompter);
namespace TemplateFromCard {

// What a template takes from a card: the filled student fields a template holds in
// journal kind `kind` (never personal fields, fields the kind hides, or dates), every
// list with its names, units and hours but without the graduate's marks, and the
// journal's mark lists ("m2".."m9", "ii1".."ii3").
TSettings templateOf(const TSettings &card, int kind, const JournalMarkLists &markLists);

// Asks the template's name: given the name proposed, returns the name typed, or a null
// text when the user cancelled.
using NameQuestion = std::function<QString(const QString &proposed)>;

// Asks for the template's name (proposing the speciality), refuses a name that cannot
// be one, asks before replacing an existing template, writes it and says what was
// done. Returns the name written, or an empty text when nothing was.
QString save(const TSettings &card, int kind, const JournalMarkLists &markLists, const TemplateFolder &folder,
             const NameQuestion &askName, Prompter &prompter);

} // namespace TemplateFromCard
