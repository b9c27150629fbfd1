#include "cli/CliCommand.h"

#include <QtTest>

class TestCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unknownCommandFailsWithUsage();
    void noArgumentsIsAnError();
};

namespace {
struct RunResult {
    int code;
    QString out, err;
};

RunResult run(const QStringList &args)
{
    QString inText, outText, errText;
    QTextStream in(&inText), out(&outText), err(&errText);
    CliIo io{in, out, err};
    const int code = runCli(args, io);
    out.flush();
    err.flush();
    return {code, outText, errText};
}
} // namespace

void TestCli::unknownCommandFailsWithUsage()
{
    const RunResult r = run({"no-such-command"});
    QCOMPARE(r.code, 2);
    QVERIFY(r.err.contains("Неизвестная команда: no-such-command"));
    QVERIFY(r.err.contains("Использование: gradix-cli"));
}

void TestCli::noArgumentsIsAnError()
{
    const RunResult r = run({});
    QCOMPARE(r.code, 2);
    QVERIFY(r.out.isEmpty());
}

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
