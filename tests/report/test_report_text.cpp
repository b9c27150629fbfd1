// Memo texts that a careless or hostile layout may hold: deep or long expressions,
// unclosed brackets, very long words, line breaks at the end.
#include "report/FontResolver.h"
#include "report/ReportText.h"
#include "report/TextLineBreaker.h"

#include <QtTest>

// Exercises the text code directly, without a report: ReportText parses and evaluates against a
// small scope, TextLineBreaker splits into lines. The large inputs also guard against deep
// recursion and slow scanning, which would show as a crash or a hanging test.
class TestReportText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hostileExpressions_data();
    void hostileExpressions();
    void bracketMatching_data();
    void bracketMatching();
    void lineBreaks_data();
    void lineBreaks();
    void longWordIsCutIntoFittingPieces();
};

namespace {

// The only source of values for the expressions: one variable is known, other variables and all
// fields yield an invalid QVariant.
class Scope : public ReportExpressionScope {
public:
    QVariant variable(const QString &name) override { return name == QStringLiteral("Имя") ? QVariant(QStringLiteral("Ивану")) : QVariant(); }
    QVariant field(const QString &, const QString &) override { return {}; }
};

QString repeated(const QString &piece, int times)
{
    return piece.repeated(times);
}

} // namespace

void TestReportText::hostileExpressions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");   // empty: the text as written
    QTest::addColumn<QString>("error");      // a part of the reported fault

    // A parser that recursed once per level without a limit could run out of stack at this depth,
    // so these rows expect a reported error instead.
    const int n = 100000;
    QTest::newRow("deep parentheses") << u'[' + repeated(QStringLiteral("("), n) + u'1' + repeated(QStringLiteral(")"), n) + u']'
                                      << QString() << "слишком сложное выражение";
    QTest::newRow("long operator chain") << u'[' + repeated(QStringLiteral("1+"), n) + QStringLiteral("1]") << QString()
                                         << "слишком сложное выражение";
    QTest::newRow("deep unary minus") << u'[' + repeated(QStringLiteral("-"), n) + QStringLiteral("1]") << QString()
                                      << "слишком сложное выражение";
    QTest::newRow("deep not") << u'[' + repeated(QStringLiteral("not "), n) + QStringLiteral("1]") << QString()
                              << "слишком сложное выражение";
    // Fixes the limit from the other side: 200 levels still have to be evaluated.
    QTest::newRow("nesting within the limit") << u'[' + repeated(QStringLiteral("("), 200) + u'7' + repeated(QStringLiteral(")"), 200) + u']'
                                              << "7" << "";
    // The smallest 64-bit integer is written as a subtraction because its magnitude alone does not
    // fit the type. Dividing it by -1 would give 2^63, one more than the largest value, so the
    // operation has to be refused before it is carried out.
    QTest::newRow("smallest integer mod -1") << "[(-9223372036854775807 - 1) mod -1]" << "" << "число слишком велико для mod";
    // The product is 10^20, while a 64-bit integer ends near 9.22 * 10^18, so it cannot be
    // converted for an integer division.
    QTest::newRow("huge div") << "[1000000000000000000 * 100 div 7]" << "" << "число слишком велико для div";
}

void TestReportText::hostileExpressions()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(QString, error);

    Scope scope;
    QStringList errors;
    const ReportText parsed(text);
    const QString out = parsed.evaluate(scope, false, &errors);
    // The test is for null, not for empty: a row with QString() expects the source text back
    // unchanged, any other string is compared as it stands.
    QCOMPARE(out, expected.isNull() ? text : expected);
    if (error.isEmpty()) {
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    } else {
        QCOMPARE(errors.size(), 1);
        // Only the end is compared, because the message quotes the source before the reason.
        QVERIFY2(errors.first().endsWith(error), qPrintable(errors.first()));
        QVERIFY(errors.first().size() < 200);   // the source is quoted cut short
    }
}

void TestReportText::bracketMatching_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // The first bracket has no partner and stays as plain text, while the complete pair after it
    // is still evaluated.
    QTest::newRow("unclosed before an expression") << "[ [Имя]" << "[ Ивану";
    QTest::newRow("unclosed after an expression") << "[Имя] [" << "Ивану [";
    QTest::newRow("nested brackets close the outer") << "[[Имя]]" << "[[Имя]]";
    // A bracket inside quotes is part of the string and does not count when the closing one is
    // looked for.
    QTest::newRow("bracket in quotes") << "['[' + Имя]" << "[Ивану";
    // The apostrophe follows a bracket that is never closed, so it must not open a string that
    // would swallow [Имя].
    QTest::newRow("quote in an unclosed bracket") << "[ О'Коннор [Имя]" << "[ О'Коннор Ивану";
    // Searching to the end anew from each of 50000 brackets would take more than a billion steps.
    QTest::newRow("many unclosed") << repeated(QStringLiteral("["), 50000) + QStringLiteral("[Имя]")
                                   << repeated(QStringLiteral("["), 50000) + QStringLiteral("Ивану");
}

void TestReportText::bracketMatching()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    Scope scope;
    QCOMPARE(ReportText(text).evaluate(scope, false, nullptr), expected);
}

void TestReportText::lineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wordWrap");
    QTest::addColumn<QStringList>("lines");

    const QStringList ab{QStringLiteral("Курсовая 1"), QStringLiteral("Курсовая 2")};
    // A break at the very end closes the last line and does not open an empty one.
    QTest::newRow("CR after every entry") << "Курсовая 1\rКурсовая 2\r" << false << ab;
    QTest::newRow("CR LF at the end, wrapped") << "Курсовая 1\r\nКурсовая 2\r\n" << true << ab;
    QTest::newRow("no break at the end") << "Курсовая 1\nКурсовая 2" << false << ab;
    // The first CR ends the entry and the second ends a blank line, so two lines remain.
    QTest::newRow("blank line before the end stays") << "Курсовая 1\r\r" << false << QStringList{"Курсовая 1", ""};
    QTest::newRow("break alone") << "\r" << false << QStringList{""};
    QTest::newRow("empty") << "" << false << QStringList{""};
    // "один два три" has 12 characters and the next word would make it 19, beyond the 14 that fit;
    // the later lines break by the same count.
    QTest::newRow("words wrap") << "один два три четыре пять шесть семь" << true
                                << QStringList{"один два три", "четыре пять", "шесть семь"};
}

void TestReportText::lineBreaks()
{
    QFETCH(QString, text);
    QFETCH(bool, wordWrap);
    QFETCH(QStringList, lines);
    // A fixed-pitch font makes the breaks countable: 14 characters take 29.6 mm, a fifteenth would
    // reach 31.8 mm.
    const ReportFont font{QStringLiteral("Courier New"), 10};
    // Courier New at 10 pt: 2.117 mm a character, so 14 characters fit in 30 mm.
    QCOMPARE(TextLineBreaker::breakLines(text, font, 30, wordWrap), lines);
}

void TestReportText::longWordIsCutIntoFittingPieces()
{
    const ReportFont font{QStringLiteral("Times New Roman"), 12};
    // 12 letters repeated 20000 times, 240000 characters without a single space to break at.
    const QString word = repeated(QStringLiteral("Длинноеслово"), 20000);
    const double width = 40;
    const QStringList lines = TextLineBreaker::breakLines(QStringLiteral("Начало ") + word, font, width, true);
    QCOMPARE(lines.first(), QStringLiteral("Начало"));
    // Joined without a separator, the pieces must give the word back exactly: no letter lost,
    // doubled or hyphenated.
    QCOMPARE(lines.mid(1).join(QString()), word);
    FontResolver &fonts = FontResolver::instance();
    // Skips the line before the word and the last piece, which may be short.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QString &l = lines.at(i);
        QVERIFY(fonts.widthMm(font, l) <= width);
        // A piece must also be full: one more letter Д would make it wider than the line.
        QVERIFY(fonts.widthMm(font, l + word.at(0)) > width || fonts.widthMm(font, l + u'Д') > width);
    }
}

QTEST_MAIN(TestReportText)
#include "test_report_text.moc"
