/*
 * Keeps one journal open by editing a private working copy and writing it back whole. Opening for
 * editing takes the lock, copies the file and hands both to attach(), which upgrades the copy,
 * reads its properties and then fills the members; recovery and new journals pass through the same
 * step. Saving compares the target with the disk stamp, then streams the copy into a file that
 * replaces it. Unsaved work shows as a difference between SQLite's change counter and
 * savedChanges_, or as a journal that is new or recovered. A note kept with the copy records what
 * a later recovery needs.
 */
#include "journal/JournalFile.h"

#include "core/InstallFolder.h"
#include "core/Prompter.h"
#include "journal/JournalError.h"
#include "journal/JournalKind.h"
#include "journal/JournalLock.h"
#include "journal/JournalProperties.h"
#include "journal/JournalSaveFile.h"
#include "journal/JournalSchema.h"
#include "journal/SqliteFiles.h"
#include "journal/StorageCheck.h"
#include "journal/TGradixZQuery.h"
#include "journal/WorkingCopy.h"

#include <QCryptographicHash>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

namespace {

const char newJournalCaption[] = "Новый журнал группы";
const char openFilter[] = "Файл журналов (*.db3);;Все файлы (*)";
const char saveFilter[] = "Файл журналов (*.db3)";
const char proposedName[] = "Новый.db3";
const char unsupportedKind[] = "Файл не поддерживается данной версией программы";
const char missingTemplate[] = "Не найден файл-шаблон. Переустановите приложение";
const char saveElsewhereHint[] = "Сохраните журнал под другим именем командой «Сохранить журнал как...».";

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// "группа1.txt" -> "группа1.db3", "группа1" -> "группа1.db3".
QString withJournalExtension(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString name = info.fileName();
    // The dot is looked for in the file name alone, so "a.b/группа1" becomes "a.b/группа1.db3" and
    // the folder's dot is not taken for an extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot < 0 ? name : name.left(dot);
    const QString folderPart = fileName.left(fileName.size() - name.size());
    return folderPart + base + QStringLiteral(".db3");
}

// Two paths are one journal when they lead to the same lock file, which keeps this answer in step
// with the locking.
bool samePath(const QString &a, const QString &b)
{
    return JournalLock::lockFilePath(a) == JournalLock::lockFilePath(b);
}

// "группа1.db3" -> "группа1 - копия.db3" in the same folder.
QString copyName(const QString &journal)
{
    const QFileInfo info(journal);
    // completeBaseName() drops the last suffix alone: "a.b.db3" gives "a.b - копия.db3".
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(" - копия.db3"));
}

} // namespace

// kind_ needs a starting value because attach() keeps the current one when a journal's listtype is
// not a number.
JournalFile::JournalFile(Prompter &prompter, QObject *parent)
    : JournalStore(parent), prompter_(prompter), kind_(JournalKind::AtStartUp)
{
}

// Unsaved changes go without a question or a signal; whoever wants to ask calls CloseJournal(true)
// first.
JournalFile::~JournalFile()
{
    discard();
}

QString JournalFile::caption() const
{
    if (!isOpen())
        return captionFor({}, false);
    // An empty fileName_ marks a journal that belongs to no file yet: a new one, or a recovered
    // one that could not go back to its file.
    return captionFor(fileName_.isEmpty() ? QString::fromUtf8(newJournalCaption) : QFileInfo(fileName_).fileName(),
                      readOnly_);
}

QString JournalFile::workingCopyPath() const
{
    return copy_ ? copy_->path() : QString();
}

int JournalFile::totalChanges() const
{
    // Counts rows changed over this connection since it was opened, whichever query object changed
    // them.
    return db_ ? db_->getTotalChanges() : 0;
}

bool JournalFile::isModified() const
{
    // With 12 changes counted at opening, one more updated row gives 13 and the journal is
    // modified; a successful save moves savedChanges_ to 13. New and recovered journals are
    // modified even at equal counts, because no journal file holds their content.
    return isOpen() && !readOnly_ && (fileName_.isEmpty() || recovered_ || totalChanges() != savedChanges_);
}

SQLite::Database &JournalFile::database()
{
    // Q_ASSERT works in debug builds; in others a call without an open journal dereferences null,
    // so callers check first.
    Q_ASSERT(db_);
    return *db_;
}

TGradixZQuery &JournalFile::workQuery()
{
    Q_ASSERT(workQuery_);
    return *workQuery_;
}

// A second query object on the same connection, which therefore sees workQuery()'s uncommitted
// changes. The caller owns it and must destroy it before the journal closes, because discard()
// destroys the connection under it.
std::unique_ptr<TGradixZQuery> JournalFile::readingQuery()
{
    Q_ASSERT(db_);
    return std::make_unique<TGradixZQuery>(*db_);
}

void JournalFile::saveProperties()
{
    // If this throws, the signal is not sent and listeners do not take the properties for saved.
    SaveJournalProperties(database(), properties_);
    Q_EMIT propertiesSaved();
}

void JournalFile::changeKind(int kind)
{
    if (!JournalKind::isSupported(kind))
        throw JournalError(QStringLiteral("Вид журнала %1 не поддерживается данной версией программы").arg(kind));
    // The row is written before the members, so a failed update throws and leaves kind_ and
    // properties_ matching the database. The update also raises the change counter, which makes
    // the journal modified.
    workQuery().exec(QStringLiteral("update properties set listtype=?;"), {kind});
    kind_ = kind;
    properties_.SetValue(QString::fromLatin1(JournalProperties::listtype), QString::number(kind));
}

void JournalFile::reloadProperties()
{
    try {
        LoadJournalProperties(database(), properties_);
    } catch (const JournalError &) {
        // A journal without a base properties column keeps what could be read.
    }
}

void JournalFile::discard()
{
    // The order matters: the query goes before the connection it uses, the connection closes
    // before its file is removed (Windows does not delete a file SQLite still holds open), and the
    // lock is released last. Each step also works when nothing is open.
    workQuery_.reset();
    db_.reset();
    if (copy_)
        copy_->remove();
    copy_.reset();
    lock_.reset();
    fileName_.clear();
    disk_ = {};
    cleanHash_.clear();
    repaired_.clear();
    mapped_.clear();
    orphans_.clear();
    readOnly_ = false;
    recovered_ = false;
}

// Whatever fails while reading the copy (not an SQLite file, another program's database,
// no `students` table), the file is not one of ours; the database's words go below.
static JournalError notAJournal(const QString &source, const QString &reason)
{
    return JournalError(QStringLiteral("Файл «%1» не является журналом этой программы.\n\nТехническая причина: %2")
                            .arg(QDir::toNativeSeparators(source), reason));
}

// The upgrade writes into the working copy: a temporary folder that filled up is told as
// such, not as a file that is no journal. The copy is removed either way.
static JournalError cannotOpen(WorkingCopy &copy, const QString &source, const QString &reason)
{
    // The rebuild of the graduates needs about the copy's size once more, besides the copy.
    const QString problem = StorageCheck::folderProblem(QDir::tempPath(), 2 * QFileInfo(copy.path()).size());
    // Removed after the folder was measured: deleting the copy first would free the very space
    // whose lack is being looked for, and its size would read as 0.
    copy.remove();
    if (!problem.isEmpty())
        return JournalError(QStringLiteral("Не удалось открыть журнал «%1»: %2.\nОсвободите место на диске и повторите.")
                                .arg(QDir::toNativeSeparators(source), problem));
    return notAJournal(source, reason);
}

// Last step shared by open(), recover() and newJournal(), which must have closed the previous
// journal. `journal` is the file to save to, empty for none; `shownName` appears in error texts
// alone. Opening, upgrading and reading the properties work on local variables, so when they throw
// the members are untouched and the copy is gone. False means the kind of journal is not supported
// and everything has been closed again.
bool JournalFile::attach(std::unique_ptr<WorkingCopy> copy, const QString &journal, const QString &shownName,
                         std::unique_ptr<JournalLock> lock, const JournalDiskStamp &disk, bool readOnly)
{
    std::unique_ptr<SQLite::Database> db;
    TSettings properties;
    QList<RepairedCard> repaired;
    QList<OrphanRows> orphans;
    QStringList mapped;
    try {
        // SQLite takes the path in UTF-8. Without OPEN_CREATE a missing copy is an error instead
        // of a new empty database.
        db = std::make_unique<SQLite::Database>(copy->path().toUtf8().toStdString(), SQLite::OPEN_READWRITE);
        // Runs for read-only journals too, since it touches the working copy and not the journal
        // file. It has to come before query_only, which would refuse its writes.
        UpgradeJournalSchema(*db, &repaired, &orphans, &mapped);
        try {
            LoadJournalProperties(*db, properties);
        } catch (const JournalError &) {
            // Properties that cannot be read in full leave the keys read so far.
        }
        // Read-only is the database's own rule, whatever a command tries.
        if (readOnly)
            db->exec("PRAGMA query_only=1");
    } catch (const JournalError &e) {
        // The connection must be closed before cannotOpen() removes the file under it.
        db.reset();
        throw cannotOpen(*copy, shownName, e.text());
    } catch (const std::exception &e) {
        db.reset();
        throw cannotOpen(*copy, shownName, QString::fromLocal8Bit(e.what()));
    }

    db_ = std::move(db);
    workQuery_ = std::make_unique<TGradixZQuery>(*db_);
    lock_ = std::move(lock);
    copy_ = std::move(copy);
    fileName_ = journal.isEmpty() ? QString() : QFileInfo(journal).absoluteFilePath();
    disk_ = disk;
    readOnly_ = readOnly;
    properties_ = properties;
    repaired_ = repaired;
    mapped_ = mapped;
    orphans_ = orphans;
    // The upgrade's writes are already in this count, so isModified() looks at what was changed
    // after opening.
    savedChanges_ = totalChanges();

    bool isNumber = false;
    // A listtype that is missing or not a number, such as "" or "abc", leaves kind_ as it was
    // before the call.
    const int kind = properties_.GetValue(QString::fromLatin1(JournalProperties::listtype)).trimmed().toInt(&isNumber);
    if (isNumber)
        kind_ = kind;
    // Checked after the members are filled, so that CloseJournal() can release the database, the
    // copy and the lock together. Listeners then get closed() without an opened() before it.
    if (!JournalKind::isSupported(kind_)) {
        prompter_.message(QString::fromUtf8(unsupportedKind));
        CloseJournal(false);
        return false;
    }
    // Hashed after the upgrade, so the note describes the copy as editing starts, not the file it
    // was copied from.
    cleanHash_ = copy_->contentHash();
    writeRecoveryNote();
    return true;
}

// Has to follow a change of fileName_, disk_ or cleanHash_. With an old note, recover() would lock
// and later save to the wrong file, or compare it with an outdated stamp.
void JournalFile::writeRecoveryNote() const
{
    if (copy_)
        copy_->writeNote({fileName_, disk_, cleanHash_});
}

void JournalFile::reportRepairs()
{
    if (!mapped_.isEmpty())
        prompter_.message(QStringLiteral("В журнале «%1» значения для ФИС ФРДО записаны так, как их пишет реестр:\n  %2")
                              .arg(fileName_.isEmpty() ? QString::fromUtf8(newJournalCaption) : native(fileName_),
                                   mapped_.join(QStringLiteral("\n  "))));
    // Stands before the test of repaired_, whose early return would otherwise skip this report for
    // a journal with orphan rows but no repaired cards.
    reportOrphans();
    if (repaired_.isEmpty())
        return;
    QStringList lines;
    for (const RepairedCard &card : repaired_)
        lines << QStringLiteral("  %1 (карточка %2): %3")
                     .arg(card.fio.isEmpty() ? QStringLiteral("без фамилии") : card.fio)
                     .arg(card.id)
                     .arg(card.fields.join(QStringLiteral(", ")));
    const QString journal = fileName_.isEmpty() ? QString::fromUtf8(newJournalCaption) : native(fileName_);
    prompter_.message(QStringLiteral("В журнале «%1» у некоторых карточек не было значений в обязательных полях. "
                                     "Эти поля заполнены значениями по умолчанию:\n%2\n"
                                     "Проверьте эти карточки и сохраните журнал.")
                          .arg(journal, lines.join(u'\n')));
}

void JournalFile::reportOrphans()
{
    if (orphans_.isEmpty())
        return;
    QStringList lines;
    for (const OrphanRows &rows : orphans_)
        lines << QStringLiteral("  карточка %1: %2, строк: %3").arg(rows.cardId).arg(rows.list).arg(rows.count);
    const QString journal = fileName_.isEmpty() ? QString::fromUtf8(newJournalCaption) : native(fileName_);
    prompter_.message(QStringLiteral("В журнале «%1» остались строки удалённых ранее карточек (карточек с такими "
                                     "номерами в журнале нет). Чтобы они не достались новым карточкам, они "
                                     "удалены:\n%2\nСохраните журнал, чтобы удалить их и из файла.")
                          .arg(journal, lines.join(u'\n')));
}

bool JournalFile::openForReading(const QString &fileName)
{
    try {
        return open(fileName, true);
    } catch (const JournalError &e) {
        prompter_.message(e.text());
        return false;
    }
}

// Closes the current journal without asking, so callers settle its changes first. Throws
// JournalError when the file is missing or is no journal; returns false when the user declines or
// the kind is not supported. In all these cases no journal is open afterwards.
bool JournalFile::open(const QString &fileName, bool onlyReading)
{
    if (isOpen())
        CloseJournal(false);
    if (!QFileInfo(fileName).isFile())
        throw JournalError(QStringLiteral("Не удалось открыть файл «%1»: файл не найден.").arg(native(fileName)));

    // The lock comes before the copy, so that nobody saves the file between the two.
    JournalLock::Attempt attempt;
    QString notice;
    if (onlyReading) {
        // holderOf() is asked for the notice alone. No lock is taken here, so reading does not
        // keep a colleague from editing the journal.
        if (const std::optional<JournalLockHolder> holder = JournalLock::holderOf(fileName))
            notice = QStringLiteral("Журнал «%1» сейчас открыт %2: прочитан в том виде, в каком его сохранили "
                                    "последний раз.")
                         .arg(native(fileName), holder->description());
        attempt.result = JournalLock::Result::CannotCreate;
    } else {
        attempt = JournalLock::tryAcquire(fileName);
    }
    // An opening meant for reading passes through the empty branch: it has its own notice and
    // needs no question. Taken is just the way to that branch here, not the state of the lock.
    switch (onlyReading ? JournalLock::Result::Taken : attempt.result) {
    case JournalLock::Result::Taken:
        break;
    case JournalLock::Result::HeldByOther: {
        const auto answer = prompter_.ask(
            QStringLiteral("Журнал «%1» открыт %2.\n"
                           "Если изменять его одновременно, изменения одного из вас пропадут.\n\n"
                           "Открыть журнал только для чтения?")
                .arg(native(fileName), attempt.holder.description()),
            QStringLiteral("Журнал занят"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // Yes goes on without a lock, and readOnly below becomes true because the result is not
        // Taken.
        if (answer != QMessageBox::Yes)
            return false;
        break;
    }
    case JournalLock::Result::CannotCreate:
        notice = QStringLiteral("Журнал «%1» открыт только для чтения: %2.\n"
                                "Чтобы изменять его, сохраните его в другую папку командой «Сохранить журнал как...».")
                     .arg(native(fileName), attempt.problem);
        break;
    }
    const bool readOnly = onlyReading || attempt.result != JournalLock::Result::Taken;
    // Only the holder of the lock saves this journal: what a save of it left beside it
    // (a program that ended while saving) is nobody's now.
    if (!readOnly)
        JournalSaveFile::removeLeftover(fileName);
    JournalDiskStamp disk;
    // `disk` receives the stamp of the file as it was copied; changedOnDisk() compares against it
    // before a save.
    std::unique_ptr<WorkingCopy> copy = WorkingCopy::copyOf(fileName, disk);
    if (!attach(std::move(copy), fileName, fileName, std::move(attempt.lock), disk, readOnly))
        return false;
    // Held back until attach() succeeded, so a file that turns out to be no journal is not first
    // announced as opened.
    if (!notice.isEmpty())
        prompter_.message(notice);
    reportRepairs();
    Q_EMIT opened();
    Q_EMIT captionChanged(caption());
    return true;
}

// Takes over a copy left with unsaved changes. If the journal named in its note can be locked, the
// copy is attached to it again and save() writes there; if not, the name is dropped and the copy
// opens like a new journal, so that save() asks for a name. The current journal is closed without
// a question.
bool JournalFile::recover(std::unique_ptr<WorkingCopy> copy)
{
    if (isOpen())
        CloseJournal(false);
    WorkingCopy::Note note;
    copy->readNote(note);
    QString journal = note.journal;
    std::unique_ptr<JournalLock> lock;
    QString notice;
    if (!journal.isEmpty()) {
        JournalLock::Attempt attempt = JournalLock::tryAcquire(journal);
        if (attempt.result == JournalLock::Result::Taken) {
            lock = std::move(attempt.lock);
        } else {
            const QString why = attempt.result == JournalLock::Result::HeldByOther
                                    ? QStringLiteral("сейчас открыт %1").arg(attempt.holder.description())
                                    : QStringLiteral("нельзя занять для записи: %1").arg(attempt.problem);
            notice = QStringLiteral("Журнал «%1» %2.\nВосстановленные изменения открыты как новый журнал: "
                                    "сохраните их под другим именем.")
                         .arg(native(journal), why);
            journal.clear();
        }
    }
    // Errors name the journal even when it could not be locked. The copy's own path must be read
    // here, because the next statement moves `copy` away.
    const QString shown = note.journal.isEmpty() ? copy->path() : note.journal;
    // The stamp from the note is passed on, not a fresh one: if someone saved the journal since
    // the copy was made, changedOnDisk() notices it and the file is not overwritten.
    if (!attach(std::move(copy), journal, shown, std::move(lock), journal.isEmpty() ? JournalDiskStamp{} : note.disk,
                false))
        return false;
    // Needed for isModified(), because attach() has just set savedChanges_ equal to the counter. A
    // successful write clears it.
    recovered_ = true;
    // Until saved, the copy still holds changes the journal file lacks.
    cleanHash_ = note.cleanHash;
    // attach() wrote a note with the hash of the recovered copy itself; this puts the earlier
    // clean hash back, so the copy still differs from it after another crash.
    writeRecoveryNote();
    if (!notice.isEmpty())
        prompter_.message(notice);
    reportRepairs();
    Q_EMIT opened();
    Q_EMIT captionChanged(caption());
    return true;
}

// True means that no journal is open any more; false, that it stays open with its changes. With
// `ask` false the changes are dropped.
bool JournalFile::CloseJournal(bool ask)
{
    if (!isOpen())
        return true;
    // Only what would be lost is asked about: a journal just saved closes at once, and a
    // read-only journal holds nothing that could be saved.
    if (ask && isModified()) {
        const QString question = fileName_.isEmpty()
                                     ? QStringLiteral("Сохранить новый журнал группы?")
                                     : QStringLiteral("Сохранить файл ") + native(fileName_) + u'?';
        const auto answer = prompter_.ask(question,
                                          QStringLiteral("Сохранить"),
                                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                          QMessageBox::Yes);
        if (answer == QMessageBox::Yes) {
            // A save that failed, or a file dialog that was cancelled, keeps the journal open; so
            // does any answer other than Yes or No.
            if (!save())
                return false;
        } else if (answer != QMessageBox::No) {
            return false;
        }
    }
    // Comes before the signals, so listeners already find the journal closed and the caption empty
    // of its name.
    discard();
    Q_EMIT closed();
    Q_EMIT captionChanged(caption());
    return true;
}

bool JournalFile::newJournal()
{
    if (isOpen() && !CloseJournal(true))
        return false;
    // Serves as the fallback: attach() replaces it when the template's own listtype is a number,
    // and the kind written below is whichever remains.
    kind_ = JournalKind::ForNewJournals;
    const QString templatePath = InstallFolder::resolve(QString::fromLatin1(templateFileName));
    if (!QFileInfo::exists(templatePath)) {
        prompter_.message(QString::fromUtf8(missingTemplate));
        return false;
    }
    try {
        // The template itself is never locked nor written: every copy may start from it.
        JournalDiskStamp templateStamp;
        // No file name, no lock and an invalid stamp: save() will ask for a name, and
        // changedOnDisk() has nothing to compare.
        if (!attach(WorkingCopy::copyOf(templatePath, templateStamp), QString(), templatePath, nullptr, {}, false))
            return false;
        Q_EMIT opened();
        Q_EMIT captionChanged(caption());
        TGradixZQuery &q = workQuery();
        q.open(QStringLiteral("select * from properties;"));
        // A template may have no properties row. An update would then change nothing and report no
        // error, so the row is inserted instead.
        const bool hasRow = !q.eof();
        q.close();
        if (hasRow)
            q.exec(QStringLiteral("update properties set listtype=?;"), {kind_});
        else
            q.exec(QStringLiteral("insert into properties (template_name,uz_name,listtype) values ('','',?);"),
                   {kind_});
        // properties_ was loaded in attach(), before the row was written, and is brought in line
        // by hand.
        properties_.SetValue(QString::fromLatin1(JournalProperties::listtype), QString::number(kind_));
        // An untouched new journal is not worth recovering after a crash.
        cleanHash_ = copy_->contentHash();
        writeRecoveryNote();
    } catch (const JournalError &e) {
        prompter_.message(e.text());
        return false;
    }
    return true;
}

// Turns the exceptions of open() into a message and false. Changes in the current journal are
// dropped unasked, so a caller with a journal open asks first, as openJournal() does.
bool JournalFile::openFile(const QString &fileName)
{
    try {
        return open(fileName, false);
    } catch (const JournalError &e) {
        prompter_.message(e.text());
        return false;
    }
}

bool JournalFile::openJournal()
{
    if (isOpen() && !CloseJournal(true))
        return false;
    // The current journal is already closed here; cancelling this dialog leaves none open.
    const QString fileName = prompter_.openFileName(QString::fromUtf8(openFilter));
    if (fileName.isEmpty())
        return false;
    return openFile(fileName);
}

bool JournalFile::save()
{
    if (!isOpen())
        return false;
    if (fileName_.isEmpty())
        return saveAs();
    if (readOnly_) {
        prompter_.message(QStringLiteral("Журнал «%1» открыт только для чтения и не может быть сохранён в этот файл.\n%2")
                              .arg(native(fileName_), QString::fromUtf8(saveElsewhereHint)));
        return false;
    }
    // Looked at even with the lock held, since a program that does not know the lock can still
    // write the file.
    if (changedOnDisk(fileName_))
        return offerSaveElsewhere();
    if (!writeWorkingCopyTo(fileName_))
        return false;
    // The write put a new file in the journal's place, so the lock has to follow it.
    if (lock_)
        lock_->followJournal();
    // The write changed disk_ and cleanHash_; the note must carry the new values.
    writeRecoveryNote();
    return true;
}

// False without a valid stamp, as for a new journal. A file with the same bytes but another
// modification time still counts as changed, because matches() wants both to agree.
bool JournalFile::changedOnDisk(const QString &path) const
{
    // A journal that is gone has nothing to lose; it is written anew.
    return disk_.isValid() && QFileInfo::exists(path) && !disk_.matches(path);
}

bool JournalFile::offerSaveElsewhere()
{
    const auto answer = prompter_.ask(
        QStringLiteral("Журнал «%1» изменён на диске после того, как вы его открыли или сохранили: "
                       "его сохранила другая программа или другой пользователь.\n"
                       "Журнал не перезаписан, чтобы те изменения не пропали.\n\n"
                       "Сохранить ваши изменения под другим именем?")
            .arg(native(fileName_)),
        QStringLiteral("Журнал изменён"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return false;
    // For "группа1.db3" the dialog offers "группа1 - копия.db3". Choosing the old name again is
    // refused in saveAs() by the same comparison with the disk.
    return saveAs(copyName(fileName_));
}

// On success the open journal becomes the chosen file, with its lock and name; until then it keeps
// the old ones. A refusal or failure shows a message and returns false, a cancelled dialog just
// returns false.
bool JournalFile::saveAs(const QString &offered)
{
    if (!isOpen())
        return false;
    // An offered name comes first, then the one chosen last time, then "Новый.db3".
    const QString proposed = !offered.isEmpty()        ? offered
                             : lastSaveName_.isEmpty() ? QString::fromUtf8(proposedName)
                                                       : lastSaveName_;
    const QString chosen = prompter_.saveFileName(QString::fromUtf8(saveFilter), proposed);
    if (chosen.isEmpty())
        return false;
    const QString target = QFileInfo(withJournalExtension(chosen)).absoluteFilePath();
    // Remembered before the write, so after a refusal the next dialog starts from the name just
    // tried.
    lastSaveName_ = target;

    std::unique_ptr<JournalLock> targetLock;
    // The journal's own file is told apart first: when it is writable, lock_ already covers it and
    // no second lock is asked for.
    const bool sameFile = !fileName_.isEmpty() && samePath(fileName_, target);
    if (sameFile) {
        if (readOnly_ || changedOnDisk(target)) {
            prompter_.message(QStringLiteral("Журнал «%1» не перезаписан: %2.\nВыберите другое имя файла.")
                                  .arg(native(target), readOnly_ ? QStringLiteral("он открыт только для чтения")
                                                                 : QStringLiteral("его изменила другая программа "
                                                                                  "после того, как вы его открыли")));
            return false;
        }
    } else {
        JournalLock::Attempt attempt = JournalLock::tryAcquire(target);
        switch (attempt.result) {
        case JournalLock::Result::Taken:
            targetLock = std::move(attempt.lock);
            break;
        case JournalLock::Result::HeldByOther:
            prompter_.message(QStringLiteral("Файл «%1» не перезаписан: этот журнал открыт %2.\n"
                                             "Выберите другое имя файла.")
                                  .arg(native(target), attempt.holder.description()));
            return false;
        case JournalLock::Result::CannotCreate:
            prompter_.message(QStringLiteral("Не удалось сохранить журнал в файл «%1»: %2.\n"
                                             "Сохраните журнал в другое место командой «Сохранить журнал как...».\n"
                                             "Журнал остаётся открытым, изменения не сохранены.")
                                  .arg(native(target), attempt.problem));
            return false;
        }
    }
    if (!writeWorkingCopyTo(target))
        return false;
    // The old lock is given up only after the write succeeded. On the failure paths targetLock
    // goes out of scope and the journal keeps its former name and lock.
    if (!sameFile)
        lock_ = std::move(targetLock);
    if (lock_)
        lock_->followJournal();
    fileName_ = target;
    writeRecoveryNote();
    if (readOnly_) {
        // The journal is now a file of its own, held by this program.
        db_->exec("PRAGMA query_only=0");
        readOnly_ = false;
        Q_EMIT readOnlyChanged(false);
    }
    // Sent last, because caption() is made from both fileName_ and readOnly_.
    Q_EMIT captionChanged(caption());
    return true;
}

// Common writer of save() and saveAs(), which have already settled the lock and the disk stamp;
// neither is examined here. A failure shows its own message and leaves savedChanges_, disk_ and
// cleanHash_ alone, so the journal still counts as modified.
bool JournalFile::writeWorkingCopyTo(const QString &target)
{
    const QString folder = QFileInfo(target).absolutePath();
    auto fail = [&](const QString &reason) {
        prompter_.message(QStringLiteral("Не удалось сохранить журнал в файл «%1»: %2.\n"
                                         "Журнал остаётся открытым, изменения не сохранены.")
                              .arg(native(target), reason));
        return false;
    };
    auto cannotWrite = [&](const QString &reason) {
        return fail(reason + QStringLiteral(".\nСохраните журнал в другое место командой «Сохранить журнал как...»"));
    };
    // The copy is read as plain bytes, past SQLite, so changes of an open transaction could be
    // missing or half written. Autocommit is 0 while a transaction is open.
    if (!sqlite3_get_autocommit(db_->getHandle()))
        return fail(QStringLiteral("не завершена транзакция"));
    const QFileInfo info(target);
    if (info.isDir())
        return fail(QStringLiteral("на этом месте находится папка"));
    // On some systems replacing a file depends on rights to the folder alone, so the file's own
    // read-only mark is looked at here.
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        return cannotWrite(QStringLiteral("файл доступен только для чтения"));
    // Another SQLite program's unfinished write or unfolded log would be played onto the
    // new file by the next program that opens it.
    if (const QString leftover = SqliteFiles::leftoverProblem(target); !leftover.isEmpty())
        return fail(QStringLiteral("журнал не перезаписан: %1.\nЗакройте ту программу (или откройте журнал "
                                   "в ней и закройте), затем откройте журнал здесь заново")
                        .arg(leftover));
    // A journal the office keeps in write-ahead-log mode stays so; the file written holds
    // every change itself (no log goes with it).
    const bool walMode = info.exists() && SqliteFiles::isWalMode(target);

    QFile in(copy_->path());
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("не удалось прочитать рабочую копию журнала «%1»").arg(native(copy_->path())));
    // The full size is asked for even when an old journal will be replaced, because both files
    // exist until commit().
    const qint64 needed = in.size();
    if (const QString problem = StorageCheck::folderProblem(folder, needed); !problem.isEmpty())
        return cannotWrite(problem);
    // The copy goes to a temporary file beside the target, which replaces the target only
    // once it is complete; a crash or a full disk leaves the old file as it was.
    JournalSaveFile out(target);
    if (!out.open())
        return cannotWrite(out.error() == QFileDevice::PermissionsError
                               ? QStringLiteral("нет права записи в папку «%1»").arg(native(folder))
                               : StorageCheck::writeFailure(folder, needed));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 size = 0;
    while (!in.atEnd()) {
        // Read in pieces of 1 MiB: a copy of 2.5 MiB takes three rounds.
        QByteArray chunk = in.read(1 << 20);
        // Bytes 18 and 19 of an SQLite header are its write and read versions, where 2 means
        // write-ahead log. They lie in the first chunk, hence size == 0, and the length test keeps
        // the indexes in range.
        if (size == 0 && walMode && chunk.size() >= 20) {
            chunk[18] = 2;
            chunk[19] = 2;
        }
        // Tested before writing, since a failed read can return a short or empty chunk that would
        // pass for data.
        if (in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return fail(QStringLiteral("не удалось прочитать рабочую копию журнала «%1»").arg(native(copy_->path())));
        }
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return cannotWrite(StorageCheck::writeFailure(folder, needed));
        }
        // Hashed after the header bytes were set, so the stamp describes the bytes on disk and not
        // those of the working copy.
        hash.addData(chunk);
        size += chunk.size();
    }
    // The target changes here and not before; each earlier return leaves it as it was.
    if (!out.commit())
        return cannotWrite(StorageCheck::writeFailure(folder, needed));
    // The members move on once the file is in place. With the counter equal and recovered_
    // cleared, the journal stops being modified as soon as it has a file name.
    savedChanges_ = totalChanges();
    recovered_ = false;
    // Size and hash come from the bytes just written, so the file is not read again; its time is
    // asked for after commit(), which may change it. The hash is in hex because
    // JournalDiskStamp::of() stores it so, and a raw digest would not match.
    disk_ = {size, QFileInfo(target).lastModified().toUTC(), hash.result().toHex()};
    cleanHash_ = disk_.sha256;
    return true;
}
