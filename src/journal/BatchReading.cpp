#include "journal/BatchReading.h"

#include "journal/TGradixZQuery.h"

// A savepoint, unlike BEGIN, also nests inside a transaction the caller has open.
BatchReading::BatchReading(TGradixZQuery &query)
    : query_(query), kept_(query), inTransaction_(query.tryExec(QStringLiteral("SAVEPOINT gradix_batch_reading")))
{
}

BatchReading::~BatchReading()
{
    if (inTransaction_)
        query_.tryExec(QStringLiteral("RELEASE gradix_batch_reading"));
}
