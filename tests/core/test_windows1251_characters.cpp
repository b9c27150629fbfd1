/*
 * Checks how Windows-1251 finds unencodable characters and proposes look-alikes, with one table
 * run through three functions and then through the codec.
 */
#include "core/Windows1251.h"
#include "core/Windows1251Characters.h"

#include <QtTest>

class TestWindows1251Characters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unencodable_data();
    void unencodable();
};

void TestWindows1251Characters::unencodable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("first");
    // The characters are one string here, each listed once in order of appearance.
    QTest::addColumn<QString>("characters");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("russian and typography") << "Ёлкина «Юлия» — №5, 10 €" << -1 << "" << "Ёлкина «Юлия» — №5, 10 €";
    QTest::newRow("latin marks") << "Zoë Müller" << 2 << "ëü" << "Zoe Muller";
    QTest::newRow("letters of their own") << "Łódź №5" << 0 << "Łóź" << "Lodz №5";
    QTest::newRow("latin ë among cyrillic") << "Алëна" << 2 << "ë" << "Алёна";
    // A character without a look-alike stays in the proposal, so a proposal may still be
    // unencodable.
    QTest::newRow("no look-alike kept") << "Ли 李" << 3 << "李" << "Ли 李";
    // The emoji takes two UTF-16 units but is found and listed as one character, never as half a
    // pair.
    QTest::newRow("surrogate pair once") << "a😀b😀" << 1 << "😀" << "a😀b😀";
}

void TestWindows1251Characters::unencodable()
{
    QFETCH(QString, text);
    QFETCH(int, first);
    QFETCH(QString, characters);
    QFETCH(QString, proposed);
    // The cast matches the int column, as QCOMPARE wants both sides of one type.
    QCOMPARE(int(Windows1251::firstUnencodable(text)), first);
    QCOMPARE(Windows1251::unencodableCharacters(text), characters);
    QCOMPARE(Windows1251::proposedReplacement(text), proposed);
    // What the check passes, the codec keeps.
    QCOMPARE(Windows1251::decode(Windows1251::encode(proposed)) == proposed, Windows1251::firstUnencodable(proposed) < 0);
}

QTEST_GUILESS_MAIN(TestWindows1251Characters)
#include "test_windows1251_characters.moc"
