#pragma once

#include "core/TSettings.h"

#include <QString>
#include <functional>
#include <memory>

class JournalFile;
class Prompter;
class ServerJournal;
class TGradixZQuery;

// The journal a sub-command works on: a journal file, or a journal on a server named by
// its URI (postgresql://…?journal=NAME). The commands drive both the same way; a
// server journal has nothing to save, as every change is committed there at once.
class CliJournal {
public:
    explicit CliJournal(Prompter &prompter);
    ~CliJournal();

    // Messages already shown through the prompter.
    bool openFile(const QString &name);
    bool openForReading(const QString &name);
    bool isOpen() const;
    bool isServer() const { return bool(server_); }
    bool CloseJournal(bool ask);
    bool save();

    QString fileName() const;
    int kind() const;
    TSettings &properties();
    TGradixZQuery &workQuery();

    // One card change: on a server one transaction, refused when the card's version is
    // no longer `seenVersion` (cardVersion when it was read); on a file as it is.
    qint64 cardVersion(const QString &cardId);
    void writeCard(const QString &cardId, qint64 seenVersion, const std::function<void()> &write);

    JournalFile *file() { return file_.get(); }
    ServerJournal *server() { return server_.get(); }

private:
    bool open(const QString &name, bool reading);

    Prompter &prompter_;
    std::unique_ptr<JournalFile> file_;
    std::unique_ptr<ServerJournal> server_;
};
