#pragma once

#include "cli/CliCommand.h"
#include "core/TSettings.h"

#include <QMultiHash>
#include <QSet>
#include <QStringList>
#include <memory>

class CliPrompter;
class JournalFile;
struct ExportDetails;

// What the exchange sub-commands share: their options, the journal opened as the
// program opens it, the journal's template and the main list's order.
namespace ExchangeCommandSupport {

struct Options {
    QStringList positional;
    QMultiHash<QString, QString> values; // "--name value", in the order given (values(name) is reversed)
    QSet<QString> flags;                 // "--name" without a value
    QString error;                       // an unknown or incomplete option

    QString value(const QString &name) const { return values.value(name); }
};

// `valued`: options that take a value; `flagNames`: options that take none.
Options parse(const QStringList &args, const QStringList &valued, const QStringList &flagNames);

// The details of an export line from --index, --degree, --okso and --protocol.
// False with a message in `error` for a degree other than "Магистр" or "Бакалавр".
bool exportDetails(const Options &options, ExportDetails &details, QString &error);

// A journal opened for an exchange command; closed without saving when it goes.
class Session {
public:
    explicit Session(CliIo &io);
    ~Session();
    bool open(const QString &fileName);  // messages already written
    JournalFile &journal() { return *journal_; }
    // The journal's speciality template: `templateFile` when given, otherwise the
    // journal's own from the templates folder. An unreadable file is reported.
    TSettings journalTemplate(const QString &templateFile);
    // The statement that reads the graduates in the main list's order.
    QString listOrder() const;
    // Saves the journal as the program does (atomic, the journal locked).
    bool save();

private:
    CliIo &io_;
    std::unique_ptr<CliPrompter> prompter_;
    std::unique_ptr<JournalFile> journal_;
};

} // namespace ExchangeCommandSupport
