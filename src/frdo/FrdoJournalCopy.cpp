/*
 * Makes a private copy of a journal and opens it for queries: the copy is brought to the present
 * schema, its properties are loaded and a query is set on it. The query depends on the connection
 * and the connection on the copied file, so they are released in that order.
 */
#include "frdo/FrdoJournalCopy.h"

#include "journal/JournalDiskStamp.h"
#include "journal/JournalError.h"
#include "journal/JournalProperties.h"
#include "journal/JournalSchema.h"
#include "journal/TGradixZQuery.h"
#include "journal/WorkingCopy.h"

#include <QDir>
#include <QFileInfo>

#include <SQLiteCpp/Database.h>

FrdoJournalCopy::FrdoJournalCopy(const QString &fileName) : name_(QFileInfo(fileName).completeBaseName())
{
    if (!QFileInfo(fileName).isFile())
        throw JournalError(
            QStringLiteral("Не удалось открыть файл «%1»: файл не найден.").arg(QDir::toNativeSeparators(fileName)));
    JournalDiskStamp stamp;
    copy_ = WorkingCopy::copyOf(fileName, stamp);
    try {
        // Opened for writing because the schema upgrade changes the copy.
        db_ = std::make_unique<SQLite::Database>(copy_->path().toUtf8().toStdString(), SQLite::OPEN_READWRITE);
        // The copy takes the present layout; the journal file stays as it is.
        UpgradeJournalSchema(*db_);
        LoadJournalProperties(*db_, properties_);
        q_ = std::make_unique<TGradixZQuery>(*db_);
    } catch (const JournalError &e) {
        // A constructor that throws gets no destructor call, so the copied file has to be removed
        // here, after the connection to it is closed.
        q_.reset();
        db_.reset();
        copy_->remove();
        throw JournalError(QStringLiteral("Журнал «%1» не читается: %2").arg(QDir::toNativeSeparators(fileName), e.text()));
    } catch (const std::exception &e) {
        q_.reset();
        db_.reset();
        copy_->remove();
        throw JournalError(QStringLiteral("Журнал «%1» не читается: %2")
                               .arg(QDir::toNativeSeparators(fileName), QString::fromLocal8Bit(e.what())));
    }
}

FrdoJournalCopy::~FrdoJournalCopy()
{
    q_.reset();
    db_.reset();
    if (copy_)
        copy_->remove();
}
