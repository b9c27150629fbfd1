#pragma once

#include "core/TSettings.h"

#include <QStringList>

class TGradixZQuery;

// Moves graduate cards between the journal and card lists: a card is one `students`
// row with its rows in the six child tables. Student fields go through the field-type
// map ("sql.ini"); list cells through the key scheme of CardKeys.
//
//     CardStore store(journal.workQuery());
//     TSettings card = store.LoadCard(id);
//     card.SetValue("FIOEdit", "Петров Пётр Петрович");
//     store.SaveCard(id, card);               // throws JournalError, nothing written
//
// Saving is all or nothing: the row and all child lists are written in one transaction,
// and any error rolls it back and raises JournalError with a Russian sentence.
class CardStore {
public:
    // What SaveCard is handed.
    enum class SaveMode {
        EditorCard,   // a card list as the editor writes it (key scheme)
        PreparedList, // column entries ("Tcolumn=value") and "_"-prefixed list entries
    };

    // The field-type map ("sql.ini") is read from the installation folder when first
    // needed, once per store; a store handed the map (the session's, read once per
    // journal) uses that one, which must outlive it.
    explicit CardStore(TGradixZQuery &workQuery) : q_(workQuery) {}
    CardStore(TGradixZQuery &workQuery, const TSettings &fieldTypeMap) : q_(workQuery), map_(&fieldTypeMap) {}

    // The card list of the row `cardId`: student fields (through the reverse of the map,
    // dates as dd.mm.yyyy), then for each list of CardListTables the count and the cells
    // (under the list's loaded prefix). Raises JournalError, also for an unknown id.
    TSettings LoadCard(const QString &cardId) const;

    // Writes the card: an empty `cardId` inserts a new row. Returns the card id.
    QString SaveCard(const QString &cardId, const TSettings &card, SaveMode mode = SaveMode::EditorCard);

    // Deletes the card's row and every row under it (RecordWriter::DeleteRowsUnder) in
    // one transaction. Raises JournalError (rolled back) on failure.
    void DeleteCard(const QString &cardId);

    // Ids of all cards, in database order.
    QStringList cardIds() const;

    // The reverse of the field-type map: column name -> card key.
    static TSettings reverseFieldTypeMap(const TSettings &fieldTypeMap);

private:
    void rollbackQuietly();
    const TSettings &fieldTypeMap() const;

    TGradixZQuery &q_;
    const TSettings *map_ = nullptr;
    mutable TSettings readMap_;  // the map read by this store, when it was handed none
    mutable TSettings reverse_;  // the map's reverse, made on the first load
};
