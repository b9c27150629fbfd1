// The share of right datives and of wrong sex guesses over a list of first names; the
// figures are printed for the accuracy report and held to a floor.
#include "declension/DeclensionRules.h"
#include "declension/NameDecliner.h"
#include "declension/SexGuesser.h"

#include <QFile>
#include <QtTest>

class TestDeclensionAccuracy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstNames();
};

namespace {
struct Row {
    QString name;
    Sex sex;
    QString dative;
};

// Expects lines of exactly three tab-separated cells: name, sex, dative. An unreadable file or a
// malformed line ends the program through qFatal, so a damaged list can't shrink the sample
// unnoticed. Blank lines and lines starting with # are passed over.
QList<Row> readRows(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QList<Row> rows;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList cells = QString::fromUtf8(line).split(u'\t');
        if (cells.size() != 3)
            qFatal("bad line: %s", line.constData());
        // A sex cell other than "М" is read as female.
        rows.append({cells[0], cells[1] == QStringLiteral("М") ? Sex::Male : Sex::Female, cells[2]});
    }
    return rows;
}
} // namespace

void TestDeclensionAccuracy::firstNames()
{
    const QList<Row> rows = readRows(QStringLiteral(GRADIX_TEST_DATA "/first-names.tsv"));
    const NameDecliner decliner;
    int total[2] = {0, 0}, right[2] = {0, 0};
    int wrongSex = 0, unknownSex = 0;
    for (const Row &row : rows) {
        // Index 1 holds men and 0 women in both total and right.
        const int s = row.sex == Sex::Male ? 1 : 0;
        ++total[s];
        // The listed sex is passed, so a wrong guess below doesn't lower the dative figure. The 3
        // asks for the case that is compared with row.dative.
        const QString dative = decliner.declineWord(row.name, NamePart::FirstName, 3, row.sex);
        if (dative == row.dative)
            ++right[s];
        else
            qInfo().noquote() << "dative" << row.name << "expected" << row.dative << "got" << dative;
        // The sex from the first name alone, as for "Ким <name>".
        const Sex guessed = SexGuesser::guess(QStringLiteral("Ким ") + row.name);
        if (guessed == Sex::Unknown)
            ++unknownSex;
        else if (guessed != row.sex) {
            ++wrongSex;
            qInfo().noquote() << "sex" << row.name << "guessed wrong";
        }
    }
    // A group with no rows gives 0.0 / 0, which is NaN; NaN >= 99.5 is false, so the test fails
    // instead of passing on an empty list.
    const double male = 100.0 * right[1] / total[1], female = 100.0 * right[0] / total[0];
    qInfo().noquote() << QStringLiteral("first names: %1 (%2 men's, %3 women's)").arg(rows.size()).arg(total[1]).arg(total[0]);
    qInfo().noquote() << QStringLiteral("dative right: men %1 %, women %2 %").arg(male, 0, 'f', 2).arg(female, 0, 'f', 2);
    qInfo().noquote() << QStringLiteral("sex from the first name alone: wrong %1, unknown %2 of %3")
                             .arg(wrongSex).arg(unknownSex).arg(rows.size());
    QVERIFY2(male >= 99.5, qPrintable(QString::number(male)));
    QVERIFY2(female >= 99.5, qPrintable(QString::number(female)));
    // At most one wrong guess per 500 names: 1000 rows allow 2, 499 rows allow none. Unknown
    // guesses are printed but not held to a limit.
    QVERIFY2(wrongSex * 500 <= rows.size(), qPrintable(QString::number(wrongSex)));
}

QTEST_GUILESS_MAIN(TestDeclensionAccuracy)
#include "test_declension_accuracy.moc"
