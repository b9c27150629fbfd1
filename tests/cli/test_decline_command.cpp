/*
 * Feeds full names to `gradix-cli decline` and compares the declined lines, the messages and the
 * status. Most tests use CliRun, which works on strings and so bypasses any encoding. ByteRun puts
 * byte buffers under the streams instead, which is what the encoding test needs. The dictionary
 * test writes a small file of its own and checks where its forms replace the rules.
 */
#include "cli/CliRun.h"
#include "core/Windows1251.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

class TestDeclineCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void declinesEveryLine_data();
    void declinesEveryLine();
    void badOptionsAreRefused_data();
    void badOptionsAreRefused();
    void helpPrintsTheUsage();
    void windows1251InAndOut();
    void dictionaryFormsWin();
};

namespace {
// Runs the command over byte streams, as gradix-cli does over its standard input and output.
struct ByteRun {
    int code;
    QByteArray out;
    QString err;
    // `input` is taken by value because QBuffer needs a byte array it can point to and modify. The
    // buffers are declared before the streams and so outlive them.
    static ByteRun of(const QStringList &args, QByteArray input)
    {
        QByteArray outBytes;
        QString errText;
        QBuffer in(&input), out(&outBytes);
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        QTextStream inStream(&in), outStream(&out), err(&errText);
        CliIo io{inStream, outStream, err};
        const int code = runCli(args, io);
        // The text stream holds output back until it is flushed, so outBytes could be incomplete
        // without this. Encoding into bytes takes place on the way to the buffer.
        outStream.flush();
        err.flush();
        return {code, outBytes, errText};
    }
};
} // namespace

void TestDeclineCommand::declinesEveryLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    // An output line is the declined name, a tab and the sex, or "-" when it cannot be told, as
    // for «Ким Саша» without a patronymic. An empty input line still gives a line, so input and
    // output can be matched by number. A carriage return at the end of a line is dropped.
    QTest::newRow("dative, sex guessed")
        << QStringList{"decline"}
        << "Обломов Илья Ильич\nОсадчая Татьяна Викторовна\r\n\nКим Саша\n"
        << "Обломову Илье Ильичу\tМ\nОсадчей Татьяне Викторовне\tЖ\n\t-\nКим Саше\t-\n";
    // The last line is read without its newline, and the output gets one all the same.
    QTest::newRow("no newline at the end") << QStringList{"decline"} << "Цой Анна Викторовна"
                                           << "Цой Анне Викторовне\tЖ\n";
    QTest::newRow("case and sex given")
        << QStringList{"decline", "--case", "5", "--sex", "М"} << "Ким Саша\nТолстой Лев\n"
        << "Кимом Сашей\tМ\nТолстым Львом\tМ\n";
    // The letter is accepted in lower case and printed in upper case.
    QTest::newRow("female given") << QStringList{"decline", "--sex", "ж"} << "Ким Саша\n" << "Ким Саше\tЖ\n";
    QTest::newRow("nominative") << QStringList{"decline", "--case", "1"} << "Обломов Илья Ильич\n"
                                << "Обломов Илья Ильич\tМ\n";
    QTest::newRow("no input") << QStringList{"decline"} << "" << "";
}

void TestDeclineCommand::declinesEveryLine()
{
    QFETCH(QStringList, args);
    QFETCH(QString, input);
    QFETCH(QString, output);
    const CliRun r = CliRun::of(args, input);
    // Compared before the status, so that a failure shows the message itself.
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, output);
}

void TestDeclineCommand::badOptionsAreRefused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // Cases run from 1, the nominative, and 7 is past the last one. The message repeats the value
    // as it was typed.
    QTest::newRow("case 7") << QStringList{"decline", "--case", "7"} << "Недопустимое значение падежа - 7";
    QTest::newRow("case not a number") << QStringList{"decline", "--case", "три"} << "Недопустимое значение падежа - три";
    QTest::newRow("case missing") << QStringList{"decline", "--case"} << "Не задано значение для --case";
    QTest::newRow("sex word") << QStringList{"decline", "--sex", "male"} << "Пол задаётся буквой М, Ж или -";
    QTest::newRow("unknown option") << QStringList{"decline", "--fast"} << "Неизвестный параметр: --fast";
    QTest::newRow("unknown encoding") << QStringList{"decline", "--encoding", "koi8-r"}
                                      << "Кодировка задаётся как utf-8 или windows-1251: koi8-r";
    QTest::newRow("encoding missing") << QStringList{"decline", "--encoding"} << "Не задано значение для --encoding";
    QTest::newRow("no dictionary file") << QStringList{"decline", "--dictionary", "/нет/словаря.txt"}
                                        << "Нет файла словаря склонений: /нет/словаря.txt";
}

void TestDeclineCommand::badOptionsAreRefused()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    // A good name is on the input, so the empty output shows that options are refused before any
    // line is declined.
    const CliRun r = CliRun::of(args, "Обломов Илья Ильич\n");
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
}

void TestDeclineCommand::helpPrintsTheUsage()
{
    const CliRun r = CliRun::of({"decline", "--help"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QString());
    QVERIFY2(r.out.startsWith("Использование: gradix-cli decline [--case N] [--sex М|Ж|-] [--encoding"), qPrintable(r.out));
    // The newline and two spaces require each option to open a line of its own in the help; a
    // mention in the usage line is not enough.
    for (const char *option : {"--case", "--sex", "--encoding", "--dictionary"})
        QVERIFY2(r.out.contains(QString("\n  ") + option), option);
}

void TestDeclineCommand::windows1251InAndOut()
{
    // «Ё» is included because Windows-1251 keeps it apart from the run of the other Russian
    // capitals.
    const ByteRun r = ByteRun::of({"decline", "--encoding", "windows-1251"},
                                  Windows1251::encode(u"Обломов Илья Ильич\r\nЁлкина Дарья Львовна\r\n"));
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    // Lines come in with CRLF and go out with a plain line feed.
    QCOMPARE(r.out, Windows1251::encode(u"Обломову Илье Ильичу\tМ\nЁлкиной Дарье Львовне\tЖ\n"));
    // Without the option the same streams are UTF-8.
    const ByteRun utf8 = ByteRun::of({"decline"}, QString("Обломов Илья Ильич\n").toUtf8());
    QCOMPARE(utf8.out, QString("Обломову Илье Ильичу\tМ\n").toUtf8());
}

void TestDeclineCommand::dictionaryFormsWin()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("коллеги.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The first line gives the dative of «Кравец» for a man, where the rules would keep the «е»,
    // as «Кравеца» below shows. The second is no entry. The file is in Windows-1251, though the
    // names on the input are not.
    file.write(Windows1251::encode(u"Ф;Кравец;М;Кравцу\r\nэто не запись\r\n"));
    file.close();
    const CliRun r = CliRun::of({"decline", "--dictionary", path}, "Кравец Олег Петрович\nКравец Ольга Петровна\n");
    QCOMPARE(r.code, 0);
    // The entry is marked М, so it changes Олег's surname and leaves Ольга's to the rules.
    QCOMPARE(r.out, QString("Кравцу Олегу Петровичу\tМ\nКравец Ольге Петровне\tЖ\n"));
    // A bad dictionary line is reported by its number, but the run goes on and the status stays 0.
    QVERIFY2(r.err.contains("Строка 2 не является записью словаря"), qPrintable(r.err));
    // Other cases keep the rules.
    QCOMPARE(CliRun::of({"decline", "--dictionary", path, "--case", "2"}, "Кравец Олег\n").out, QString("Кравеца Олега\tМ\n"));
}

// The guiless main creates only a core application, so this test runs without a display.
QTEST_GUILESS_MAIN(TestDeclineCommand)
#include "test_decline_command.moc"
