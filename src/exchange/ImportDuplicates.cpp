/*
 * Finds the graduates of an import who are already in the journal and carries out the decision
 * about them. The path is find, then settle, which asks a DuplicateRule once for the whole list;
 * askingRule makes such a rule out of a dialog. Nothing here changes the journal: a skipped
 * graduate is reported through a callback and a list, and leaving it out is the caller's part.
 */
#include "exchange/ImportDuplicates.h"
#include "core/JournalDate.h"

#include "core/Prompter.h"
#include "journal/TGradixZQuery.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace {

// Lower case comes before the "ё" replacement, so "Ё" is covered as well: "СЕМЁНОВ  Пётр" becomes
// "семенов петр". Both sides of a comparison must go through this function.
QString nameKey(const QString &name)
{
    QString s = name.simplified().toLower();
    s.replace(u'ё', u'е');
    return s;
}

// The journals keep "yyyy-mm-dd" and "1900-01-01" for no date; older ones "dd.mm.yyyy".
QDate storedDate(const QString &text)
{
    // Any year up to 1900 counts as no date, which turns the "1900-01-01" filler into a null date
    // that matches on the name alone.
    const QDate d = JournalDate::read(text);
    return d.isValid() && d.year() > 1900 ? d : QDate();
}

} // namespace

namespace ImportDuplicates {

QList<ImportDuplicate> find(TGradixZQuery &workQuery, const QList<Candidate> &candidates)
{
    QList<ImportDuplicate> found;
    if (candidates.isEmpty())
        return found;
    // Namesakes share a key, so one name may hold several cards. The table is read once into the
    // hash instead of being queried for each candidate.
    QMultiHash<QString, std::pair<QString, QDate>> cards;
    // A query of its own on the same connection leaves workQuery's open result alone.
    TGradixZQuery read(workQuery.journalConnection());
    for (read.open(QStringLiteral("select id, FIO, birth_date from students")); !read.eof(); read.next())
        cards.insert(nameKey(read.text(1)), {read.text(0), storedDate(read.text(2))});
    read.close();
    for (const Candidate &c : candidates) {
        const auto range = cards.equal_range(nameKey(c.name));
        for (auto it = range.first; it != range.second; ++it) {
            const QDate onCard = it.value().second;
            // With namesakes born 12.04.2006 and 01.02.2005, a candidate dated 01.02.2005 matches
            // only the second card, while one without a date matches whichever comes first.
            if (c.birthDate.isNull() || onCard.isNull() || c.birthDate == onCard) {
                found.append({c.place, c.name.simplified(), c.birthDate.isNull() ? onCard : c.birthDate,
                              it.value().first});
                // One matching card is enough; going on would list the same place twice.
                break;
            }
        }
    }
    return found;
}

QString listText(const QList<ImportDuplicate> &duplicates, const QString &placeWord)
{
    QStringList lines;
    for (const ImportDuplicate &d : duplicates)
        lines << QStringLiteral("%1 %2: %3%4")
                     .arg(placeWord)
                     .arg(d.place)
                     .arg(d.name, d.birthDate.isNull() ? QString()
                                                       : QStringLiteral(", ") + JournalDate::toCard(d.birthDate));
    return lines.join(u'\n');
}

QString question(const QList<ImportDuplicate> &duplicates, const QString &placeWord)
{
    constexpr int shown = 20;
    QString list = listText(duplicates.mid(0, shown), placeWord);
    // For 23 duplicates, 20 are listed and the last line speaks of 3 more.
    if (duplicates.size() > shown)
        list += QStringLiteral("\n… и ещё %1").arg(duplicates.size() - shown);
    return QStringLiteral("В журнале уже есть выпускники с теми же ФИО и датой рождения (%1):\n%2\n\n"
                          "Пропустить их? «Да» — не импортировать их повторно, «Нет» — импортировать всех, "
                          "«Отмена» — ничего не импортировать.")
        .arg(duplicates.size())
        .arg(list);
}

DuplicateRule askingRule(Prompter &prompter, const QString &placeWord)
{
    // The prompter is held by reference and must outlive the rule; the word is copied.
    return [&prompter, placeWord](const QList<ImportDuplicate> &duplicates) {
        switch (prompter.ask(question(duplicates, placeWord), QStringLiteral("Импорт"),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
        case QMessageBox::Yes:
            return DuplicateChoice::Skip;
        case QMessageBox::No:
            return DuplicateChoice::Import;
        // Any answer other than yes or no stops the import, so an unclear reply does not write
        // anything.
        default:
            return DuplicateChoice::Cancel;
        }
    };
}

bool settle(const QList<ImportDuplicate> &duplicates, const DuplicateRule &rule,
            QList<ImportResult::SkippedLine> &skipped, const std::function<void(int place)> &leaveOut)
{
    // An empty list settles without calling the rule, so the user is not asked about nothing.
    if (duplicates.isEmpty())
        return true;
    switch (rule(duplicates)) {
    case DuplicateChoice::Cancel:
        return false;
    case DuplicateChoice::Skip:
        for (const ImportDuplicate &d : duplicates) {
            leaveOut(d.place);
            skipped.append({d.place, QStringLiteral("уже есть в журнале: ") + d.name});
        }
        // The list may already hold lines skipped earlier, such as blank ones, so the new entries
        // are merged in by sorting on the line number.
        std::sort(skipped.begin(), skipped.end(), [](const auto &a, const auto &b) { return a.line < b.line; });
        return true;
    case DuplicateChoice::Import:
        return true;
    }
    return true;
}

} // namespace ImportDuplicates
