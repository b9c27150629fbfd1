/*
 * Lists, opens and uploads journals kept on a database server. The last used address is stored in
 * the main settings without its journal name and serves as the starting value for both dialogs.
 * Opening passes the chosen journal's address to the session; uploading checks the typed address,
 * copies the open file journal there and then offers to open the copy. Failures arrive as
 * JournalError and end as text for the user.
 */
#include "app/ServerJournalCommands.h"

#include "app/DialogRunner.h"
#include "core/Prompter.h"
#include "journal/JournalError.h"
#include "journal/JournalFile.h"
#include "journal/JournalKind.h"
#include "server/JournalCopy.h"
#include "server/ServerConnection.h"
#include "server/ServerJournalList.h"
#include "server/ServerLogin.h"
#include "server/ServerUri.h"
#include "session/JournalSession.h"

#include <QFileInfo>
#include <QInputDialog>
#include <QUrl>
#include <QUrlQuery>

QList<ServerJournalEntry> ServerJournalCommands::listJournals(const QString &address, QString *error)
{
    QList<ServerJournalEntry> entries;
    try {
        const ServerUri uri = ServerUri::parse(address);
        // Owned by this block, so the connection is released as soon as the list is read or an
        // error is thrown.
        const std::unique_ptr<ServerConnection> c = ServerConnection::connect(uri, ServerLogin::passwordAsker());
        for (const ServerJournalList::Entry &e : ServerJournalList::read(*c)) {
            ServerJournalEntry entry;
            entry.name = e.name;
            // The code is shown with its caption, as "code (caption)"; an empty kind stays empty
            // instead of being converted to number 0.
            entry.kind = e.kind.isEmpty() ? QString()
                                          : QStringLiteral("%1 (%2)").arg(e.kind, JournalKind::caption(e.kind.toInt()));
            entry.year = e.year;
            for (const ClientName &who : e.openedBy)
                entry.openedBy << who.description();
            entry.uri = ServerUri::withJournal(address, e.name);
            entries << entry;
        }
    } catch (const JournalError &e) {
        // The caller may pass null for `error`; it then sees just an empty list.
        if (error)
            *error = e.text();
        // Drops entries gathered before the failure, so a partial list is not taken for the whole.
        entries.clear();
    }
    return entries;
}

void ServerJournalCommands::rememberAddress(const QString &address)
{
    // The database's address: the journal chosen is no part of it, a password never is.
    QUrl url(address.trimmed());
    QUrlQuery query(url);
    // Other parameters survive: "?journal=a&sslmode=require" becomes "?sslmode=require".
    query.removeAllQueryItems(QStringLiteral("journal"));
    url.setQuery(query);
    session_.mainSettings().SetValue(addressKey, ServerUri::shown(url.toString()));
}

void ServerJournalCommands::openFromServer()
{
    // The dialog receives listJournals() as a function and can call it for the address the user
    // enters.
    ServerJournalsDialog dialog(session_.mainSettings().GetValue(addressKey), &ServerJournalCommands::listJournals,
                                parent_);
    // Accepting without a chosen journal does nothing.
    if (dialogs_.exec(dialog) != QDialog::Accepted || dialog.chosenJournal().isEmpty())
        return;
    // Stored before opening, so the address is kept even if the journal then fails to open.
    rememberAddress(dialog.address());
    session_.open(dialog.chosenJournal());
}

void ServerJournalCommands::upload()
{
    JournalFile *file = session_.journalFile();
    // There is something to upload only when the session holds an open file journal.
    if (!file || !file->isOpen())
        return;
    QString address = session_.mainSettings().GetValue(addressKey);
    // With no address remembered, a sample shows the expected form for the user to edit.
    if (address.isEmpty())
        address = QStringLiteral("postgresql://сервер/gradix");
    QInputDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("UploadDialog"));
    dialog.setWindowTitle(QStringLiteral("Загрузить журнал на сервер"));
    dialog.setLabelText(QStringLiteral("Адрес нового журнала на сервере:"));
    dialog.setOkButtonText(QStringLiteral("Загрузить"));
    dialog.setCancelButtonText(QStringLiteral("Отмена"));
    // Joins with "&" when the address already has parameters, otherwise with "?". The suggested
    // name drops just the last suffix: "group.2024.db" gives "group.2024".
    dialog.setTextValue(address + (address.contains(u'?') ? u'&' : u'?') + QStringLiteral("journal=")
                        + QFileInfo(file->name()).completeBaseName());
    dialog.resize(560, dialog.sizeHint().height());
    if (dialogs_.exec(dialog) != QDialog::Accepted)
        return;
    const QString target = dialog.textValue().trimmed();
    Prompter &prompter = session_.prompter();
    try {
        // The user may have changed the text freely, so the address, the presence of a journal
        // name and the name itself are checked in turn before anything is copied. Each problem is
        // thrown to reach the same message below.
        const ServerUri uri = ServerUri::parse(target);
        if (!uri.isValid())
            throw JournalError(uri.error);
        if (uri.journal.isEmpty())
            throw JournalError(QStringLiteral("В адресе не назван журнал (…?journal=ИМЯ)."));
        if (const QString problem = ServerUri::journalNameProblem(uri.journal); !problem.isEmpty())
            throw JournalError(problem);
        // What the window shows, unsaved changes included.
        const int cards = JournalCopy::toServer(file->database(), target);
        // Reached after a successful copy, so a failed upload leaves the remembered address alone.
        // Answering "No" to the question still keeps the new one.
        rememberAddress(target);
        if (prompter.ask(QStringLiteral("Журнал загружен на сервер: %1\nКарточек: %2.\nОткрыть журнал на сервере?")
                             .arg(ServerUri::shown(target))
                             .arg(cards),
                         QStringLiteral("Загрузить на сервер"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
            == QMessageBox::Yes)
            session_.open(target);
    } catch (const JournalError &e) {
        prompter.message(e.text());
    }
}
