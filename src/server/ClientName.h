#pragma once

#include <QByteArray>
#include <QString>

// Who is behind a connection to the server: the user and the computer of the program.
// They travel in the connection's application_name, which every role may read from
// pg_stat_activity beside the locks a connection holds. The server keeps only printable
// ASCII there, at most 63 bytes, so the names go in base64, the longer shortened to fit.
struct ClientName {
    QString user;
    QString computer;
    // The server's role of the connection, for a client that is no Градикс.
    QString role;

    // This program's user and computer, as a journal file's lock names them.
    static ClientName thisProgram();
    // "gradix:" and the base64 of "<user>\n<computer>".
    QByteArray applicationName() const;
    // The names of a connection; an application name that is none of ours leaves only the role.
    static ClientName fromConnection(const QByteArray &applicationName, const QString &role);
    // «пользователь «ivanova» на компьютере «PC-12»».
    QString description() const;
};
