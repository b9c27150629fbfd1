#include "journal/JournalFile.h"

#include "core/InstallFolder.h"
#include "core/Prompter.h"
#include "journal/JournalError.h"
#include "journal/JournalKind.h"
#include "journal/JournalLock.h"
#include "journal/JournalProperties.h"
#include "journal/JournalSchema.h"
#include "journal/TGradixZQuery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

namespace {

const char programCaption[] = "Градикс";
const char newJournalCaption[] = "Новый журнал группы";
const char openFilter[] = "Файл журналов (*.db3);;Все файлы (*)";
const char saveFilter[] = "Файл журналов (*.db3)";
const char proposedName[] = "Новый.db3";
const char unsupportedKind[] = "Файл не поддерживается данной версией программы";
const char missingTemplate[] = "Не найден файл-шаблон. Переустановите приложение";

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Copies `source` into a new file of unique name in the temporary folder.
QString makeWorkingCopy(const QString &source)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw JournalError(QStringLiteral("Не удалось открыть файл «%1»: %2")
                               .arg(native(source), in.errorString()));
    QTemporaryFile copy(QDir(QDir::tempPath()).filePath(QStringLiteral("gradix-XXXXXX.tmp")));
    copy.setAutoRemove(false);
    if (!copy.open())
        throw JournalError(QStringLiteral("Не удалось создать рабочую копию журнала во временной папке %1: %2")
                               .arg(native(QDir::tempPath()), copy.errorString()));
    const QString path = copy.fileName();
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        if (copy.write(chunk) != chunk.size()) {
            copy.close();
            QFile::remove(path);
            throw JournalError(QStringLiteral("Не удалось записать рабочую копию журнала %1: %2")
                                   .arg(native(path), copy.errorString()));
        }
    }
    if (in.error() != QFileDevice::NoError) {
        copy.close();
        QFile::remove(path);
        throw JournalError(QStringLiteral("Не удалось прочитать файл «%1»: %2")
                               .arg(native(source), in.errorString()));
    }
    copy.close();
    return path;
}

// "группа1.txt" -> "группа1.db3", "группа1" -> "группа1.db3".
QString withJournalExtension(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot < 0 ? name : name.left(dot);
    const QString folderPart = fileName.left(fileName.size() - name.size());
    return folderPart + base + QStringLiteral(".db3");
}

bool samePath(const QString &a, const QString &b)
{
    return JournalLock::lockFilePath(a) == JournalLock::lockFilePath(b);
}

} // namespace

JournalFile::JournalFile(Prompter &prompter, QObject *parent)
    : QObject(parent), prompter_(prompter), kind_(JournalKind::AtStartUp)
{
}

JournalFile::~JournalFile()
{
    discard();
}

QString JournalFile::caption() const
{
    const QString program = QString::fromUtf8(programCaption);
    if (!isOpen())
        return program;
    const QString shown = fileName_.isEmpty() ? QString::fromUtf8(newJournalCaption)
                                              : QFileInfo(fileName_).fileName();
    return program + QStringLiteral(" - [") + shown + u']';
}

int JournalFile::totalChanges() const
{
    return db_ ? db_->getTotalChanges() : 0;
}

bool JournalFile::isModified() const
{
    return isOpen() && (fileName_.isEmpty() || totalChanges() != savedChanges_);
}

SQLite::Database &JournalFile::database()
{
    Q_ASSERT(db_);
    return *db_;
}

TGradixZQuery &JournalFile::workQuery()
{
    Q_ASSERT(workQuery_);
    return *workQuery_;
}

void JournalFile::saveProperties()
{
    SaveJournalProperties(database(), properties_);
    Q_EMIT propertiesSaved();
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
    workQuery_.reset();
    db_.reset();
    if (!workingCopy_.isEmpty())
        QFile::remove(workingCopy_);
    workingCopy_.clear();
    lock_.reset();
    fileName_.clear();
}

// Whatever fails while reading the copy (not an SQLite file, another program's database,
// no `students` table), the file is not one of ours; the database's words go below.
static JournalError notAJournal(const QString &source, const QString &reason)
{
    return JournalError(QStringLiteral("Файл «%1» не является журналом этой программы.\n\nТехническая причина: %2")
                            .arg(QDir::toNativeSeparators(source), reason));
}

bool JournalFile::openWorkingCopy(const QString &source, bool lockSource)
{
    std::unique_ptr<JournalLock> lock = lockSource ? JournalLock::acquire(source) : nullptr;
    const QString copy = makeWorkingCopy(source);
    std::unique_ptr<SQLite::Database> db;
    TSettings properties;
    try {
        db = std::make_unique<SQLite::Database>(copy.toUtf8().toStdString(), SQLite::OPEN_READWRITE);
        UpgradeJournalSchema(*db);
        try {
            LoadJournalProperties(*db, properties);
        } catch (const JournalError &) {
            // Properties that cannot be read in full leave the keys read so far.
        }
    } catch (const JournalError &e) {
        db.reset();
        QFile::remove(copy);
        throw notAJournal(source, e.text());
    } catch (const std::exception &e) {
        db.reset();
        QFile::remove(copy);
        throw notAJournal(source, QString::fromLocal8Bit(e.what()));
    }

    db_ = std::move(db);
    workQuery_ = std::make_unique<TGradixZQuery>(*db_);
    lock_ = std::move(lock);
    workingCopy_ = copy;
    fileName_ = QFileInfo(source).absoluteFilePath();
    properties_ = properties;
    savedChanges_ = totalChanges();

    bool isNumber = false;
    const int kind = properties_.GetValue(QString::fromLatin1(JournalProperties::listtype)).trimmed().toInt(&isNumber);
    if (isNumber)
        kind_ = kind;
    if (!JournalKind::isSupported(kind_)) {
        prompter_.message(QString::fromUtf8(unsupportedKind));
        CloseJournal(false);
        return false;
    }
    return true;
}

bool JournalFile::OpenDatabase(const QString &fileName)
{
    if (isOpen())
        CloseJournal(false);
    if (!openWorkingCopy(fileName, true))
        return false;
    Q_EMIT opened();
    Q_EMIT captionChanged(caption());
    return true;
}

bool JournalFile::CloseJournal(bool ask)
{
    if (!isOpen())
        return true;
    // Only what would be lost is asked about: a journal just saved closes at once.
    if (ask && isModified()) {
        const QString question = fileName_.isEmpty()
                                     ? QStringLiteral("Сохранить новый журнал группы?")
                                     : QStringLiteral("Сохранить файл ") + native(fileName_) + u'?';
        const auto answer = prompter_.ask(question,
                                          QStringLiteral("Сохранить"),
                                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                          QMessageBox::Yes);
        if (answer == QMessageBox::Yes) {
            if (!save())
                return false;
        } else if (answer != QMessageBox::No) {
            return false;
        }
    }
    discard();
    Q_EMIT closed();
    Q_EMIT captionChanged(caption());
    return true;
}

bool JournalFile::newJournal()
{
    if (isOpen() && !CloseJournal(true))
        return false;
    kind_ = JournalKind::ForNewJournals;
    const QString templatePath = InstallFolder::resolve(QString::fromLatin1(templateFileName));
    if (!QFileInfo::exists(templatePath)) {
        prompter_.message(QString::fromUtf8(missingTemplate));
        return false;
    }
    try {
        // The template itself is never locked nor written: every copy may start from it.
        if (!openWorkingCopy(templatePath, false))
            return false;
        fileName_.clear();
        Q_EMIT opened();
        Q_EMIT captionChanged(caption());
        TGradixZQuery &q = workQuery();
        q.open(QStringLiteral("select * from properties;"));
        const bool hasRow = !q.eof();
        q.close();
        if (hasRow)
            q.exec(QStringLiteral("update properties set listtype=?;"), {kind_});
        else
            q.exec(QStringLiteral("insert into properties (template_name,uz_name,listtype) values ('','',?);"),
                   {kind_});
        properties_.SetValue(QString::fromLatin1(JournalProperties::listtype), QString::number(kind_));
    } catch (const JournalError &e) {
        prompter_.message(e.text());
        return false;
    }
    return true;
}

bool JournalFile::openFile(const QString &fileName)
{
    try {
        return OpenDatabase(fileName);
    } catch (const JournalError &e) {
        prompter_.message(e.text());
        return false;
    }
}

bool JournalFile::openJournal()
{
    if (isOpen() && !CloseJournal(true))
        return false;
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
    return writeWorkingCopyTo(fileName_);
}

bool JournalFile::saveAs()
{
    if (!isOpen())
        return false;
    const QString proposed = lastSaveName_.isEmpty() ? QString::fromUtf8(proposedName) : lastSaveName_;
    const QString chosen = prompter_.saveFileName(QString::fromUtf8(saveFilter), proposed);
    if (chosen.isEmpty())
        return false;
    const QString target = QFileInfo(withJournalExtension(chosen)).absoluteFilePath();
    lastSaveName_ = target;

    std::unique_ptr<JournalLock> targetLock;
    const bool sameFile = !fileName_.isEmpty() && samePath(fileName_, target);
    if (!sameFile) {
        try {
            targetLock = JournalLock::acquire(target);
        } catch (const JournalError &e) {
            prompter_.message(e.text());
            return false;
        }
    }
    if (!writeWorkingCopyTo(target))
        return false;
    if (!sameFile)
        lock_ = std::move(targetLock);
    fileName_ = target;
    Q_EMIT captionChanged(caption());
    return true;
}

bool JournalFile::writeWorkingCopyTo(const QString &target)
{
    auto fail = [&](const QString &reason) {
        prompter_.message(QStringLiteral("Не удалось сохранить журнал в файл «%1»: %2\n"
                                         "Журнал остаётся открытым, изменения не сохранены.")
                              .arg(native(target), reason));
        return false;
    };
    if (!sqlite3_get_autocommit(db_->getHandle()))
        return fail(QStringLiteral("не завершена транзакция."));
    const QFileInfo info(target);
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        return fail(QStringLiteral("файл доступен только для чтения."));

    QFile in(workingCopy_);
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    // The copy goes to a temporary file beside the target, which replaces the target only
    // once it is complete; a crash or a full disk leaves the old file as it was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return fail(in.errorString());
        }
        if (out.write(chunk) != chunk.size()) {
            const QString reason = out.errorString();
            out.cancelWriting();
            return fail(reason);
        }
    }
    if (!out.commit())
        return fail(out.errorString());
    savedChanges_ = totalChanges();
    return true;
}
