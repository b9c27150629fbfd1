#pragma once

#include "server/PgPointers.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <memory>

class QSocketNotifier;

// Tells which cards of a server journal other connections changed, as they commit: every
// committed change of a card sends NOTIFY on the channel "gradix_changes" with the payload
// "<journal>:<card id>". The listener keeps a connection of its own that LISTENs there and
// wakes on its socket (no polling); the notices of one wake-up are gathered into one
// signal. A lost connection is opened again every few seconds, and once back the listener
// says "anything may have changed" (an empty list), since notices sent meanwhile are gone.
class ChangeListener : public QObject {
    Q_OBJECT
public:
    static constexpr char channel[] = "gradix_changes";

    // `conninfo`: a libpq connection string or URI (no journal parameter in it).
    ChangeListener(const QByteArray &conninfo, const QString &journal, QObject *parent = nullptr);
    ~ChangeListener() override;

    // Connects and listens; false with the reason when the server cannot be reached.
    bool start(QString *error = nullptr);
    bool isListening() const { return notifier_ != nullptr; }
    // The server process of the listening connection; 0 while none.
    int backendPid() const { return connection_ ? PQbackendPID(connection_.get()) : 0; }
    // Changes made through these server processes (this program's own connections) are
    // not told.
    void ignoreBackend(int pid) { ignored_.insert(pid); }

    // The payload of one change.
    static QByteArray payload(const QString &journal, qint64 card);

Q_SIGNALS:
    // Cards of the journal changed by others; empty: which is not known, read them all.
    void cardsChanged(const QList<qint64> &cards);
    // The connection went away (it is being opened again).
    void connectionLost(const QString &reason);

private:
    void readNotices();
    void lose(const QString &reason);
    void reconnect();
    bool connectAndListen(QString *error);

    QByteArray conninfo_;
    QString journal_;
    QByteArray prefix_;
    PgConnection connection_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QSet<int> ignored_;
    QTimer retry_;
};
