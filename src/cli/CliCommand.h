#pragma once

#include <QList>
#include <QStringList>
#include <QTextStream>

// Streams a sub-command talks through; tests hand in string-backed ones.
struct CliIo {
    QTextStream &in;
    QTextStream &out;
    QTextStream &err;
};

// One sub-command of gradix-cli: `gradix-cli NAME ARGS...`. Returns the exit code.
struct CliCommand {
    QString name;
    QString usage;   // one line: arguments and what it does
    int (*run)(const QStringList &args, CliIo &io);
};

const QList<CliCommand> &cliCommands();

// Runs `args` (without the program name) as gradix-cli would.
int runCli(const QStringList &args, CliIo &io);
