/*
 * Plants faults in otherwise clean cards, runs PrintCheck on them and compares the findings as
 * short text signatures. The table from plantings() drives two tests: one runs each planting in
 * its own journal, the other puts all of them into a single journal, where they must not influence
 * one another. The remaining tests edit the fixture layout to measure overflow and to drop fields,
 * ask for a layout that does not exist, and fix the order of the findings. Expected results depend
 * on the values in CheckJournal::cleanCard(), so a change there can shift many rows.
 */
#include "CheckJournal.h"

#include "print_check/PrintCheck.h"

#include <functional>

#include <QFile>
#include <QMetaEnum>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The macro has to expand to a string literal, since it is joined to the file name at compile
// time.
const QString fixtureLayout = QStringLiteral(GRADIX_TEST_DATA "/check-fixture.fr3");

// A planted card: the clean card `n` with `overrides` put over it.
TSettings planted(int n, const QVariantMap &overrides)
{
    // An override may blank a value of the clean card or add a key the clean card lacks, such as
    // PrikazDateEdit. Cards of one journal need different `n`, or their numbers would be reported
    // as duplicates.
    TSettings card = CheckJournal::cleanCard(n);
    for (auto it = overrides.constBegin(); it != overrides.constEnd(); ++it)
        card.SetValue(it.key(), it.value().toString());
    return card;
}

// "<row> <rule> <field key> <list row> <severity>" for comparing findings as sets.
QString signature(const PrintFinding &f, int rowOffset = 0)
{
    // `rowOffset` takes away the cards placed before the planted ones: journal row 2 with offset 1
    // is written as 1. Rule and severity appear under their enumerator names, so renaming one
    // changes the expected strings too.
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(f.row - rowOffset)
        .arg(QString::fromLatin1(QMetaEnum::fromType<PrintFinding::Rule>().valueToKey(int(f.rule))), f.fieldKey)
        .arg(f.listRow)
        .arg(QString::fromLatin1(QMetaEnum::fromType<PrintFinding::Severity>().valueToKey(int(f.severity))));
}

QStringList signatures(const PrintFindings &findings, int rowOffset = 0)
{
    // Sorting takes the order of the findings out of the comparison, while a finding reported
    // twice still fails it. The sort is by text, with "10" before "2", so the expected list must
    // go through the same sort.
    QStringList s;
    for (const PrintFinding &f : findings)
        s << signature(f, rowOffset);
    s.sort();
    return s;
}

QString longSpeciality()
{
    // 65 characters, against the 29 of the clean card's speciality, which fits the fixture's
    // field.
    return QStringLiteral("080507 Менеджмент организации и управление персоналом предприятия");
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot with the same name before the suffix. Rename such a pair together.
class TestPrintCheck : public QObject {
    Q_OBJECT

private slots:
    void plantedFaults_data();
    void plantedFaults();
    void wholeJournalGivesExactlyThePlantedFindings();
    void overflowInMillimetres_data();
    void overflowInMillimetres();
    void fieldsTheLayoutDoesNotPrintAreNotChecked();
    void missingLayout();
    void findingsComeErrorsFirstByGraduate();
};

// One planted fault per rule, and rows that must stay silent: the cards are overrides
// of clean cards, one map per card; the expected findings count rows within `cards`.
struct Planting {
    const char *name;
    QVariantList cards;
    // Signatures whose first number is the card's index in `cards`, from 0; empty when the
    // planting must stay silent.
    QStringList expected;
};

QList<Planting> plantings()
{
    QList<Planting> table;
    // Lets a table row read as name << cards << expected. The first operator stores the cards, and
    // the second appends the finished row, so a row without an expected list is not added at all;
    // silent rows therefore end in an empty QStringList.
    struct Adder {
        QList<Planting> &table;
        const char *name;
        QVariantList cards;
        Adder &operator<<(const QVariantList &c) { cards = c; return *this; }
        void operator<<(const QStringList &e) { table.append({name, cards, e}); }
    };
    auto newRow = [&table](const char *name) { return Adder{table, name, {}}; };

    // Wraps the overrides of a single card, as most plantings need just one.
    auto one = [](const QVariantMap &m) { return QVariantList{m}; };
    newRow("clean") << one({}) << QStringList();
    newRow("empty registration number") << one({{"DiplomRegNumEdit", ""}})
                                               << QStringList{"0 EmptyField DiplomRegNumEdit 0 Error"};
    // 01.01.1900 stands for a date left blank, so the finding is EmptyField and not BadDate.
    newRow("empty date of issue") << one({{"VidDateEdit", "01.01.1900"}})
                                         << QStringList{"0 EmptyField VidDateEdit 0 Error"};
    // A lone blank counts as an empty field, with no Blanks finding beside it.
    newRow("empty dative") << one({{"DFIOEdit", " "}}) << QStringList{"0 EmptyField DFIOEdit 0 Error"};
    newRow("empty qualification") << one({{"KvalifyEdit", ""}})
                                         << QStringList{"0 EmptyField KvalifyEdit 0 Error"};
    newRow("decision date that is no date") << one({{"ReshDateEdit", "31.02.2012"}})
                                                   << QStringList{"0 BadDate ReshDateEdit 0 Error"};
    // Day and month without leading zeros are accepted, and 1 June still lies before the issue on
    // 30 June.
    newRow("decision date in a form printing reads") << one({{"ReshDateEdit", "1.6.2012"}}) << QStringList();
    // Only BadDate is expected: a date outside the accepted years must not go on to raise Age as
    // well.
    newRow("birth date after 2100") << one({{"BirthDayEdit", "01.07.2101"}})
                                           << QStringList{"0 BadDate BirthDayEdit 0 Error"};
    // The clean card's decision is dated 20.06.2012, ten days after this issue.
    newRow("issue before decision") << one({{"VidDateEdit", "10.06.2012"}})
                                           << QStringList{"0 DateOrder VidDateEdit 0 Error"};
    // The clean card is issued on 30.06.2012, when this graduate is one day short of 14. The next
    // row, born a day earlier, sits exactly on the limit and must be silent.
    newRow("younger than 14") << one({{"BirthDayEdit", "01.07.1998"}})
                                     << QStringList{"0 Age BirthDayEdit 0 Error"};
    newRow("14 on the day of issue") << one({{"BirthDayEdit", "30.06.1998"}}) << QStringList();
    // Turned 91 on the day before the issue.
    newRow("older than 90") << one({{"BirthDayEdit", "29.06.1921"}})
                                   << QStringList{"0 Age BirthDayEdit 0 Error"};
    newRow("admitted after graduation") << one({{"UzInYear", "2013"}})
                                               << QStringList{"0 EntryYear UzInYear 0 Error"};
    // Findings in a list carry the list's count key and the row within the list, here row 2,
    // rather than the key of the cell.
    newRow("discipline without a mark") << one({{"Disc_2_5", ""}})
                                               << QStringList{"0 NoMark DiscCount 2 Error"};
    newRow("course work without a mark") << one({{"Kurs_1_2", ""}})
                                                << QStringList{"0 NoMark KursCount 1 Error"};
    newRow("practice without a mark") << one({{"Pract_1_4", ""}})
                                             << QStringList{"0 NoMark PractCount 1 Error"};
    newRow("state examination without a mark") << one({{"Gos_1_2", ""}})
                                                      << QStringList{"0 NoMark GosCount 1 Error"};
    // Zero hours are as bad as a blank volume; the next two rows blank the credits and the
    // duration and expect the same rule.
    newRow("discipline with 0 hours") << one({{"Disc_1_3", "0"}})
                                             << QStringList{"0 NoVolume DiscCount 1 Error"};
    newRow("discipline without credits") << one({{"Disc_3_2", ""}})
                                                << QStringList{"0 NoVolume DiscCount 3 Error"};
    newRow("practice without duration") << one({{"Pract_1_3", ""}})
                                               << QStringList{"0 NoVolume PractCount 1 Error"};
    // The third discipline keeps its mark of 3, which alone rules honours out.
    newRow("honours with a satisfactory mark") << one({{"ExcellentCB", "1"}})
                                                      << QStringList{"0 HonoursNotAllowed ExcellentCB 0 Error"};
    // The clean card has eight marks: three disciplines, a practice, a course work, a state
    // examination and two final ones. Here six of the eight are excellent, which is 75 %, so the
    // share would do and the state examination at 4 is what bars honours.
    newRow("honours with a state examination at good")
        << one({{"ExcellentCB", "1"}, {"Disc_3_5", "5"}, {"Gos_1_2", "4"}})
        << QStringList{"0 HonoursNotAllowed ExcellentCB 0 Error"};
    // Disciplines at 4, 4 and 4 leave five excellent marks out of eight, 62.5 %, with no mark of 3
    // and the state examination still at 5.
    newRow("honours with too few excellent marks")
        << one({{"ExcellentCB", "1"}, {"Disc_1_5", "4"}, {"Disc_3_5", "4"}})
        << QStringList{"0 HonoursNotAllowed ExcellentCB 0 Error"};
    // Six excellent marks out of eight make 75 %. Counting the optional discipline's 6 as a ninth
    // mark would give 66.7 % and a false finding.
    newRow("honours at exactly 75 %, passed marks not counted")
        << one({{"ExcellentCB", "1"}, {"Disc_1_5", "4"}, {"Disc_3_5", "5"}, {"FacDiscCount", "1"},
                {"FacDisc_1_1", "Физическая культура"}, {"FacDisc_1_5", "6"}})
        << QStringList();
    // Position 2 is one below "отлично". Six of eight marks are still excellent, so this work is
    // the sole reason for the finding.
    newRow("honours with the final qualifying work at good")
        << one({{"ExcellentCB", "1"}, {"Disc_3_5", "5"}, {"VKRBallEdit", "2"}})
        << QStringList{"0 HonoursNotAllowed ExcellentCB 0 Error"};
    // From 19.06 to 30.06 is 11 days; the next row, from 20.06, is exactly 10 and passes. The
    // clean card has no order date, and its silence shows that a blank one raises nothing.
    newRow("issued 11 days after the expulsion order") << one({{"PrikazDateEdit", "19.06.2012"}})
                                                              << QStringList{"0 IssueDeadline VidDateEdit 0 Error"};
    newRow("issued 10 days after the expulsion order") << one({{"PrikazDateEdit", "20.06.2012"}}) << QStringList();
    // The order is dated a day after the issue, so a negative span must be caught as well as one
    // that is too long.
    newRow("issued before the expulsion order") << one({{"PrikazDateEdit", "01.07.2012"}})
                                                       << QStringList{"0 IssueDeadline VidDateEdit 0 Error"};
    newRow("honours deserved but not ticked") << one({{"Disc_2_5", "5"}, {"Disc_3_5", "5"}})
                                                     << QStringList{"0 HonoursDeserved ExcellentCB 0 Warning"};
    // The leading blank must not hide the match, and both cards get a finding. 777 lies well away
    // from the clean cards' numbers, which start at 100, so the joint journal gains no further
    // duplicates.
    newRow("same registration number")
        << QVariantList{QVariantMap{{"DiplomRegNumEdit", "777"}}, QVariantMap{{"DiplomRegNumEdit", " 777"}}}
        << QStringList{"0 DuplicateRegNumber DiplomRegNumEdit 0 Error", "1 DuplicateRegNumber DiplomRegNumEdit 0 Error"};
    // Here the difference is a doubled blank inside the number; it too is ignored in the
    // comparison.
    newRow("same series and number")
        << QVariantList{QVariantMap{{"DiplomSNEdit", "107704 0000001"}}, QVariantMap{{"DiplomSNEdit", "107704  0000001"}}}
        << QStringList{"0 DuplicateDocumentNumber DiplomSNEdit 0 Error",
                       "1 DuplicateDocumentNumber DiplomSNEdit 0 Error"};
    // The Latin letter stands in a literal of its own, since it looks the same as the Cyrillic one
    // in the source.
    newRow("Latin a in the surname") << one({{"FIOEdit", QStringLiteral("Ив") + "a" + QStringLiteral("нов Иван Петрович")}})
                                            << QStringList{"0 LatinLetters FIOEdit 0 Error"};
    newRow("Latin p in a discipline") << one({{"Disc_1_1", QStringLiteral("Исто") + "p" + QStringLiteral("ия")}})
                                             << QStringList{"0 LatinLetters DiscCount 1 Error"};
    // Blanks has two severities: doubled inside the text it is an error, at the end of the text,
    // as in the next row, a warning.
    newRow("double blank in the name") << one({{"FIOEdit", "Иванов  Иван Петрович"}})
                                              << QStringList{"0 Blanks FIOEdit 0 Error"};
    newRow("blank at the end of the dative") << one({{"DFIOEdit", "Иванову Ивану Петровичу "}})
                                                    << QStringList{"0 Blanks DFIOEdit 0 Warning"};
    newRow("man with a patronymic in -вна") << one({{"FIOEdit", "Петрова Анна Сергеевна"}, {"SexBox", "М"}})
                                                   << QStringList{"0 SexPatronymic SexBox 0 Error"};
    newRow("woman with оглы") << one({{"FIOEdit", "Алиев Рашид Гасан оглы"}, {"SexBox", "Ж"}})
                                     << QStringList{"0 SexPatronymic SexBox 0 Error"};
    // -ична is a feminine ending like -вна, so nothing may be reported.
    newRow("woman with -ична") << one({{"FIOEdit", "Ильина Анна Никитична"}, {"SexBox", "Ж"}}) << QStringList();
    newRow("speciality too long for its field") << one({{"SpecialnostEdit", longSpeciality()}})
                                                       << QStringList{"0 Overflow SpecialnostEdit 0 Error"};
    return table;
}

void TestPrintCheck::plantedFaults_data()
{
    // Column names and types must match the QFETCH lines of plantedFaults().
    QTest::addColumn<QVariantList>("cards");
    QTest::addColumn<QStringList>("expected");
    for (const Planting &p : plantings())
        QTest::newRow(p.name) << p.cards << p.expected;
}

void TestPrintCheck::plantedFaults()
{
    QFETCH(QVariantList, cards);
    QFETCH(QStringList, expected);

    // A clean card first, so a rule that misfires on sound data shows up too.
    QList<TSettings> all{CheckJournal::cleanCard(0)};
    // Numbering starts at 1 because card 0 is the clean one in front.
    for (int i = 0; i < cards.size(); ++i)
        all << planted(i + 1, cards[i].toMap());
    // Declared before the check so that it is destroyed after it; the check's loader reads the
    // cards from here.
    CheckJournal journal;
    journal.setCards(all);

    PrintCheck check(journal.inputs());
    QVERIFY2(check.run(fixtureLayout, journal.allRows()), qPrintable(check.error()));
    expected.sort();
    // The offset of 1 drops the clean card from the count, so a rule that misfires on it shows up
    // as row -1.
    QCOMPARE(signatures(check.findings(), 1), expected);
}

void TestPrintCheck::wholeJournalGivesExactlyThePlantedFindings()
{
    // One journal: a clean card, then every planted card of the table.
    QList<TSettings> all{CheckJournal::cleanCard(0)};
    QStringList expected;
    for (const Planting &p : plantings()) {
        // Journal row of the planting's first card, taken before its cards are added.
        const int first = int(all.size());
        for (const QVariant &c : p.cards)
            all << planted(int(all.size()), c.toMap());
        // Moves the row number from the planting to the journal: with `first` at 30, "1
        // DuplicateRegNumber ..." becomes "31 DuplicateRegNumber ...".
        for (const QString &e : p.expected) {
            const qsizetype space = e.indexOf(QLatin1Char(' '));
            expected << QString::number(first + e.left(space).toInt()) + e.mid(space);
        }
    }
    CheckJournal journal;
    journal.setCards(all);

    PrintCheck check(journal.inputs());
    QVERIFY2(check.run(fixtureLayout, journal.allRows()), qPrintable(check.error()));
    expected.sort();
    QCOMPARE(signatures(check.findings()), expected);
}

// The fixture layout with the full name's field changed by `edit`, in `dir`.
QString editedLayout(const QTemporaryDir &dir, const std::function<void(QString &)> &edit)
{
    // Returns an empty string when either file cannot be opened. The result lies in `dir`, which
    // the caller has to keep alive until the layout has been read.
    QFile in(fixtureLayout);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(in.readAll());
    // QString::replace leaves the text as it was when nothing matches, so the text an edit looks
    // for must equal the fixture's character for character.
    edit(text);
    const QString path = dir.filePath(QStringLiteral("edited.fr3"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write(text.toUtf8());
    return path;
}

void TestPrintCheck::overflowInMillimetres_data()
{
    QTest::addColumn<QString>("fieldAttributes");
    // How much width the name lacks; 0 means that no finding is expected. Layout widths are in
    // units of 1/96 inch, about 3.78 to the millimetre, so 113.385 is 30 mm and the first row
    // lacks 42.3 - 30 = 12.3 mm.
    QTest::addColumn<double>("lackingMm");

    // "Иванов Иван Петрович" is 20 characters of Courier New 10 pt, 6 pt each: 42.3 mm.
    QTest::newRow("one line, 30 mm") << QStringLiteral("width=\"113.385\" height=\"22.677\" font=\"Courier New\" size=\"10\" wordWrap=\"0\"") << 12.3;
    // Wrapping does not help when the field has room for one line, so the shortage is the same as
    // without it.
    QTest::newRow("wrapping, one line high, 30 mm") << QStringLiteral("width=\"113.385\" height=\"22.677\" font=\"Courier New\" size=\"10\"") << 12.3;
    // At 12 pt a character takes 7.2 pt: 20 of them are 144 pt or 50.8 mm, 10.8 mm more than the
    // field.
    QTest::newRow("one line, 40 mm, 12 pt") << QStringLiteral("width=\"151.18\" height=\"22.677\" font=\"Courier New\" size=\"12\" wordWrap=\"0\"") << 10.8;
    QTest::newRow("fits at 43 mm") << QStringLiteral("width=\"162.5185\" height=\"22.677\" font=\"Courier New\" size=\"10\" wordWrap=\"0\"") << 0.0;
}

void TestPrintCheck::overflowInMillimetres()
{
    QFETCH(QString, fieldAttributes);
    QFETCH(double, lackingMm);

    QTemporaryDir dir;
    const QString layout = editedLayout(dir, [&](QString &text) {
        text.replace(QStringLiteral("width=\"566.925\" height=\"22.677\" font=\"Courier New\" size=\"10\" wordWrap=\"0\">[Student.\"ФИО\"]"),
                     fieldAttributes + QStringLiteral(">[Student.\"ФИО\"]"));
    });
    QVERIFY(!layout.isEmpty());
    CheckJournal journal;
    journal.setCards({CheckJournal::cleanCard(0)});
    // The expected millimetres are worked out for 20 characters, so a change to the clean card's
    // name has to stop the test here.
    QCOMPARE(journal.cards[0].GetValue("FIOEdit").size(), 20);

    PrintCheck check(journal.inputs());
    QVERIFY(check.run(layout, {0}));
    if (lackingMm == 0) {
        QVERIFY(check.findings().isEmpty());
        return;
    }
    QCOMPARE(check.findings().size(), 1);
    const PrintFinding &f = check.findings().first();
    QCOMPARE(f.rule, PrintFinding::Rule::Overflow);
    QCOMPARE(f.fieldKey, QStringLiteral("FIOEdit"));
    QCOMPARE(f.field, QStringLiteral("Фамилия, имя и отчество"));
    // Half a millimetre either way is allowed: the 12.3 mm rows pass from 11.8 to 12.8.
    QVERIFY2(qAbs(f.overflowMm - lackingMm) <= 0.5, qPrintable(QString::number(f.overflowMm)));
    QVERIFY2(f.text.contains(QStringLiteral("мм по ширине")), qPrintable(f.text));
}

void TestPrintCheck::fieldsTheLayoutDoesNotPrintAreNotChecked()
{
    // A layout that prints the full name only: empty numbers and missing marks do not
    // spoil it, while dates that cannot be right are still reported.
    QTemporaryDir dir;
    const QString layout = editedLayout(dir, [](QString &text) {
        // Cuts everything from the dative's field up to the end of the page. The cut takes the
        // band's closing tag with it, so the replacement puts one back to keep the XML well
        // formed.
        const qsizetype from = text.indexOf(QStringLiteral("   <memo name=\"mmoDative\""));
        const qsizetype to = text.indexOf(QStringLiteral(" </page>"));
        text.replace(from, to - from, QStringLiteral("  </band>\n"));
    });
    CheckJournal journal;
    journal.setCards({planted(0, {{"DiplomRegNumEdit", ""}, {"Disc_1_5", ""}, {"Disc_1_3", ""},
                                  {"FIOEdit", "Иванов Иван Петрович "}, {"VidDateEdit", "10.06.2012"}})});
    PrintCheck check(journal.inputs());
    QVERIFY(check.run(layout, {0}));
    // The blank registration number, mark and hours stay silent. The name is printed, so its
    // trailing blank is reported, and the issue date is checked against the decision although
    // neither is printed.
    QCOMPARE(signatures(check.findings()),
             (QStringList{"0 Blanks FIOEdit 0 Warning", "0 DateOrder VidDateEdit 0 Error"}));
}

void TestPrintCheck::missingLayout()
{
    CheckJournal journal;
    journal.setCards({CheckJournal::cleanCard(0)});
    PrintCheck check(journal.inputs());
    // A layout that cannot be read makes run() return false, with the path in error() and no
    // findings, not even for a card that could be checked without it.
    QVERIFY(!check.run(QStringLiteral("/nonexistent/Диплом.fr3"), {0}));
    QVERIFY2(check.error().contains(QStringLiteral("/nonexistent/Диплом.fr3")), qPrintable(check.error()));
    QVERIFY(check.findings().isEmpty());
}

void TestPrintCheck::findingsComeErrorsFirstByGraduate()
{
    CheckJournal journal;
    journal.setCards({planted(0, {{"Disc_2_5", "5"}, {"Disc_3_5", "5"}}),
                      planted(1, {{"KvalifyEdit", ""}}),
                      planted(2, {{"VidDateEdit", "10.06.2012"}, {"DFIOEdit", " Петрову Ивану Петровичу"}})});
    PrintCheck check(journal.inputs());
    // The rows are passed in reverse, so the expected order cannot simply come from the order of
    // the request.
    QVERIFY(check.run(fixtureLayout, {2, 1, 0}));
    QStringList order;
    for (const PrintFinding &f : check.findings())
        order << signature(f);
    // Errors of all graduates come before the warnings, and each group goes by row. Graduate 2 has
    // one of each and so appears in both groups.
    QCOMPARE(order, (QStringList{"1 EmptyField KvalifyEdit 0 Error", "2 DateOrder VidDateEdit 0 Error",
                                 "0 HonoursDeserved ExcellentCB 0 Warning", "2 Blanks DFIOEdit 0 Warning"}));
    QVERIFY(check.hasError());
    // The first finding belongs to card 1, whose surname is "Петров". The line is made of the
    // name, the field, the severity and the message.
    QCOMPARE(check.findings().first().line(),
             QStringLiteral("Петров Иван Петрович: Квалификация: ошибка: Поле не заполнено, а документ его печатает."));
}

QTEST_MAIN(TestPrintCheck)
#include "test_print_check.moc"
