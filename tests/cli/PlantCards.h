#pragma once

#include "cards/CardStore.h"
#include "journal/FrdoStore.h"
#include "journal/TGradixZQuery.h"

#include <QMap>
#include <QVariantMap>

#include <SQLiteCpp/Database.h>

// Changes stored cards of the journal at `journal`: card id -> key -> value. An empty value
// is planted as a blank, since an empty one would leave the stored value as it was.
// `registerTab`: the card's «Для ФИС ФРДО» values are saved too.
inline void plantCards(const QString &journal, const QMap<int, QVariantMap> &changes, bool registerTab = false)
{
    SQLite::Database db(journal.toStdString(), SQLite::OPEN_READWRITE);
    TGradixZQuery q(db);
    CardStore store(q);
    for (auto c = changes.constBegin(); c != changes.constEnd(); ++c) {
        const QString id = QString::number(c.key());
        TSettings card = store.LoadCard(id);
        for (auto it = c.value().constBegin(); it != c.value().constEnd(); ++it)
            card.SetValue(it.key(), it.value().toString().isEmpty() ? QStringLiteral(" ") : it.value().toString());
        store.SaveCard(id, card);
        if (registerTab)
            FrdoStore::save(q, id, card);
    }
}
