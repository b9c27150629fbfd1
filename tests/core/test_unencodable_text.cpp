/*
 * Checks the search for characters that Windows-1251 cannot hold and the replacement text proposed
 * for them. A single table gives the text, its missing characters, the position of the first and
 * the proposal. The test body then sends text and proposal through the codec, so that the search
 * and the codec cannot drift apart.
 */
#include "core/UnencodableText.h"
#include "core/Windows1251.h"

#include <QtTest>

class TestUnencodableText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findsWhatTheCodePageDrops_data();
    void findsWhatTheCodePageDrops();
};

// Missing characters are listed once, in order of appearance. The position counts UTF-16 units and
// is -1 when the text fits.
void TestUnencodableText::findsWhatTheCodePageDrops_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("proposal");
    QTest::newRow("fits") << "Ёлкина Анна «№5» — 1,5 €" << QStringList() << -1 << "Ёлкина Анна «№5» — 1,5 €";
    QTest::newRow("latin name") << "Zoë Müller" << QStringList({"ë", "ü"}) << 2 << "Zoe Muller";
    QTest::newRow("no decomposition") << "Łódź №5" << QStringList({"Ł", "ó", "ź"}) << 0 << "Lodz №5";
    QTest::newRow("latin letter among cyrillic") << "Алëна Семëнова" << QStringList({"ë"}) << 2
                                                << "Алена Семенова";
    // Only the combining mark at index 3 is missing, and the proposal joins it with the letter
    // before it into ё.
    QTest::newRow("decomposed ё") << QString("Але\u0308на") << QStringList({"\u0308"}) << 3 << "Алёна";
    QTest::newRow("kazakh letters") << "Әлия Нұрланқызы" << QStringList({"Ә", "ұ", "қ"}) << 0
                                   << "Алия Нурланкызы";
    QTest::newRow("signs") << QString("1\u20112 \u2212 3\u202F000") << QStringList({"\u2011", "\u2212", "\u202F"}) << 1
                           << "1-2 - 3 000";
    QTest::newRow("each character once") << QString("a😀b😀ü") << QStringList({"😀", "ü"}) << 1 << "abu";
    // Characters without a replacement are dropped but the spaces around them stay, so two spaces
    // end the proposal.
    QTest::newRow("emoji and chinese") << QString("Ли 李 😀") << QStringList({"李", "😀"}) << 3 << "Ли  ";
}

void TestUnencodableText::findsWhatTheCodePageDrops()
{
    QFETCH(QString, text);
    QFETCH(QStringList, missing);
    QFETCH(int, first);
    QFETCH(QString, proposal);
    QCOMPARE(UnencodableText::fits(text), missing.isEmpty());
    QCOMPARE(UnencodableText::characters(text), missing);
    QCOMPARE(UnencodableText::firstPosition(text), qsizetype(first));
    const QString proposed = UnencodableText::proposal(text);
    QCOMPARE(proposed, proposal);
    // What is found is exactly what the codec would lose.
    QVERIFY(UnencodableText::fits(proposed));
    QCOMPARE(Windows1251::decode(Windows1251::encode(proposed)), proposed);
    // The text survives the codec exactly when nothing was reported missing.
    QCOMPARE(Windows1251::decode(Windows1251::encode(text)) == text, missing.isEmpty());
}

QTEST_GUILESS_MAIN(TestUnencodableText)
#include "test_unencodable_text.moc"
