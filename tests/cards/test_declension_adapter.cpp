/*
 * Checks DeclensionAdapter, which puts a full name into a case given by number and tells the sex
 * from a name, coded 1 for male, 0 for female and -1 for undecided. ScriptedPrompter records the
 * messages instead of showing them, so the tests can read what a user would have been told.
 */
#include "cards/DeclensionAdapter.h"
#include "core/ScriptedPrompter.h"

#include <QtTest>

class TestDeclensionAdapter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void declinesWithTheSexGiven_data();
    void declinesWithTheSexGiven();
    void invalidCaseShowsTheMessageOnceAndGivesNothing();
    void longResultIsNotCut();
    void sexLetters();
};

void TestDeclensionAdapter::declinesWithTheSexGiven_data()
{
    QTest::addColumn<int>("sex");
    QTest::addColumn<QString>("expected");
    // The surname Ким shows which sex was used: it becomes Киму for a man and stays Ким for a
    // woman. Left undecided, this name comes out as for a woman.
    QTest::newRow("decided by the library") << -1 << "Ким Саше";
    QTest::newRow("male") << 1 << "Киму Саше";
    QTest::newRow("female") << 0 << "Ким Саше";
}

void TestDeclensionAdapter::declinesWithTheSexGiven()
{
    QFETCH(int, sex);
    QFETCH(QString, expected);
    ScriptedPrompter prompter;
    const DeclensionAdapter adapter(prompter);
    QCOMPARE(adapter.DeclineFullName("Ким Саша", 3, sex), expected);
    QCOMPARE(adapter.DeclineFullName("Обломов Илья Ильич", 3, -1), QString("Обломову Илье Ильичу"));
    QVERIFY(prompter.messages().isEmpty());
}

void TestDeclensionAdapter::invalidCaseShowsTheMessageOnceAndGivesNothing()
{
    ScriptedPrompter prompter;
    const DeclensionAdapter adapter(prompter);
    // The numbers 7 and 0 lie just outside the accepted cases. Each call yields an empty string
    // and one message, which makes two in all.
    QCOMPARE(adapter.DeclineFullName("Обломов Илья Ильич", 7, -1), QString());
    QCOMPARE(prompter.messages(), QStringList{"Недопустимое значение падежа - 7"});
    QCOMPARE(adapter.DeclineFullName("Обломов Илья Ильич", 0, 1), QString());
    QCOMPARE(prompter.messages().last(), QString("Недопустимое значение падежа - 0"));
    QCOMPARE(prompter.messages().size(), 2);
}

void TestDeclensionAdapter::longResultIsNotCut()
{
    // Eleven parts of a compound surname grow by a letter each in the dative: more than ten.
    const QString name = "Петров-Иванов-Сидоров-Козлов-Волков-Орлов-Попов-Быков-Гусев-Зуев-Лосев Иван";
    ScriptedPrompter prompter;
    const DeclensionAdapter adapter(prompter);
    const QString declined = adapter.DeclineFullName(name, 3, 1);
    // Eleven surname parts and the first name Иван gain one letter each, hence 12.
    QCOMPARE(declined.size(), name.size() + 12);
    QVERIFY(declined.endsWith("-Лосеву Ивану"));
}

void TestDeclensionAdapter::sexLetters()
{
    ScriptedPrompter prompter;
    const DeclensionAdapter adapter(prompter);
    QCOMPARE(adapter.GetSex("Осадчая Татьяна Викторовна"), 0);
    QCOMPARE(adapter.GetSex("Алиев Гейдар Алирза оглы"), 1);
    QCOMPARE(adapter.GetSex("Ким Саша"), -1);
    QCOMPARE(DeclensionAdapter::sexFromLetter("Ж"), 0);
    QCOMPARE(DeclensionAdapter::sexFromLetter("М"), 1);
    QCOMPARE(DeclensionAdapter::sexFromLetter("-"), -1);
    // The letters are matched exactly: a lower-case м counts as undecided.
    QCOMPARE(DeclensionAdapter::sexFromLetter("м"), -1);
    QCOMPARE(DeclensionAdapter::sexFromLetter(""), -1);
    QCOMPARE(DeclensionAdapter::letterFromSex(0), QString("Ж"));
    QCOMPARE(DeclensionAdapter::letterFromSex(1), QString("М"));
    QCOMPARE(DeclensionAdapter::letterFromSex(-1), QString("-"));
}

QTEST_GUILESS_MAIN(TestDeclensionAdapter)
#include "test_declension_adapter.moc"
