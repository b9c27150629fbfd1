/*
 * Checks how a single word too wide for its line is split, taking the line widths from the font's
 * own measurements so that the expected breaks follow the font in use.
 */
#include "report/FontResolver.h"
#include "report/ReportFont.h"
#include "report/TextLineBreaker.h"

#include <QGuiApplication>
#include <QTest>

class TestReportLineBreaking : public QObject {
    Q_OBJECT
private slots:
    // A word wider than the memo is cut after its last hyphen that fits, else where it
    // stops fitting.
    void longWords()
    {
        ReportFont font;
        font.family = QStringLiteral("Times New Roman");
        font.pointSize = 9;
        const QString surname = QStringLiteral("Константинопольская-Преображенская");
        const double half = FontResolver::instance().widthMm(font, QStringLiteral("Константинопольская-")) + 1;
        QCOMPARE(TextLineBreaker::breakLines(surname + QStringLiteral(" Анна"), font, half, true),
                 (QStringList{"Константинопольская-", "Преображенская Анна"}));
        // This word has no hyphen, so it is cut between letters; joining the pieces must restore
        // it exactly, with nothing added or lost.
        const QStringList cut = TextLineBreaker::breakLines(QStringLiteral("Константинопольская"), font, half / 2, true);
        QVERIFY(cut.size() >= 2);
        QCOMPARE(cut.join(QString()), QStringLiteral("Константинопольская"));
    }
};

QTEST_MAIN(TestReportLineBreaking)
#include "test_report_line_breaking.moc"
