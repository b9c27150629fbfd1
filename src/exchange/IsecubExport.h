#pragma once

#include "core/TSettings.h"
#include "exchange/ExportResult.h"

#include <QByteArray>
#include <QList>
#include <functional>

class ExchangeProgress;
class JournalMarkLists;
class TGradixZQuery;

// Export to the outside information system: one line per graduate, the graduate's whole
// card list as name=value entries each closed by ";", each line ended by CR LF, Windows-1251.
class IsecubExport {
public:
    // The card list of the graduate at a position of the main list (from 1), as the card
    // editor gives it after loading that card.
    using CardLoader = std::function<TSettings(int position)>;

    // The line of a card. A ";" in a value becomes "," and a line break a blank, so no
    // value shifts or splits the line; the values changed are added to `changes`.
    static QByteArray lineOf(const TSettings &card, QStringList *changes = nullptr);

    // Writes the `count` graduates of the main list to `fileName` (its extension made
    // ".csv"). The file is written whole or not at all.
    static ExportResult exportCards(int count, const CardLoader &loadCard, const QString &fileName,
                                    ExchangeProgress *progress = nullptr);

    // The journal's graduates in the order of `selectStatement` (the main list's), each
    // card loaded from the journal and put in the editor's order with the journal's mark
    // lists.
    static ExportResult ExportToIni(TGradixZQuery &query, const QString &selectStatement,
                                    const JournalMarkLists &markLists, const QString &fileName,
                                    ExchangeProgress *progress = nullptr);
};
