#include "cli/CliRun.h"

#include <QtTest>

class TestDeclineCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void declinesEveryLine_data();
    void declinesEveryLine();
    void badOptionsAreRefused_data();
    void badOptionsAreRefused();
};

void TestDeclineCommand::declinesEveryLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::newRow("dative, sex guessed")
        << QStringList{"decline"}
        << "Обломов Илья Ильич\nОсадчая Татьяна Викторовна\r\n\nКим Саша\n"
        << "Обломову Илье Ильичу\tМ\nОсадчей Татьяне Викторовне\tЖ\n\t-\nКим Саше\t-\n";
    QTest::newRow("no newline at the end") << QStringList{"decline"} << "Цой Анна Викторовна"
                                           << "Цой Анне Викторовне\tЖ\n";
    QTest::newRow("case and sex given")
        << QStringList{"decline", "--case", "5", "--sex", "М"} << "Ким Саша\nТолстой Лев\n"
        << "Кимом Сашей\tМ\nТолстым Львом\tМ\n";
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
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, output);
}

void TestDeclineCommand::badOptionsAreRefused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("case 7") << QStringList{"decline", "--case", "7"} << "Недопустимое значение падежа - 7";
    QTest::newRow("case not a number") << QStringList{"decline", "--case", "три"} << "Недопустимое значение падежа - три";
    QTest::newRow("case missing") << QStringList{"decline", "--case"} << "Не задано значение для --case";
    QTest::newRow("sex word") << QStringList{"decline", "--sex", "male"} << "Пол задаётся буквой М, Ж или -";
    QTest::newRow("unknown option") << QStringList{"decline", "--fast"} << "Неизвестный параметр: --fast";
}

void TestDeclineCommand::badOptionsAreRefused()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const CliRun r = CliRun::of(args, "Обломов Илья Ильич\n");
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
}

QTEST_GUILESS_MAIN(TestDeclineCommand)
#include "test_decline_command.moc"
