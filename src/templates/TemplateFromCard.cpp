/*
 * Turns a graduate's card into a reusable template and stores it under a name the user agrees to.
 * templateOf() does the filtering without touching the disk, and save() settles the name in a loop
 * before calling it and writing the result through TemplateFolder. The input card is never
 * changed.
 */
#include "templates/TemplateFromCard.h"

#include "cards/CardKeys.h"
#include "cards/CardListRows.h"
#include "cards/JournalMarkLists.h"
#include "core/Prompter.h"
#include "templates/TemplateFolder.h"

using namespace CardKeys;

namespace TemplateFromCard {

TSettings templateOf(const TSettings &card, int kind, const JournalMarkLists &markLists)
{
    TSettings templ;
    for (const StudentField &f : studentFields()) {
        if (groupIsPersonal(f.group) || groupHides(f.group, kind) || f.form == FieldForm::Date)
            continue;
        const QString key = QLatin1String(f.key);
        const QString value = card.GetValue(key);
        // A Position field holding "-1", with or without spaces around it, is left out like an
        // empty one.
        if (!value.isEmpty() && !(f.form == FieldForm::Position && value.trimmed() == u"-1"))
            templ.AddLine(key + u'=' + value);
    }
    for (const CardList &l : cardLists()) {
        CardListRows rows(l.id);
        // The first cell decides: when it is empty the whole list is skipped.
        if (!rows.loadFromCard(card) || rows.cell(1, 1).isEmpty())
            continue;
        // A result of zero or less means the list has no mark column, and its rows are copied as
        // they are.
        const int mark = markColumn(l.id);
        for (int r = 1; r <= rows.rowCount(); ++r)
            if (mark > 0)
                rows.setCell(r, mark, QString()); // a graduate's marks are his own
        rows.appendToCard(templ);
    }
    // These come from the journal's lists, not from the card, and both end codes are included.
    for (int code = firstMarkCode; code <= lastMarkCode; ++code)
        templ.SetValue(markKey(code), markLists.markEntry(code));
    for (int code = firstEntranceCode; code <= lastEntranceCode; ++code)
        templ.SetValue(entranceKey(code), markLists.entranceEntry(code));
    return templ;
}

QString save(const TSettings &card, int kind, const JournalMarkLists &markLists, const TemplateFolder &folder,
             const NameQuestion &askName, Prompter &prompter)
{
    // Runs of spaces are collapsed for the proposal: "Право  и   суд" is offered as "Право и суд".
    QString name = card.GetValue(QStringLiteral("SpecialnostEdit")).simplified();
    for (;;) {
        // The last answer is the next proposal, so a refused name can be corrected instead of
        // retyped. Only a null text cancels; an empty one goes on to nameProblem() and its
        // message.
        name = askName(name);
        if (name.isNull())
            return {};
        // Trimmed before the check, so "Право " is accepted as "Право" and not refused for its
        // final space.
        name = name.trimmed();
        const QString problem = TemplateFolder::nameProblem(name);
        if (!problem.isEmpty()) {
            prompter.message(problem);
            continue;
        }
        if (folder.exists(name)
            && prompter.ask(QStringLiteral("Шаблон «%1» уже есть. Заменить его?").arg(name),
                            QStringLiteral("Шаблон уже есть"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                != QMessageBox::Yes)
            continue;
        break;
    }
    QString error;
    // A failed write ends the whole action; the name is not asked for again.
    if (!folder.save(name, templateOf(card, kind, markLists), &error)) {
        prompter.message(error);
        return {};
    }
    prompter.message(QStringLiteral("Шаблон «%1» создан: в него вошли специальность, списки дисциплин, работ и "
                                    "практик и перечни оценок; личные данные, даты и оценки выпускника — нет.")
                         .arg(name));
    return name;
}

} // namespace TemplateFromCard
