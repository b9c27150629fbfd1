#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "exchange/ImportResult.h"

#include <functional>

class Prompter;
class TGradixZQuery;

// A graduate of an import whom the journal already holds.
struct ImportDuplicate {
    int place = 0;    // line of the file or graduate of the sheet, from 1
    QString name;     // as the file gives it
    QDate birthDate;  // null when neither side has one
    QString cardId;   // the card already in the journal
};

// What to do with them: leave them out, import them all the same, or stop before
// anything is written.
enum class DuplicateChoice { Skip, Import, Cancel };
using DuplicateRule = std::function<DuplicateChoice(const QList<ImportDuplicate> &)>;

// Finding the graduates an import would bring in a second time: the same full name
// (case, "ё" and runs of spaces ignored) and the same birth date. A side that has no
// birth date (a file without that column, a card never given one) matches on the name,
// so a list imported again is found whether or not dates were typed in between.
namespace ImportDuplicates {

struct Candidate {
    int place = 0;
    QString name;
    QDate birthDate; // null: none
};

QList<ImportDuplicate> find(TGradixZQuery &workQuery, const QList<Candidate> &candidates);

// One line each: "строка 3: Абрамов Кирилл Андреевич, 12.04.2006".
QString listText(const QList<ImportDuplicate> &duplicates, const QString &placeWord);

// The question the windows ask (the first 20 of them listed).
QString question(const QList<ImportDuplicate> &duplicates, const QString &placeWord);
// A rule that asks the user: "Да" skips them, "Нет" imports them, "Отмена" stops.
DuplicateRule askingRule(Prompter &prompter, const QString &placeWord);

// Settles the duplicates by the rule: false when the user stopped the import. On "skip",
// `leaveOut` gets each one's place and it joins the skipped lines, kept in order of place.
bool settle(const QList<ImportDuplicate> &duplicates, const DuplicateRule &rule,
            QList<ImportResult::SkippedLine> &skipped, const std::function<void(int place)> &leaveOut);

} // namespace ImportDuplicates
