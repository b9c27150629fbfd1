#pragma once

#include <QByteArray>
#include <QString>

// The name of a journal on a server: a libpq connection URI with the journal's name as
// the parameter "journal",
//     postgresql://[user@]host[:port]/database?journal=NAME
//     postgresql:///database?host=/run/gradix&journal=NAME      (a socket folder)
// The journal is a schema of that database. libpq refuses parameters it does not know,
// so `conninfo` is the URI without "journal"; everything else stays as given, for libpq.
struct ServerUri {
    QByteArray conninfo; // for PQconnectdb
    QString database;
    QString journal;     // empty: the URI names the database only
    QString error;       // why the text is no server journal's name (Russian); empty when it is

    bool isValid() const { return error.isEmpty(); }

    // True for text that is meant as a server's address ("postgresql://", "postgres://").
    static bool isServerName(const QString &text);
    static ServerUri parse(const QString &text);
    // The URI for the journal `journal` of the database `conninfo` names.
    static QString withJournal(const QString &databaseUri, const QString &journal);
    // The URI as it may be shown and kept (a password in it left out).
    static QString shown(const QString &text);
    // Why a journal name cannot be a schema of the server; empty when it can.
    static QString journalNameProblem(const QString &journal);
};
