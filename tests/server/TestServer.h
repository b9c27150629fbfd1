#pragma once

// The throw-away PostgreSQL server of the tests (scripts/pg-test-server.sh; under CTest
// the fixture of cmake/GradixTestServer.cmake starts it). A test that needs it begins with
// GRADIX_NEED_TEST_SERVER(): without a server it skips, naming why and how to start one;
// in CI (CI=true) it fails instead, so CI never skips the server tests silently.

#include "server/PgPointers.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QtTest>

namespace TestServer {

enum class Role { Writer, Reader, Admin };

// The database's URI for the role (no journal in it).
inline QByteArray uri(Role role = Role::Writer)
{
    switch (role) {
    case Role::Writer: return qgetenv("GRADIX_TEST_PG");
    case Role::Reader: return qgetenv("GRADIX_TEST_PG_READER");
    case Role::Admin: return qgetenv("GRADIX_TEST_PG_ADMIN");
    }
    return {};
}

// The URI naming a journal of the database, as the program takes it.
inline QString journalUri(const QString &journal, Role role = Role::Writer)
{
    const QString base = QString::fromUtf8(uri(role));
    return base + (base.contains(u'?') ? u'&' : u'?') + QStringLiteral("journal=") + journal;
}

inline bool inCi()
{
    const QByteArray ci = qgetenv("CI").trimmed().toLower();
    return !ci.isEmpty() && ci != "false" && ci != "0";
}

// Empty when the server answers; else why not and what to do.
inline QString unavailable()
{
    const QByteArray address = uri(Role::Admin).isEmpty() ? uri() : uri(Role::Admin);
    if (address.isEmpty())
        return QStringLiteral("no test server: GRADIX_TEST_PG is not set (run the tests under ctest, or "
                              "eval \"$(scripts/pg-test-server.sh start)\")");
    PgConnection connection(PQconnectdb(address.constData()));
    if (PQstatus(connection.get()) != CONNECTION_OK)
        return QStringLiteral("the test server %1 does not answer: %2")
            .arg(QString::fromUtf8(address), QString::fromUtf8(PQerrorMessage(connection.get())).trimmed());
    return {};
}

// A journal name no other test has used, so tests run side by side on one server.
inline QString freshJournal(const char *tag = "t")
{
    static QAtomicInt counter;
    return QStringLiteral("%1_%2_%3_%4")
        .arg(QLatin1StringView(tag))
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch() % 100000000)
        .arg(counter.fetchAndAddRelaxed(1));
}

// A connection of its own for the role; the test fails when it does not open.
inline PgConnection connect(Role role = Role::Writer, const QByteArray &applicationName = {})
{
    const QByteArray address = uri(role);
    const char *keys[] = {"dbname", "application_name", nullptr};
    const char *values[] = {address.constData(), applicationName.isEmpty() ? nullptr : applicationName.constData(),
                            nullptr};
    if (applicationName.isEmpty())
        keys[1] = nullptr;
    PgConnection connection(PQconnectdbParams(keys, values, 1));
    if (PQstatus(connection.get()) != CONNECTION_OK)
        qWarning("test server connection failed: %s", PQerrorMessage(connection.get()));
    return connection;
}

// Runs a statement; false (with a warning) when it fails.
inline bool exec(PGconn *connection, const QByteArray &sql)
{
    const PgResult result(PQexec(connection, sql.constData()));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return true;
    qWarning("%s: %s", sql.constData(), PQerrorMessage(connection));
    return false;
}

} // namespace TestServer

#define GRADIX_NEED_TEST_SERVER()                                                                                      \
    do {                                                                                                               \
        const QString gradixServerProblem = TestServer::unavailable();                                                 \
        if (!gradixServerProblem.isEmpty()) {                                                                          \
            if (TestServer::inCi())                                                                                    \
                QFAIL(qPrintable(QStringLiteral("CI must have the test server: ") + gradixServerProblem));             \
            QSKIP(qPrintable(gradixServerProblem));                                                                    \
        }                                                                                                              \
    } while (false)
