#pragma once

#include "core/TSettings.h"

#include <QString>

#include <memory>

namespace SQLite {
class Database;
}
class TGradixZQuery;
class WorkingCopy;

// A journal read for the export as it was last saved: a private copy of the file, no
// lock taken and nothing written to the journal, so a journal another program holds
// open is read without disturbing it. The copy goes when this object does.
class FrdoJournalCopy {
public:
    // Raises JournalError with the text to show.
    explicit FrdoJournalCopy(const QString &fileName);
    ~FrdoJournalCopy();

    TGradixZQuery &query() { return *q_; }
    const TSettings &properties() const { return properties_; }
    // The file's name without its folder and extension, as findings name the journal.
    QString name() const { return name_; }

private:
    std::unique_ptr<WorkingCopy> copy_;
    std::unique_ptr<SQLite::Database> db_;
    std::unique_ptr<TGradixZQuery> q_;
    TSettings properties_;
    QString name_;
};
