/*
 * Maps the first argument of gradix-cli to a function and runs it with the remaining arguments.
 * One table holds name, help text and function for each command, and both the dispatch in runCli
 * and the help in printUsage read it, so a new row appears in both at once. Help and version
 * requests are answered before any setup; a known command first gets the PDF target check and the
 * dative dictionary. Exit code 2 stands for a missing or unknown command, and otherwise the
 * command's own code is passed through.
 */
#include "cli/CliCommand.h"

#include "cards/DativeDictionary.h"
#include "core/ProgramIdentity.h"
#include "core/UserDataFolder.h"
#include "journal/OutputTarget.h"
#include "report/PdfExporter.h"

// Each sub-command lives in a file of its own; list it here.
int runCheck(const QStringList &args, CliIo &io);
// These declarations share the signature of CliCommand::run, so the functions can go into the
// table without a cast. They are repeated by hand rather than taken from a header: a parameter
// list that differs from the definition is noticed only at link time.
int runCopy(const QStringList &args, CliIo &io);
int runJournals(const QStringList &args, CliIo &io);
int runSet(const QStringList &args, CliIo &io);
int runDecline(const QStringList &args, CliIo &io);
int runDocuments(const QStringList &args, CliIo &io);
int runExportCsv(const QStringList &args, CliIo &io);
int runExportDbf(const QStringList &args, CliIo &io);
int runExportIsecub(const QStringList &args, CliIo &io);
int runExportFrdo(const QStringList &args, CliIo &io);
int runImportCsv(const QStringList &args, CliIo &io);
int runImportIsecub(const QStringList &args, CliIo &io);
int runImportXls(const QStringList &args, CliIo &io);
int runNew(const QStringList &args, CliIo &io);
int runPrint(const QStringList &args, CliIo &io);
int runRender(const QStringList &args, CliIo &io);
int runUpgrade(const QStringList &args, CliIo &io);
int runShow(const QStringList &args, CliIo &io);

// The table is built on the first call and lives until the program ends, so references to its rows
// stay valid. Rows are printed in the order written here, and names must be unique because runCli
// runs the first match.
const QList<CliCommand> &cliCommands()
{
    static const QList<CliCommand> commands = {
        {"check", "ЖУРНАЛ.db3 --document N (--rows СПИСОК | --all) [--layout МАКЕТ.fr3]: проверяет перед "
                  "печатью карточки выпускников строк СПИСОК (вида 1,3,5-7) или всех для документа N (1-16, 19, 22, 23; "
                  "20 - книга регистрации: согласие номеров строк с рег. номерами и даты; 21 - список выпускников: даты) "
                  "и печатает найденное по строке на замечание; код выхода 1, когда есть ошибки, 0 - когда их "
                  "нет, 2 - когда проверить не удалось", runCheck},
        {"copy", "ИСТОЧНИК ЦЕЛЬ: копирует журнал-файл в новый журнал на сервере (postgresql://…?journal=ИМЯ) или "
                 "журнал на сервере в новый файл журнала (кодировка Windows-1251); знаки, которых нет в "
                 "Windows-1251, перечисляются до копирования, и тогда ничего не записывается", runCopy},
        {"decline", "[--case N] [--sex М|Ж|-] [--encoding utf-8|windows-1251] [--dictionary ФАЙЛ]: склоняет ФИО "
                    "со стандартного ввода (по одному в строке; падеж 1-6, по умолчанию 3 - дательный; без --sex "
                    "пол определяется по ФИО) и печатает ФИО, табуляцию и букву пола; дательный падеж берётся "
                    "из словаря склонений, где он там есть (gradix-cli decline --help)", runDecline},
        {"documents", ": печатает документы, которые печатает программа, по строке на документ: номер, "
                      "табуляция, название", runDocuments},
        {"export-csv", "ЖУРНАЛ ФАЙЛ.csv [--separate] [--index ИНДЕКС] [--degree Магистр|Бакалавр] [--okso КОД] "
                       "[--protocol НОМЕР]: экспорт выпускников в файл CSV (ФИО в одном поле или, с --separate, "
                       "в разных полях); дополнительные сведения одни для всех",
         runExportCsv},
        {"export-dbf", "ЖУРНАЛ ФАЙЛ.dbf [--index ...] [--degree ...] [--okso ...] [--protocol ...]: экспорт "
                       "выпускников в файл dBase III (поля файла CSV с ФИО в одном поле, кодировка Windows-1251)",
         runExportDbf},
        {"export-isecub", "ЖУРНАЛ ФАЙЛ.csv [--template ШАБЛОН.dtmpl]: экспорт карточек в ИС ЭКУБ", runExportIsecub},
        {"export-frdo", "ЖУРНАЛ [ЖУРНАЛ ...] --out ФАЙЛ.xlsx [--template ШАБЛОН.xlsx] [--rows СПИСОК] [--force]: "
                        "экспорт выпускников всех журналов (одного журнала - строк СПИСОК вида 1,3,5-7) в одну книгу "
                        "ФИС ФРДО, заполняя шаблон на месте (без --template - встроенный); журналы читаются как "
                        "сохранены, не занимаются и не меняются; печатает замечания проверки по строке на каждое; при "
                        "ошибках код выхода 1 и файл не записывается, если не указан --force", runExportFrdo},
        {"import-csv", "ЖУРНАЛ ФАЙЛ.csv [--separate] [--header] [--keep-duplicates] [--template ШАБЛОН.dtmpl]: "
                       "импорт выпускников из файла CSV (ФИО в одном поле или, с --separate, в разных полях; с "
                       "--header первая строка — заголовок, и столбцы, которые он называет, читаются по названиям) "
                       "и сохранение журнала; выпускники, которые уже есть в журнале (те же ФИО и дата рождения), "
                       "перечисляются и пропускаются, если не указан --keep-duplicates",
         runImportCsv},
        {"import-isecub", "ЖУРНАЛ ФАЙЛ: импорт выпускников из файла ИС ЭКУБ и сохранение журнала", runImportIsecub},
        {"import-xls", "ЖУРНАЛ КНИГА [--first-row N] [--column \"ПОЛЕ=N\" ...] [--template ШАБЛОН.dtmpl]: импорт из "
                       "книги Excel (.xls, .xlsx) или текстового файла с полями через \";\"; ПОЛЕ - поле из "
                       "import.ini или дисциплина шаблона, N - номер столбца (1 - A); с --header-row N столбцы, названия "
                       "которых в строке N совпадают с полями и дисциплинами, берутся сами; выпускники, которые уже есть в "
                       "журнале, пропускаются, если не указан --keep-duplicates",
         runImportXls},
        {"journals", "postgresql://[ПОЛЬЗОВАТЕЛЬ@]СЕРВЕР[:ПОРТ]/БАЗА: перечисляет журналы на сервере по строке на "
                     "журнал: имя, вид, год выпуска, кто его открыл, адрес", runJournals},
        {"new", "ЖУРНАЛ.db3 [--kind 2|3] [--set КЛЮЧ=ЗНАЧЕНИЕ ...]: создаёт журнал из пустого журнала, как "
                "команда «Новый...»: вид 2 - журнал группы СПО (академические справки, по умолчанию), 3 - журнал "
                "группы СПО (дипломы образца 2023 года); --set задаёт свойство журнала (uz_name, uz_place, fio_dir, "
                "fio_predgak, fio_sekretar, end_year, first_number, pract_units, ...; \\n в значении - новая строка)",
         runNew},
        {"print", "ЖУРНАЛ.db3 --document N (--rows СПИСОК | --all) --out ФАЙЛ.pdf [--background] "
                  "[--layout МАКЕТ.fr3] [--set КЛЮЧ=ЗНАЧЕНИЕ ...] [--dump]: готовит документ N (1-16, 19, 22, 23 - для "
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
        {"set", "ЖУРНАЛ --card НОМЕР КЛЮЧ=ЗНАЧЕНИЕ [КЛЮЧ=ЗНАЧЕНИЕ ...]: меняет поля карточки (ключи - как их печатает "
                "show; \\n в значении - новая строка), как кнопка OK окна карточки; журнал-файл сохраняется, на "
                "сервере карточка записывается одной транзакцией, и запись отклоняется, если карточку тем временем "
                "изменил другой пользователь", runSet},
    };
    return commands;
}

// The caller chooses the stream: help that was asked for goes to the output, help shown after a
// mistake goes to the error stream.
static void printUsage(QTextStream &s)
{
    s << "Использование: gradix-cli КОМАНДА [АРГУМЕНТЫ]\n"
         "       gradix-cli --version | --help\n\nКоманды:\n";
    // The command and its arguments on one line, what it does indented under it (the
    // manual page is made from this text).
    for (const CliCommand &c : cliCommands()) {
        const qsizetype colon = c.usage.indexOf(QStringLiteral(": "));
        // A text without the separator is still listed, whole and on one line, so a row written
        // differently does not vanish from the help.
        if (colon < 0) {
            s << "  " << c.name << ' ' << c.usage << '\n';
            continue;
        }
        // The 2 skips the colon and the space. For "show" the first line ends with "ЖУРНАЛ [--card
        // НОМЕР]" and the indented one begins with "печатает"; for "documents" colon is 0, so the
        // first part is empty and only the name stands on its line.
        s << "  " << c.name << ' ' << c.usage.left(colon) << "\n      " << c.usage.mid(colon + 2) << '\n';
    }
}

// Expects the arguments without the program name. The streams are handed on to the command
// unchanged, so a caller with string-backed streams can collect what is written to them.
int runCli(const QStringList &args, CliIo &io)
{
    // The empty list has to be tested first: the calls of first() here and further down need at
    // least one element.
    if (args.isEmpty() || args.first() == "--help" || args.first() == "-h") {
        // Calling without arguments counts as a mistake, with the error stream and code 2; asking
        // for help is a success, with the output stream and code 0.
        printUsage(args.isEmpty() ? io.err : io.out);
        return args.isEmpty() ? 2 : 0;
    }
    // Answered before the dictionary is loaded, so a problem in the user's dictionary cannot add
    // lines to the version output.
    if (args.first() == "--version") {
        io.out << "gradix-cli " << ProgramIdentity::version() << '\n';
        return 0;
    }
    // The function itself is handed over, not called. This happens before the dispatch so that the
    // check is in place whichever command goes on to write a PDF.
    PdfExporter::setTargetCheck(&OutputTarget::refusal);
    for (const CliCommand &c : cliCommands()) {
        // The comparison is exact and case-sensitive: "Check" or a shortened "che" ends up as an
        // unknown command.
        if (c.name != args.first())
            continue;
        // The office's own datives, as the program has them: the imports decline through them.
        QString error;
        QStringList problems;
        // A failed load does not stop the command: its error is put in front of the collected
        // problems, and the command runs after they are printed. When the load succeeds, error is
        // ignored but problems are still reported.
        if (!DativeDictionary::office().load(DativeDictionary::pathIn(UserDataFolder::read()), &error, &problems))
            problems.prepend(error);
        // Dictionary problems go to the error stream, which keeps them out of command output that
        // is redirected to a file.
        for (const QString &problem : problems)
            io.err << problem << '\n';
        // Drops the command name: "show a.db3 --card 5" calls runShow with "a.db3", "--card", "5".
        // The result is returned as it is, so the 1 that runCheck gives for found errors becomes
        // the exit code of the tool.
        return c.run(args.mid(1), io);
    }
    // Reached only when no row matched. The dictionary has not been loaded in this case, so the
    // message and the help are all that is printed.
    io.err << "Неизвестная команда: " << args.first() << "\n\n";
    printUsage(io.err);
    return 2;
}
