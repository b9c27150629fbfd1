#include "cli/CliCommand.h"

// Each sub-command lives in a file of its own; list it here.
int runDecline(const QStringList &args, CliIo &io);
int runPrint(const QStringList &args, CliIo &io);
int runRender(const QStringList &args, CliIo &io);
int runUpgrade(const QStringList &args, CliIo &io);
int runShow(const QStringList &args, CliIo &io);

const QList<CliCommand> &cliCommands()
{
    static const QList<CliCommand> commands = {
        {"decline", "[--case N] [--sex М|Ж|-]: склоняет ФИО со стандартного ввода (по одному в строке; "
                    "падеж 1-6, по умолчанию 3 - дательный; без --sex пол определяется по ФИО) и печатает "
                    "ФИО, табуляцию и букву пола", runDecline},
        {"print", "ЖУРНАЛ.db3 --document N (--rows СПИСОК | --all) --out ФАЙЛ.pdf [--background] "
                  "[--layout МАКЕТ.fr3] [--set КЛЮЧ=ЗНАЧЕНИЕ ...] [--dump]: готовит документ N (1-16, 19 - для "
                  "выпускников строк СПИСОК вида 1,3,5-7 или всех; 20, 21 - по всему журналу), как команды печати "
                  "программы, и записывает его в PDF; --background добавляет скан бланка, --set меняет настройку "
                  "gradix.ini на этот запуск", runPrint},
        {"render", "МАКЕТ.fr3 --out ФАЙЛ.pdf [--data СТРОКИ.txt] [--dump] [ИМЯ=ЗНАЧЕНИЕ ...]: готовит макет "
                   "и записывает его в PDF; переменные берутся из пар ИМЯ=ЗНАЧЕНИЕ, строки наборов данных из "
                   "текстового файла ([Набор] / поля через \";\" / строки); --dump печатает подготовленные страницы",
         runRender},
        {"upgrade", "ФАЙЛ: открывает журнал, как программа (рабочая копия, обновление структуры, "
                    "свойства, проверка вида), сохраняет его и печатает вид, число выпускников и свойства",
         runUpgrade},
        {"show", "ЖУРНАЛ [--card НОМЕР]: печатает карточки выпускников журнала (или одну карточку) "
                 "строками КЛЮЧ=ЗНАЧЕНИЕ в порядке окна карточки, затем списки; журнал не меняется",
         runShow},
    };
    return commands;
}

static void printUsage(QTextStream &s)
{
    s << "Использование: gradix-cli КОМАНДА [АРГУМЕНТЫ]\n\nКоманды:\n";
    for (const CliCommand &c : cliCommands())
        s << "  " << c.name << ' ' << c.usage << '\n';
}

int runCli(const QStringList &args, CliIo &io)
{
    if (args.isEmpty() || args.first() == "--help" || args.first() == "-h") {
        printUsage(args.isEmpty() ? io.err : io.out);
        return args.isEmpty() ? 2 : 0;
    }
    for (const CliCommand &c : cliCommands()) {
        if (c.name == args.first())
            return c.run(args.mid(1), io);
    }
    io.err << "Неизвестная команда: " << args.first() << "\n\n";
    printUsage(io.err);
    return 2;
}
