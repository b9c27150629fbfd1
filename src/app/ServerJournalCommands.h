#pragma once

#include "app/ServerJournalsDialog.h"

#include <QList>
#include <QString>

class DialogRunner;
class JournalSession;
class QWidget;

// The main window's commands for journals on a server: «Открыть с сервера…» (the server's
// journals, who has each open, the one chosen opened) and «Загрузить на сервер…» (the
// open journal file copied into a new server journal). The address of the server's
// database is remembered in the main settings ("ServerAddress"), never with a password.
class ServerJournalCommands {
public:
    ServerJournalCommands(JournalSession &session, DialogRunner &dialogs, QWidget *parent)
        : session_(session), dialogs_(dialogs), parent_(parent)
    {
    }

    void openFromServer();
    void upload();

    // The journals of the database `address` names; empty with the reason on failure.
    static QList<ServerJournalEntry> listJournals(const QString &address, QString *error);

    static inline const QString addressKey = QStringLiteral("ServerAddress");

private:
    void rememberAddress(const QString &address);

    JournalSession &session_;
    DialogRunner &dialogs_;
    QWidget *parent_;
};
