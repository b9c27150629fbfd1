#include "exchange/WholeCardWriter.h"

#include "journal/JournalError.h"
#include "journal/RecordWriter.h"
#include "journal/TGradixZQuery.h"

QString WholeCardWriter::insertCard(const TSettings &columns, const TSettings &card)
{
    q_.StartTransaction();
    try {
        RecordWriter writer(q_);
        const QString id = writer.InsertStudentRow(columns);
        writer.InsertChildRows(card, id, RecordWriter::ChildErrors::Raise);
        q_.CommitTransaction();
        return id;
    } catch (const JournalError &) {
        q_.close();
        try {
            q_.RollbackTransaction();
        } catch (const JournalError &) {
            // the first error is the one to report
        }
        throw;
    }
}
