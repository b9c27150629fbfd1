#pragma once

#include "cli/CliCommand.h"

// Runs gradix-cli in-process with `input` on its standard input and captures what it printed.
struct CliRun {
    int code;
    QString out, err;

    static CliRun of(const QStringList &args, QString input = {})
    {
        QString outText, errText;
        QTextStream in(&input), out(&outText), err(&errText);
        CliIo io{in, out, err};
        const int code = runCli(args, io);
        out.flush();
        err.flush();
        return {code, outText, errText};
    }
};
