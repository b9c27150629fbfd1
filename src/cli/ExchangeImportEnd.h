#pragma once

#include "cli/CliCommand.h"
#include "cli/ExchangeCommandSupport.h"
#include "exchange/ImportResult.h"

// The end of an import sub-command: a complete import is saved into the journal file; a
// failed one is reported and the journal file stays as it was.
inline int finishImport(ExchangeCommandSupport::Session &session, const ImportResult &result, CliIo &io)
{
    if (!result.ok()) {
        io.err << result.message() << "\nЖурнал не сохранён.\n";
        return 1;
    }
    if (!session.save())
        return 1;
    io.out << result.summary() << "\nЖурнал сохранён.\n";
    return 0;
}
