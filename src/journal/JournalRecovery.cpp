#include "journal/JournalRecovery.h"

#include "core/Prompter.h"
#include "journal/JournalError.h"
#include "journal/JournalFile.h"

#include <QDir>
#include <QFileInfo>

#include <SQLiteCpp/Database.h>
#include <algorithm>

namespace {

const char noteSuffix[] = ".note";
const char rollbackSuffix[] = "-journal";

// A change cut short by the crash is undone by SQLite from the rollback journal beside
// the copy, on the first read.
void rollBackUnfinishedChange(const QString &copy)
{
    if (!QFileInfo::exists(WorkingCopy::rollbackJournalPath(copy)))
        return;
    try {
        SQLite::Database db(copy.toUtf8().toStdString(), SQLite::OPEN_READWRITE);
        db.execAndGet("select count(*) from sqlite_master");
    } catch (const std::exception &) {
        // A damaged copy is offered all the same; opening it will say what is wrong.
    }
}

} // namespace

std::vector<JournalRecovery::Leftover> JournalRecovery::collect()
{
    const QDir temp(QDir::tempPath());
    std::vector<Leftover> leftovers;

    // Rollback journals of copies that are gone (a save or an import that failed and
    // then the program ended).
    for (const QString &name : temp.entryList({WorkingCopy::namePattern() + QString::fromLatin1(rollbackSuffix)},
                                              QDir::Files | QDir::Hidden)) {
        const QString copy = temp.filePath(name.chopped(qsizetype(sizeof rollbackSuffix - 1)));
        if (!QFileInfo::exists(copy))
            QFile::remove(temp.filePath(name));
    }

    for (const QString &name : temp.entryList({WorkingCopy::namePattern() + QString::fromLatin1(noteSuffix)},
                                              QDir::Files | QDir::Hidden)) {
        const QString copyPath = temp.filePath(name.chopped(qsizetype(sizeof noteSuffix - 1)));
        auto session = std::make_unique<QLockFile>(WorkingCopy::sessionLockPath(copyPath));
        session->setStaleLockTime(0);
        if (!session->tryLock(0))
            continue; // a running program works on it
        auto copy = std::make_unique<WorkingCopy>(copyPath, std::move(session));
        if (!QFileInfo::exists(copyPath)) {
            copy->remove();
            continue;
        }
        WorkingCopy::Note note;
        copy->readNote(note); // without its note, the copy comes back as a new journal
        rollBackUnfinishedChange(copyPath);
        if (!note.cleanHash.isEmpty() && copy->contentHash() == note.cleanHash) {
            copy->remove(); // everything in it was saved
            continue;
        }
        const QDateTime changed = QFileInfo(copyPath).lastModified();
        leftovers.push_back({std::move(copy), note.journal, changed});
    }
    std::sort(leftovers.begin(), leftovers.end(),
              [](const Leftover &a, const Leftover &b) { return a.changed > b.changed; });
    return leftovers;
}

QString JournalRecovery::question(const Leftover &leftover)
{
    const QString journal = leftover.journal.isEmpty() ? QStringLiteral("Новый журнал группы")
                                                       : QDir::toNativeSeparators(leftover.journal);
    return QStringLiteral("Восстановить несохранённые изменения журнала «%1» от %2?")
        .arg(journal, leftover.changed.toString(QStringLiteral("dd.MM.yyyy hh:mm")));
}

bool JournalRecovery::offer(JournalFile &journal, Prompter &prompter)
{
    std::vector<Leftover> leftovers = collect();
    for (Leftover &leftover : leftovers) {
        const auto answer = prompter.ask(question(leftover), QStringLiteral("Восстановление журнала"),
                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer == QMessageBox::No) {
            leftover.copy->remove();
            continue;
        }
        if (answer != QMessageBox::Yes)
            continue; // asked again at the next start
        try {
            if (journal.recover(std::move(leftover.copy)))
                return true;
        } catch (const JournalError &e) {
            prompter.message(e.text());
        }
    }
    return false;
}
