/*
 * Runs gradix-cli without a working command and checks what a script or a user gets back: status 2
 * with a message for a wrong call, status 0 with text on standard output for --version and --help.
 */
#include "cli/CliRun.h"
#include "core/ProgramIdentity.h"

#include <QtTest>

class TestCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unknownCommandFailsWithUsage();
    void noArgumentsIsAnError();
    void versionAndHelp();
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

void TestCli::versionAndHelp()
{
    // The version is applied first because the --version output is compared with it literally.
    ProgramIdentity::apply("1.2.3+git4.gabcdef0");
    const CliRun version = CliRun::of({"--version"});
    QCOMPARE(version.code, 0);
    QCOMPARE(version.out, "gradix-cli 1.2.3+git4.gabcdef0\n");
    // The manual page is made from this text: every command and --version are in it.
    const CliRun help = CliRun::of({"--help"});
    QCOMPARE(help.code, 0);
    QVERIFY(help.err.isEmpty());
    QVERIFY(help.out.contains("--version"));
    // The two spaces before and the one after make the name match as an entry of the list, not as
    // part of a longer word.
    for (const CliCommand &c : cliCommands())
        QVERIFY2(help.out.contains("  " + c.name + ' '), qPrintable(c.name));
}

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
