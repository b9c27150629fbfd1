#pragma once

#include "core/TSettings.h"

#include <QStringList>

// The open journal's mark list (codes 2..9) and entrance-test list (codes 1..3), taken
// from the journal's speciality template. Each entry reads "<code>. <text>". A template
// that lacks any entry of a list leaves that whole list at its defaults.
//
// A mark code c in a card's list stands for entry c - 2 of the mark list; the fields
// VKRBallEdit and GAKBallEdit store positions in it, VstIspEdit a position in the
// entrance-test list.
class JournalMarkLists {
public:
    JournalMarkLists(); // the default lists

    void setDefaults();
    // Fills both lists from the template's card list (section "student" of the file).
    void LoadJournalMarkLists(const TSettings &journalTemplate);

    const QStringList &markList() const { return marks_; }
    const QStringList &entranceList() const { return entrance_; }

    // Entry of mark code `code`, or empty text for a code outside 2..9.
    QString markEntry(int code) const;
    // The words of a mark, as printed: "5" -> "отлично" with the default list.
    QString markWords(int code) const;
    // Entry of entrance-test code `code` (1..3), or empty text.
    QString entranceEntry(int code) const;

private:
    QStringList marks_;
    QStringList entrance_;
};
