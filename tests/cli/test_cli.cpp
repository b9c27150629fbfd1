#include "cli/CliRun.h"

#include <QtTest>

class TestCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unknownCommandFailsWithUsage();
    void noArgumentsIsAnError();
};

void TestCli::unknownCommandFailsWithUsage()
{
    const CliRun r = CliRun::of({"no-such-command"});
    QCOMPARE(r.code, 2);
    QVERIFY(r.err.contains("Неизвестная команда: no-such-command"));
    QVERIFY(r.err.contains("Использование: gradix-cli"));
}

void TestCli::noArgumentsIsAnError()
{
    const CliRun r = CliRun::of({});
    QCOMPARE(r.code, 2);
    QVERIFY(r.out.isEmpty());
}

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
