#pragma once

#include "server/ClientName.h"

#include <QList>
#include <QSet>
#include <QString>

#include <libpq-fe.h>
#include <optional>

// The cards of a server journal that are open in an editor of this connection. A held
// card is a session-level advisory lock keyed by the journal and the card id: a second
// connection cannot take it, and the server lets it go when the connection or the
// program ends, so a program that died holds nothing. Who holds a card anyone may look up
// (pg_locks beside pg_stat_activity, ClientName). While a journal is open its connection
// also keeps a shared lock on the journal, so that a list of the server's journals can
// name who has each open.
//
// The connection stays the caller's; it must outlive the holds.
class CardHolds {
public:
    CardHolds(PGconn *connection, const QString &journal);
    ~CardHolds();
    CardHolds(const CardHolds &) = delete;
    CardHolds &operator=(const CardHolds &) = delete;

    struct Attempt {
        bool held = false;
        // Who holds the card instead (when not held and no error).
        ClientName holder;
        // The server's complaint when the server could not be asked.
        QString error;
    };
    // Holds `card` for this connection; holding a card it holds already is no change.
    Attempt hold(qint64 card);
    void release(qint64 card);
    bool holds(qint64 card) const { return held_.contains(card); }
    // Who else holds `card`, if anyone does.
    std::optional<ClientName> holderOf(qint64 card) const;

    // The journal is open on this connection (a shared lock, taken once).
    bool markOpen(QString *error = nullptr);
    // Who has `journal` open, this connection left out.
    static QList<ClientName> openedBy(PGconn *connection, const QString &journal, QString *error = nullptr);

    // «Карточку «Иванов Иван» редактирует пользователь «ivanova» на компьютере «PC-12».»
    static QString refusal(const QString &cardName, const ClientName &holder);
    // The first key of the journal's locks: the same for every program.
    static qint32 journalKey(const QString &journal);

private:
    PGconn *connection_;
    QString journal_;
    QSet<qint64> held_;
    bool open_ = false;
};
