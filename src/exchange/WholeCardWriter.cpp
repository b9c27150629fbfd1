/*
 * Nests a savepoint for each card in one savepoint for the whole import, so a failed card is
 * undone alone and an unfinished import altogether. The constructor opens the outer one, inCard()
 * wraps each write in an inner one, and commit() releases the outer; the destructor rolls back
 * while done_ is still false. If the outer savepoint could not be opened, commit() has nothing to
 * release.
 */
#include "exchange/WholeCardWriter.h"

#include "exchange/ImportResult.h"
#include "journal/FrdoStore.h"
#include "journal/JournalError.h"
#include "journal/RecordWriter.h"
#include "journal/TGradixZQuery.h"

#include <QDir>
#include <QFileInfo>

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

WholeCardWriter::WholeCardWriter(TGradixZQuery &workQuery)
    : q_(workQuery)
{
    // Without the import transaction every card still stands alone as its own savepoint.
    outer_ = q_.tryExec(QStringLiteral("SAVEPOINT gradix_import"));
}

WholeCardWriter::~WholeCardWriter()
{
    if (!done_)
        rollback();
}

void WholeCardWriter::rollback()
{
    q_.close();
    // ROLLBACK TO undoes the changes but leaves the savepoint on SQLite's stack, so the RELEASE
    // below must follow.
    if (outer_ && !q_.tryExec(QStringLiteral("ROLLBACK TO gradix_import")))
        q_.tryExec(QStringLiteral("ROLLBACK"));
    if (outer_)
        q_.tryExec(QStringLiteral("RELEASE gradix_import"));
    done_ = true;
}

void WholeCardWriter::commit(ImportResult &result)
{
    q_.close();
    if (done_ || !outer_) {
        done_ = true;
        return;
    }
    try {
        q_.exec(QStringLiteral("RELEASE gradix_import"));
        done_ = true;
        return;
    } catch (const JournalError &e) {
        // Code and folder are read before rollback(), whose own statements would replace the
        // connection's last error.
        SQLite::Database *db = q_.sqliteDatabase();
        const int code = db ? db->getErrorCode() : 0;
        const QString folder = db ? QFileInfo(QString::fromStdString(db->getFilename())).absolutePath() : QString();
        rollback();
        const QString earlier = result.error;
        result.error = commitFailure(code, e.text(), folder);
        if (!earlier.isEmpty())
            result.error += QStringLiteral("\nДо этого: ") + earlier;
        // The rollback removed every card, so the result may not claim any as written.
        result.written = 0;
        result.cancelled = false;
    }
}

QString WholeCardWriter::commitFailure(int errorCode, const QString &why, const QString &workFolder)
{
    // The low byte of an extended SQLite code is its primary code, so both forms are recognised.
    if ((errorCode & 0xff) == SQLITE_FULL)
        return QStringLiteral("Не хватило места во временной папке «%1» для рабочей копии журнала: "
                              "импорт не записан, журнал остался прежним. Освободите место на диске "
                              "и повторите импорт.")
            .arg(QDir::toNativeSeparators(workFolder));
    return QStringLiteral("Импорт не удалось записать в рабочую копию журнала (%1): журнал остался прежним.")
        .arg(why);
}

void WholeCardWriter::inCard(const std::function<void()> &write)
{
    q_.exec(QStringLiteral("SAVEPOINT gradix_card"));
    try {
        write();
        q_.exec(QStringLiteral("RELEASE gradix_card"));
    } catch (const JournalError &) {
        q_.close();
        q_.tryExec(QStringLiteral("ROLLBACK TO gradix_card"));
        // Takes the undone savepoint off the stack, so the next card does not nest inside it.
        q_.tryExec(QStringLiteral("RELEASE gradix_card"));
        throw;
    }
}

QString WholeCardWriter::insertCard(const TSettings &columns, const TSettings &card)
{
    QString id;
    inCard([&] {
        RecordWriter writer(q_);
        TSettings studentColumns = columns;
        const TSettings frdo = FrdoStore::takeImportColumns(studentColumns);
        // The student row comes first: the child rows and the FRDO data are stored under the id it
        // returns.
        id = writer.InsertStudentRow(studentColumns);
        writer.InsertChildRows(card, id);
        FrdoStore::save(q_, id, frdo);
    });
    return id;
}
