#pragma once

#include "cli/CliCommand.h"
#include "exchange/ExportResult.h"

#include <QDir>

inline int finishExport(const ExportResult &result, CliIo &io)
{
    if (!result.written()) {
        io.err << (result.error.isEmpty() ? QStringLiteral("Экспорт прерван.") : result.error) << '\n';
        return 1;
    }
    io.out << "Экспортировано выпускников: " << result.graduates << "\nФайл: "
           << QDir::toNativeSeparators(result.fileName) << '\n';
    if (!result.changes.isEmpty())
        io.err << result.changesText() << '\n';
    return 0;
}
