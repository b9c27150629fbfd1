#include "cli/CliCommand.h"

#include "cards/DativeDictionary.h"
#include "core/UserDataFolder.h"
#include "core/Windows1251.h"
#include "declension/Padeg.h"

#include <QFileInfo>
#include <QIODevice>

#include <climits>

namespace {

const char usage[] =
    "Использование: gradix-cli decline [--case N] [--sex М|Ж|-] [--encoding utf-8|windows-1251] "
    "[--dictionary ФАЙЛ]\n"
    "Склоняет ФИО со стандартного ввода, по одному в строке, и печатает ФИО в падеже, табуляцию и букву "
    "пола (М, Ж или -, когда пол не определить).\n"
    "  --case N            падеж 1-6, по умолчанию 3 - дательный\n"
    "  --sex М|Ж|-         пол всех ФИО; без него пол определяется по каждому ФИО\n"
    "  --encoding КОДИРОВКА  кодировка ввода и вывода: utf-8 (по умолчанию) или windows-1251\n"
    "  --dictionary ФАЙЛ   словарь склонений офиса (по умолчанию Declensions.txt папки данных "
    "пользователя); его формы дательного падежа главнее правил\n";

QString sexLetter(int sex)
{
    return sex == 1 ? QStringLiteral("М") : sex == 0 ? QStringLiteral("Ж") : QStringLiteral("-");
}

int usageError(CliIo &io, const QString &text)
{
    io.err << text << '\n' << QString::fromUtf8(usage);
    return 2;
}

// The lines of the standard input; in Windows-1251 the bytes go through the code page.
QStringList inputLines(CliIo &io, bool windows1251)
{
    QString text;
    if (windows1251 && io.in.device())
        text = Windows1251::decode(io.in.device()->readAll());
    else
        text = io.in.readAll();
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(u'\n');
    if (text.endsWith(u'\n'))
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

void writeOutput(CliIo &io, const QString &text, bool windows1251)
{
    if (windows1251 && io.out.device()) {
        io.out.flush();
        io.out.device()->write(Windows1251::encode(text));
    } else {
        io.out << text;
    }
}

} // namespace

// Reads one full name per line and prints the declined name, a tab and the sex letter used
// ("М", "Ж" or "-"), so the records office can check a whole group before printing.
int runDecline(const QStringList &args, CliIo &io)
{
    int caseNumber = 3;
    int sex = -1;
    bool windows1251 = false;
    QString dictionaryPath;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == "--help" || arg == "-h") {
            io.out << QString::fromUtf8(usage);
            return 0;
        }
        const bool takesValue = arg == "--case" || arg == "--sex" || arg == "--encoding" || arg == "--dictionary";
        if (takesValue && i + 1 == args.size())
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
        } else if (arg == "--encoding") {
            const QString value = args.at(++i).toLower();
            if (value == "windows-1251" || value == "cp1251")
                windows1251 = true;
            else if (value == "utf-8" || value == "utf8")
                windows1251 = false;
            else
                return usageError(io, "Кодировка задаётся как utf-8 или windows-1251: " + args.at(i));
        } else if (arg == "--dictionary") {
            dictionaryPath = args.at(++i);
            if (!QFileInfo::exists(dictionaryPath))
                return usageError(io, "Нет файла словаря склонений: " + dictionaryPath);
        } else {
            return usageError(io, "Неизвестный параметр: " + arg);
        }
    }

    DativeDictionary &dictionary = DativeDictionary::office();
    QString error;
    QStringList problems;
    if (!dictionary.load(dictionaryPath.isEmpty() ? DativeDictionary::pathIn(UserDataFolder::read()) : dictionaryPath,
                         &error, &problems)) {
        io.err << error << '\n';
        return 1;
    }
    for (const QString &problem : problems)
        io.err << dictionary.path() << ": " << problem << '\n';

    QString output;
    for (const QString &line : inputLines(io, windows1251)) {
        QString declined;
        int length = INT_MAX;
        const int status = sex == -1 ? Padeg::GetFIOPadegFSAS(line, caseNumber, declined, length)
                                     : Padeg::GetFIOPadegFS(line, sex == 1, caseNumber, declined, length);
        if (status != Padeg::Ok) {
            io.err << "Ошибка склонения (" << status << "): " << line << '\n';
            return 1;
        }
        const int usedSex = sex == -1 ? Padeg::GetSex(line) : sex;
        if (caseNumber == 3)
            declined = dictionary.apply(line, declined, static_cast<Sex>(usedSex));
        output += declined + u'\t' + sexLetter(usedSex) + u'\n';
    }
    writeOutput(io, output, windows1251);
    return 0;
}
