#pragma once

#include "cli/CliCommand.h"
#include "cli/CliOptions.h"
#include "core/TSettings.h"

#include <memory>
#include <optional>

class CliPrompter;
class JournalStore;
struct ExportDetails;

// What the exchange sub-commands share: the export details, the journal opened as the
// program opens it, the journal's template and the main list's order.
namespace ExchangeCommandSupport {

// The details of an export line from --index, --degree, --okso and --protocol.
// False with a message in `error` for a degree other than "Магистр" or "Бакалавр".
bool exportDetails(const CliOptions &options, ExportDetails &details, QString &error);

// A journal opened for an exchange command; closed without saving when it goes.
class Session {
public:
    explicit Session(CliIo &io);
    ~Session();
    bool open(const QString &fileName);  // messages already written
    // For an export: read-only, the journal not taken (JournalStore::openForReading).
    bool openForReading(const QString &fileName);
    JournalStore &journal() { return *journal_; }
    // The speciality template: `templateFile` when given (a relative path from the
    // current folder), otherwise the journal's own from the templates folder. A given
    // file that is missing or cannot be read is reported and gives nothing (the command
    // stops); a journal's own template that is missing or refused is reported and the
    // command goes on without it.
    std::optional<TSettings> journalTemplate(const QString &templateFile);
    // The statement that reads the graduates in the main list's order.
    QString listOrder() const;
    // Saves the journal as the program does (atomic, the journal locked).
    bool save();

private:
    CliIo &io_;
    std::unique_ptr<CliPrompter> prompter_;
    std::unique_ptr<JournalStore> journal_;
};

} // namespace ExchangeCommandSupport
