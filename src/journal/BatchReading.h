#pragma once

#include "journal/KeptStatements.h"

class TGradixZQuery;

// While one of these lives, `query` reads many cards fast: its statements are prepared
// once (KeptStatements) and they all read under one lock of the journal file, in one
// transaction, instead of taking and dropping the lock for every statement. Printing
// and the check before printing read every chosen card this way.
class BatchReading {
public:
    explicit BatchReading(TGradixZQuery &query);
    ~BatchReading();
    BatchReading(const BatchReading &) = delete;
    BatchReading &operator=(const BatchReading &) = delete;

private:
    TGradixZQuery &query_;
    KeptStatements kept_;
    bool inTransaction_;
};
