/*
 * Checks a dictionary of dative forms that overrides rule-based declension of names: its
 * Windows-1251 text file, its lookup by name part and sex, the replacement of words in an already
 * declined name, and the entries learnt from a hand-made correction. A line of the file is
 * part;nominative;sex;dative. The tests of one dictionary build a local DativeDictionary, while
 * the last test fills the shared office() instance, which is how DeclensionAdapter comes to use
 * the overrides.
 */
#include "cards/DativeDictionary.h"
#include "cards/DeclensionAdapter.h"
#include "core/ScriptedPrompter.h"
#include "core/Windows1251.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Entry = DativeDictionary::Entry;

class TestDativeDictionary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after each test function and each data row. office() outlives a test, so
    // entries left in it would change the declensions of the next one.
    void cleanup() { DativeDictionary::office().setEntries({}); }
    void fileRoundTripInWindows1251();
    void linesThatAreNoEntryAreNamed_data();
    void linesThatAreNoEntryAreNamed();
    void linesThatAreNoEntryStayInTheFile();
    void missingFileIsEmpty();
    void unwritableFileIsReported();
    void apply_data();
    void apply();
    void corrections_data();
    void corrections();
    void rememberReplacesTheSameWord();
    void adapterAndPrintingTakeTheOfficesForm();
};

namespace {
// The two Гусь rows differ by sex: Unknown serves either sex, Female must win over it for a woman.
// Франсуа shows that a dative equal to its nominative is a valid entry. The order counts, since
// the round trip compares whole lists.
const QList<Entry> sample{
    {NamePart::Surname, "Кравец", Sex::Male, "Кравцу"},
    {NamePart::FirstName, "Франсуа", Sex::Unknown, "Франсуа"},
    {NamePart::Surname, "Гусь", Sex::Unknown, "Гусю"},
    {NamePart::Surname, "Гусь", Sex::Female, "Гусь"},
};
} // namespace

void TestDativeDictionary::fileRoundTripInWindows1251()
{
    QTemporaryDir dir;
    DativeDictionary d;
    // The file does not exist yet. Loading still succeeds and records the path, which save() and
    // path() rely on below.
    QVERIFY(d.load(DativeDictionary::pathIn(dir.path() + '/')));
    d.setEntries(sample);
    QVERIFY(d.save());
    QFile file(d.path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Comparing encoded bytes fixes the code page, the CRLF line ends and the letters used for
    // part and sex. The leading line break means that some line stands above the first entry.
    QVERIFY(bytes.contains(Windows1251::encode(u"\r\nФ;Кравец;М;Кравцу\r\nИ;Франсуа;-;Франсуа\r\n")));
    DativeDictionary again;
    QStringList problems;
    QVERIFY(again.load(d.path(), nullptr, &problems));
    QCOMPARE(problems, QStringList());
    QVERIFY(again.entries() == sample);
}

void TestDativeDictionary::linesThatAreNoEntryAreNamed_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("three cells") << "Ф;Кравец;Кравцу";
    QTest::newRow("unknown part") << "Х;Кравец;М;Кравцу";
    QTest::newRow("unknown sex") << "Ф;Кравец;муж;Кравцу";
    QTest::newRow("empty dative") << "Ф;Кравец;М;";
    QTest::newRow("two words") << "Ф;Кравец Олег;М;Кравцу Олегу";
}

void TestDativeDictionary::linesThatAreNoEntryAreNamed()
{
    QFETCH(QString, line);
    QStringList problems;
    const QList<Entry> entries = DativeDictionary::fromText("# заголовок\r\n\r\nФ;Бец;М;Бецу\r\n" + line + "\r\nи;гусь;ж;гусь\r\n", &problems);
    QCOMPARE(entries.size(), 2);   // the good lines stay, lower-case letters too
    QVERIFY(entries.last() == (Entry{NamePart::FirstName, "гусь", Sex::Female, "гусь"}));
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().startsWith("Строка 4 "), qPrintable(problems.first()));
}

void TestDativeDictionary::linesThatAreNoEntryStayInTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Declensions.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Windows1251::encode(u"Ф;Бец;М;Бецу\r\nФ;Кравец Кравцу\r\n"));
    file.close();
    DativeDictionary d;
    QStringList problems;
    QVERIFY(d.load(path, nullptr, &problems));
    QCOMPARE(problems.size(), 1);
    QCOMPARE(d.otherLines(), QStringList{"Ф;Кравец Кравцу"});
    d.remember({{NamePart::Surname, "Гусь", Sex::Male, "Гусю"}});
    QVERIFY(d.save());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = Windows1251::decode(file.readAll());
    // Entries are written first, the new one last among them, and the lines that could not be read
    // follow at the end, so a user's mistyped line survives a save.
    QVERIFY2(text.endsWith(u"Ф;Бец;М;Бецу\r\nФ;Гусь;М;Гусю\r\nФ;Кравец Кравцу\r\n"), qPrintable(text));
}

void TestDativeDictionary::missingFileIsEmpty()
{
    QTemporaryDir dir;
    DativeDictionary d;
    QVERIFY(d.load(dir.filePath("нет.txt")));
    QVERIFY(d.isEmpty());
}

void TestDativeDictionary::unwritableFileIsReported()
{
    QTemporaryDir dir;
    DativeDictionary d;
    // The folder нет is not created, so there is nowhere for save() to write the file.
    d.load(dir.filePath("нет/Declensions.txt"));
    d.setEntries(sample);
    QString error;
    QVERIFY(!d.save(&error));
    QVERIFY2(error.startsWith("Словарь склонений «"), qPrintable(error));
}

void TestDativeDictionary::apply_data()
{
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<QString>("declined");
    QTest::addColumn<int>("sex");
    QTest::addColumn<QString>("expected");
    QTest::newRow("surname of a man") << "Кравец Олег Петрович" << "Кравецу Олегу Петровичу" << 1 << "Кравцу Олегу Петровичу";
    QTest::newRow("entry of the other sex") << "Кравец Ольга Петровна" << "Кравец Ольге Петровне" << 0 << "Кравец Ольге Петровне";
    // An entry matches whatever the letter case, and its dative takes the case of the name: Кравцу
    // is put in as КРАВЦУ here and as кравцу in the next row.
    QTest::newRow("upper case") << "КРАВЕЦ ОЛЕГ" << "КРАВЕЦУ ОЛЕГУ" << 1 << "КРАВЦУ ОЛЕГУ";
    QTest::newRow("lower case") << "кравец олег" << "кравецу олегу" << 1 << "кравцу олегу";
    QTest::newRow("spaces kept") << "  Кравец\tОлег " << "  Кравецу\tОлегу " << 1 << "  Кравцу\tОлегу ";
    QTest::newRow("either sex") << "Дюпон Франсуа" << "Дюпон Франсуе" << -1 << "Дюпон Франсуа";
    QTest::newRow("own sex before either") << "Гусь Анна" << "Гусю Анне" << 0 << "Гусь Анне";
    // No entry for a man exists, so the Unknown one applies and gives Гусю. For Анна above, the
    // Female entry came first and gave Гусь.
    QTest::newRow("either for a man") << "Гусь Иван" << "Гуся Ивану" << 1 << "Гусю Ивану";
    // The first word is taken as the surname, and Франсуа is listed as a first name, so the
    // declined text stays.
    QTest::newRow("same word, other part") << "Франсуа Иван" << "Франсуе Ивану" << 1 << "Франсуе Ивану";
}

void TestDativeDictionary::apply()
{
    QFETCH(QString, fullName);
    QFETCH(QString, declined);
    QFETCH(int, sex);
    QFETCH(QString, expected);
    DativeDictionary d;
    d.setEntries(sample);
    QCOMPARE(d.apply(fullName, declined, static_cast<Sex>(sex)), expected);
}

void TestDativeDictionary::corrections_data()
{
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<QString>("automatic");
    QTest::addColumn<QString>("corrected");
    QTest::addColumn<QStringList>("learnt");   // part letter, word, dative
    QTest::newRow("one word") << "Кравец Олег Петрович" << "Кравецу Олегу Петровичу" << "Кравцу Олегу Петровичу"
                              << QStringList{"Ф Кравец Кравцу"};
    QTest::newRow("two words") << "Дюпон Франсуа" << "Дюпон Франсуе" << "Дюпону Франсуа"
                               << QStringList{"Ф Дюпон Дюпону", "И Франсуа Франсуа"};
    QTest::newRow("nothing changed") << "Кравец Олег" << "Кравецу Олегу" << "Кравецу Олегу" << QStringList{};
    QTest::newRow("a word more") << "Кравец Олег" << "Кравецу Олегу" << "Кравцу Олегу Петровичу" << QStringList{};
    // Changed initials discard the whole correction, even the surname that did change. So does a
    // differing number of words in the row above.
    QTest::newRow("initials changed") << "Кравец О.П." << "Кравецу О.П." << "Кравцу О.И." << QStringList{};
    QTest::newRow("spaces differ") << "Кравец  Олег" << "Кравецу  Олегу" << " Кравцу Олегу" << QStringList{"Ф Кравец Кравцу"};
}

void TestDativeDictionary::corrections()
{
    QFETCH(QString, fullName);
    QFETCH(QString, automatic);
    QFETCH(QString, corrected);
    QFETCH(QStringList, learnt);
    QStringList got;
    for (const Entry &e : DativeDictionary::corrections(fullName, automatic, corrected, Sex::Male)) {
        QCOMPARE(e.sex, Sex::Male);
        got << DativeDictionary::partLetter(e.part) + ' ' + e.nominative + ' ' + e.dative;
    }
    QCOMPARE(got, learnt);
}

void TestDativeDictionary::rememberReplacesTheSameWord()
{
    DativeDictionary d;
    d.setEntries(sample);
    d.remember({{NamePart::Surname, "КРАВЕЦ", Sex::Male, "Кравецу"}, {NamePart::Surname, "Бец", Sex::Male, "Бецу"}});
    // Four sample entries plus Бец make five: КРАВЕЦ replaced the entry for Кравец instead of
    // adding a second one.
    QCOMPARE(d.entries().size(), 5);
    QCOMPARE(d.find(NamePart::Surname, "кравец", Sex::Male), QString("Кравецу"));
    QCOMPARE(d.find(NamePart::Surname, "Бец", Sex::Male), QString("Бецу"));
    QCOMPARE(d.find(NamePart::Surname, "Бец", Sex::Female), QString());
}

void TestDativeDictionary::adapterAndPrintingTakeTheOfficesForm()
{
    ScriptedPrompter prompter;
    DeclensionAdapter adapter(prompter);
    QCOMPARE(adapter.DeclineFullName("Кравец Олег Петрович", 3, -1), QString("Кравецу Олегу Петровичу"));
    DativeDictionary::office().setEntries(sample);
    QCOMPARE(adapter.DeclineFullName("Кравец Олег Петрович", 3, -1), QString("Кравцу Олегу Петровичу"));
    QCOMPARE(adapter.DeclineFullName("Кравец Олег Петрович", 3, 1), QString("Кравцу Олегу Петровичу"));
    // DeclineByRules leaves the dictionary out and gives the automatic form even while an entry
    // for the word exists.
    QCOMPARE(adapter.DeclineByRules("Кравец Олег Петрович", 3, 1), QString("Кравецу Олегу Петровичу"));
    // other cases keep the rules
    QCOMPARE(adapter.DeclineFullName("Кравец Олег Петрович", 2, 1), QString("Кравеца Олега Петровича"));
    // a card stored before the entry was remembered prints the office's form
    QCOMPARE(DativeDictionary::office().printed("Кравец Олег Петрович", "Кравецу Олегу Петровичу", "М"),
             QString("Кравцу Олегу Петровичу"));
    QCOMPARE(DativeDictionary::office().printed("Кравец Ольга", "Кравец Ольге", "Ж"), QString("Кравец Ольге"));
}

QTEST_GUILESS_MAIN(TestDativeDictionary)
#include "test_dative_dictionary.moc"
