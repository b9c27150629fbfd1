#include "exchange/WholeCardWriter.h"

#include "journal/FrdoStore.h"
#include "journal/JournalError.h"
#include "journal/RecordWriter.h"
#include "journal/TGradixZQuery.h"

WholeCardWriter::WholeCardWriter(TGradixZQuery &workQuery)
    : q_(workQuery)
{
    // Without the import transaction every card still stands alone as its own savepoint.
    outer_ = q_.tryExec(QStringLiteral("SAVEPOINT gradix_import"));
}

WholeCardWriter::~WholeCardWriter()
{
    q_.close();
    if (outer_ && !q_.tryExec(QStringLiteral("RELEASE gradix_import")))
        q_.tryExec(QStringLiteral("ROLLBACK TO gradix_import")), q_.tryExec(QStringLiteral("RELEASE gradix_import"));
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
        id = writer.InsertStudentRow(studentColumns);
        writer.InsertChildRows(card, id, RecordWriter::ChildErrors::Raise);
        FrdoStore::save(q_, id, frdo);
    });
    return id;
}
