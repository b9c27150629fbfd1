/*
 * Keeps two lists of text entries and looks them up by code. Both start with defaults, and loading
 * a template replaces each list independently, so one may come from the template while the other
 * stays at its defaults.
 */
#include "cards/JournalMarkLists.h"

#include "cards/CardKeys.h"

namespace {

// The entries of `key(code)` for the codes, or the defaults when any is empty.
template <typename KeyOf>
QStringList readList(const TSettings &templ, int first, int last, KeyOf keyOf, const QStringList &defaults)
{
    QStringList list;
    for (int code = first; code <= last; ++code) {
        const QString entry = templ.GetValue(keyOf(code));
        // One gap rejects the list as a whole; skipping the entry would shift later ones and break
        // the link between code and position.
        if (entry.isEmpty())
            return defaults;
        list << entry;
    }
    return list;
}

} // namespace

JournalMarkLists::JournalMarkLists()
{
    setDefaults();
}

void JournalMarkLists::setDefaults()
{
    marks_ = CardKeys::defaultMarkList();
    entrance_ = CardKeys::defaultEntranceList();
}

void JournalMarkLists::LoadJournalMarkLists(const TSettings &journalTemplate)
{
    marks_ = readList(journalTemplate, CardKeys::firstMarkCode, CardKeys::lastMarkCode, CardKeys::markKey,
                      CardKeys::defaultMarkList());
    entrance_ = readList(journalTemplate, CardKeys::firstEntranceCode, CardKeys::lastEntranceCode,
                         CardKeys::entranceKey, CardKeys::defaultEntranceList());
}

QString JournalMarkLists::markEntry(int code) const
{
    // The position is the code less the first code: with codes from 2, code 5 is at position 3.
    // The range check covers codes on either side.
    const int i = code - CardKeys::firstMarkCode;
    return i >= 0 && i < marks_.size() ? marks_.at(i) : QString();
}

QString JournalMarkLists::markWords(int code) const
{
    return CardKeys::entryWords(markEntry(code));
}

QString JournalMarkLists::entranceEntry(int code) const
{
    const int i = code - CardKeys::firstEntranceCode;
    return i >= 0 && i < entrance_.size() ? entrance_.at(i) : QString();
}
