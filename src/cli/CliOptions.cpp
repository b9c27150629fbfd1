/*
 * Sorts arguments into names, valued options and flags, going left to right and stopping at the
 * first error. Errors are only stored, so a command has to ask errorWithNames before it relies on
 * the rest.
 */
#include "cli/CliOptions.h"

#include <algorithm>

CliOptions CliOptions::parse(const QStringList &args, const QStringList &valued, const QStringList &flagNames)
{
    CliOptions o;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (!a.startsWith(QLatin1String("--"))) {
            o.positional << a;
        } else if (flagNames.contains(a)) {
            o.flags.insert(a);
        } else if (valued.contains(a)) {
            if (i + 1 >= args.size()) {
                o.error = QStringLiteral("После %1 нужно значение.").arg(a);
                return o;
            }
            // The next argument is taken whatever it looks like: "--rows --all" stores "--all" as
            // the value of --rows and sets no flag.
            o.values.insert(a, args.at(++i));
        } else {
            o.error = QStringLiteral("Неизвестный параметр: %1").arg(a);
            return o;
        }
    }
    return o;
}

QStringList CliOptions::all(const QString &name) const
{
    // QMultiHash hands back the values of one key newest first.
    QStringList list = values.values(name);
    std::reverse(list.begin(), list.end());
    return list;
}

QString CliOptions::errorWithNames(int count) const
{
    // A parse error takes precedence. Too few names are not reported here.
    if (error.isEmpty() && positional.size() > count)
        return QStringLiteral("Лишний параметр: %1").arg(positional.at(count));
    return error;
}
