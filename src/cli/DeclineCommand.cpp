#include "cli/CliCommand.h"

#include "declension/Padeg.h"

#include <climits>

namespace {

QString sexLetter(int sex)
{
    return sex == 1 ? QStringLiteral("М") : sex == 0 ? QStringLiteral("Ж") : QStringLiteral("-");
}

int usageError(CliIo &io, const QString &text)
{
    io.err << text << "\nИспользование: gradix-cli decline [--case N] [--sex М|Ж|-]\n";
    return 2;
}

} // namespace

// Reads one full name per line and prints the declined name, a tab and the sex letter used
// ("М", "Ж" or "-"), so the records office can check a whole group before printing.
int runDecline(const QStringList &args, CliIo &io)
{
    int caseNumber = 3;
    int sex = -1;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if ((arg == "--case" || arg == "--sex") && i + 1 == args.size())
            return usageError(io, QStringLiteral("Не задано значение для %1").arg(arg));
        if (arg == "--case") {
            bool ok = false;
            caseNumber = args.at(++i).toInt(&ok);
            if (!ok || caseNumber < 1 || caseNumber > 6)
                return usageError(io, "Недопустимое значение падежа - " + args.at(i));
        } else if (arg == "--sex") {
            const QString value = args.at(++i).toUpper();
            if (value == "М")
                sex = 1;
            else if (value == "Ж")
                sex = 0;
            else if (value == "-")
                sex = -1;
            else
                return usageError(io, "Пол задаётся буквой М, Ж или -: " + args.at(i));
        } else {
            return usageError(io, "Неизвестный параметр: " + arg);
        }
    }

    QString line;
    while (io.in.readLineInto(&line)) {
        if (line.endsWith('\r'))
            line.chop(1);
        QString declined;
        int length = INT_MAX;
        const int status = sex == -1 ? Padeg::GetFIOPadegFSAS(line, caseNumber, declined, length)
                                     : Padeg::GetFIOPadegFS(line, sex == 1, caseNumber, declined, length);
        if (status != Padeg::Ok) {
            io.err << "Ошибка склонения (" << status << "): " << line << '\n';
            return 1;
        }
        io.out << declined << '\t' << sexLetter(sex == -1 ? Padeg::GetSex(line) : sex) << '\n';
    }
    return 0;
}
