/*
 * Gives commands one interface over a journal file and a server journal. open chooses by the form
 * of the name, and the other methods forward to server_ when it exists, otherwise to file_. save,
 * fileName, kind, properties and workQuery need an earlier open, since they dereference one of the
 * two.
 */
#include "cli/CliJournal.h"

#include "journal/JournalFile.h"
#include "server/ServerJournal.h"
#include "server/ServerUri.h"

CliJournal::CliJournal(Prompter &prompter)
    : prompter_(prompter)
{
}

CliJournal::~CliJournal()
{
    CloseJournal(false);
}

bool CliJournal::open(const QString &name, bool reading)
{
    CloseJournal(false);
    if (ServerUri::isServerName(name)) {
        // The object is stored before the attempt to open it, so after a failure the pointer is
        // set all the same; isOpen tells whether a journal is open.
        server_ = std::make_unique<ServerJournal>(prompter_);
        return reading ? server_->openForReading(name) : server_->openFile(name);
    }
    file_ = std::make_unique<JournalFile>(prompter_);
    return reading ? file_->openForReading(name) : file_->openFile(name);
}

bool CliJournal::openFile(const QString &name)
{
    return open(name, false);
}

bool CliJournal::openForReading(const QString &name)
{
    return open(name, true);
}

bool CliJournal::isOpen() const
{
    return (file_ && file_->isOpen()) || (server_ && server_->isOpen());
}

bool CliJournal::CloseJournal(bool ask)
{
    bool closed = true;
    if (file_)
        closed = file_->CloseJournal(ask);
    // The call stands before "&& closed" so that the server journal is closed even when closing
    // the file returned false.
    if (server_)
        closed = server_->CloseJournal(ask) && closed;
    return closed;
}

bool CliJournal::save()
{
    return server_ ? server_->save() : file_->save();
}

QString CliJournal::fileName() const
{
    return server_ ? server_->fileName() : file_->fileName();
}

int CliJournal::kind() const
{
    return server_ ? server_->kind() : file_->kind();
}

TSettings &CliJournal::properties()
{
    return server_ ? server_->properties() : file_->properties();
}

TGradixZQuery &CliJournal::workQuery()
{
    return server_ ? server_->workQuery() : file_->workQuery();
}

qint64 CliJournal::cardVersion(const QString &cardId)
{
    // A file has no card versions: 0 is a filler, and writeCard ignores seenVersion there.
    return server_ ? server_->cardVersion(cardId) : 0;
}

void CliJournal::writeCard(const QString &cardId, qint64 seenVersion, const std::function<void()> &write)
{
    if (server_)
        server_->writeCard(cardId, seenVersion, write);
    else
        write();
}
