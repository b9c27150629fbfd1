/*
 * Listens on a connection of its own for card changes and passes them on as Qt signals. A socket
 * notifier wakes readNotices(), which drains the pending notices and emits at most one
 * cardsChanged. When the connection fails, lose() drops it and starts the timer, and reconnect()
 * keeps trying until listening works again.
 */
#include "server/ChangeListener.h"

#include "server/ServerLogin.h"

#include <QSocketNotifier>

namespace {
constexpr int retryMilliseconds = 3000;
}

// The prefix ends with the colon, so a listener for "north" does not take "north2:5" as its own.
ChangeListener::ChangeListener(const QByteArray &conninfo, const QString &journal, QObject *parent)
    : QObject(parent), conninfo_(conninfo), journal_(journal), prefix_(journal.toUtf8() + ':')
{
    retry_.setInterval(retryMilliseconds);
    // Single shot: each failed attempt arms the next one itself, so attempts never pile up.
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &ChangeListener::reconnect);
}

ChangeListener::~ChangeListener() = default;

QByteArray ChangeListener::payload(const QString &journal, qint64 card)
{
    return journal.toUtf8() + ':' + QByteArray::number(card);
}

// A failure here is only reported; the retry timer starts after an established connection is lost.
bool ChangeListener::start(QString *error)
{
    return connectAndListen(error);
}

bool ChangeListener::connectAndListen(QString *error)
{
    // The notifier watches the old connection's socket, so it goes before that connection is
    // replaced.
    notifier_.reset();
    // Never a question from here: a password the user typed for the journal serves.
    connection_ = ServerLogin::connect(conninfo_, ServerLogin::AskPassword(), error);
    if (!connection_)
        return false;
    const PgResult result(PQexec(connection_.get(), (QByteArray("listen ") + channel).constData()));
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
        if (error)
            *error = QString::fromUtf8(PQerrorMessage(connection_.get())).trimmed();
        connection_.reset();
        return false;
    }
    notifier_ = std::make_unique<QSocketNotifier>(PQsocket(connection_.get()), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &ChangeListener::readNotices);
    return true;
}

void ChangeListener::readNotices()
{
    if (!PQconsumeInput(connection_.get())) {
        lose(QString::fromUtf8(PQerrorMessage(connection_.get())).trimmed());
        return;
    }
    QList<qint64> cards;
    bool unknown = false;
    while (PGnotify *notice = PQnotifies(connection_.get())) {
        // The text and the process id are copied out first, because PQfreemem releases the whole
        // notice.
        const QByteArray text(notice->extra);
        const int sender = notice->be_pid;
        PQfreemem(notice);
        if (ignored_.contains(sender) || !text.startsWith(prefix_))
            continue;
        bool ok = false;
        const qint64 card = text.mid(prefix_.size()).toLongLong(&ok);
        if (!ok)
            unknown = true;
        else if (!cards.contains(card))
            cards << card;
    }
    if (PQstatus(connection_.get()) != CONNECTION_OK) {
        lose(QString::fromUtf8(PQerrorMessage(connection_.get())).trimmed());
        return;
    }
    // One unreadable id outweighs the ids gathered: "north:12" with "north:x" gives the empty
    // list, which makes the receiver reread everything.
    if (unknown)
        emit cardsChanged({});
    else if (!cards.isEmpty())
        emit cardsChanged(cards);
}

void ChangeListener::lose(const QString &reason)
{
    notifier_.reset();
    connection_.reset();
    emit connectionLost(reason);
    retry_.start();
}

void ChangeListener::reconnect()
{
    if (connectAndListen(nullptr))
        emit cardsChanged({});
    else
        retry_.start();
}
