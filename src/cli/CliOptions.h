#pragma once

#include <QMultiHash>
#include <QSet>
#include <QStringList>

// The options of a sub-command: file names in order, "--name value" options and bare
// "--name" flags.
struct CliOptions {
    QStringList positional;
    QMultiHash<QString, QString> values; // use all() for an option given more than once
    QSet<QString> flags;
    QString error; // an unknown option, or one without its value

    // `valued`: options that take a value; `flagNames`: options that take none.
    static CliOptions parse(const QStringList &args, const QStringList &valued, const QStringList &flagNames);

    // The error, or the first name past the `count` names a command takes; empty when none.
    QString errorWithNames(int count) const;

    QString value(const QString &name) const { return values.value(name); }
    // Every value of an option, in the order given.
    QStringList all(const QString &name) const;
};
