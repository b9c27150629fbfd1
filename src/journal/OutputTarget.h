#pragma once

#include <QString>

// The one check every output of the program makes before it writes a file (a PDF, an
// export, the register's workbook): a journal and the files that go with one are never
// written over, whatever the name typed, a link or another spelling of the path.
namespace OutputTarget {

// Why an output must not go to `path`, as the sentence to show ("Файл «…» не записан: это
// журнал группы. …"); empty when it may. Refused: any journal file (an SQLite database,
// the working copies of open journals included), a journal's lock file, SQLite's rollback
// journal and log beside a database, a working copy's note and session lock.
QString refusal(const QString &path);

} // namespace OutputTarget
