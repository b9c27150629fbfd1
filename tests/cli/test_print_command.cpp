// gradix-cli print over a journal of three graduates: every shipped layout prepared as
// the program prepares it, checked by the text dump and by where its words land in the PDF.
#include "CliRun.h"
#include "printing/PrintJournal.h"
#include "report/PdfText.h"

#include "core/InstallFolder.h"
#include "printing/DocumentKinds.h"
#include "printing/FactoryLayouts.h"
#include "report/Report.h"
#include "report/ReportMemo.h"
#include "report/ReportPage.h"
#include "report/ReportUnits.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A PDF point is 1/72 inch and an inch is 25.4 mm, so one millimetre is about 2.83 points and a
// 210 mm page is about 595 points wide.
constexpr double ptPerMm = 72.0 / 25.4;
}

// One journal is created in initTestCase() and shared by all the tests, which only print from it.
// The position checks work in two steps: zone() takes a field's rectangle from the shipped layout,
// and checkInZone() looks for the words inside it among those read back from the PDF.
class TestPrintCommand : public QObject {
    Q_OBJECT

    QTemporaryDir m_install, m_store;
    QString m_journal;
    QString m_out;   // where PDFs go: GRADIX_PRINT_PROOFS keeps them for looking at

    QString pdf(const QString &name) const { return QDir(m_out).filePath(name + ".pdf"); }

    // The caller supplies the rows and the destination. usageErrors() builds its own command line
    // instead, because some of its rows have to leave out the document number.
    CliRun print(int number, const QStringList &extra)
    {
        return CliRun::of(QStringList{"print", m_journal, "--document", QString::number(number)} + extra);
    }

    // The zone of a named memo on the sheet, in points: its box inside the page's
    // margins, moved right by `column` columns; band memos get the whole height.
    static QRectF zone(int number, const QString &memoName, int column = 0)
    {
        // The factory layout is loaded anew on each call, so expected positions follow the shipped
        // layout and need no coordinates written into the tests.
        Report report;
        report.loadXml(FactoryLayouts::layout(number));
        auto *memo = dynamic_cast<ReportMemo *>(report.findObject(memoName));
        // A name that is missing or belongs to something other than a memo gives an empty
        // rectangle, which checkInZone() reports as a failure, so a renamed field cannot pass
        // unnoticed.
        if (!memo)
            return {};
        const ReportPage &page = *report.page(0);
        const QRectF area = page.areaMm();
        // A memo placed directly on the page has a fixed top. One inside a band moves with the
        // band, whose height on the sheet depends on the data before it, so only its horizontal
        // limits are checked. With a columnWidthMm of 100, for example, column 1 would shift the
        // box 100 mm to the right.
        const bool onPage = memo->parent() == &page;
        QRectF box(area.left() + ReportUnits::toMm(memo->left()) + column * page.columnWidthMm,
                   onPage ? area.top() + ReportUnits::toMm(memo->top()) : area.top(),
                   ReportUnits::toMm(memo->width()),
                   onPage ? ReportUnits::toMm(memo->height()) : area.height());
        return QRectF(box.topLeft() * ptPerMm, box.size() * ptPerMm);
    }

    // The words of `text` stand one after the other on `page`, all inside `zone`
    // (a point of slack for glyph sides), at one place at least.
    static void checkInZone(const QList<PdfText::Page> &pages, int page, const QString &text, const QRectF &zone)
    {
        // These macros return only from this helper, so the calling test carries on with its next
        // check, though Qt Test has already recorded the failure.
        QVERIFY2(!zone.isEmpty(), qPrintable(text));
        QVERIFY(page < pages.size());
        const QRectF slack = zone.adjusted(-1, -1, 1, 1);
        const QStringList want = text.split(' ', Qt::SkipEmptyParts);
        const QList<PdfText::Word> &words = pages[page].words;
        QString seen;
        // The bound keeps words[i + k] within the list: with ten words on the page and three
        // wanted, the last starting index is 7.
        for (int i = 0; i + want.size() <= words.size(); ++i) {
            // The two flags are kept apart so that the message can tell text that is absent from
            // text printed in the wrong place. The search goes on after a misplaced match, because
            // the same words may appear again inside the zone.
            bool match = true, inside = true;
            for (int k = 0; k < want.size() && match; ++k) {
                match = words[i + k].text == want[k];
                inside = inside && slack.contains(words[i + k].box);
            }
            if (match && inside)
                return;
            if (match)
                seen = QStringLiteral(" (есть в (%1, %2))").arg(words[i].box.left()).arg(words[i].box.top());
        }
        QFAIL(qPrintable(QStringLiteral("«%1» нет на странице %2 в зоне %3 %4 %5 %6%7")
                             .arg(text).arg(page + 1).arg(zone.left()).arg(zone.top()).arg(zone.right())
                             .arg(zone.bottom()).arg(seen)));
    }

    // Nothing but font substitutions on the error stream: no failed value, no warning.
    static bool quiet(const CliRun &r)
    {
        // Each line is judged separately, so one other message among many font notices is enough
        // to fail. An empty error stream passes.
        for (const QString &line : r.err.split('\n', Qt::SkipEmptyParts))
            if (!line.startsWith(QStringLiteral("Шрифт заменён")))
                return false;
        return true;
    }

private slots:
    void initTestCase()
    {
        InstallFolder::setPath(m_install.path());
        // Keeps the user's own settings out of the results. QSettings applies a new path only to
        // objects created afterwards, so this comes before the first command runs.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store.path());
        QVERIFY(QFile::copy(GRADIX_BIN_DIR "/sql.ini", m_install.filePath("sql.ini")));
        m_journal = m_install.filePath("group.db3");
        // Three graduates and 55 disciplines: the page counts, the registration numbers and the
        // search for Дисциплина номер 55 below all follow from these arguments.
        QVERIFY(PrintJournal::create(m_journal, 3, 55));
        // Without the variable the PDFs go into the install folder and are deleted with it at the
        // end. A folder named by the variable is created if needed and stays.
        m_out = qEnvironmentVariable("GRADIX_PRINT_PROOFS", m_install.path());
        QDir().mkpath(m_out);
    }
    // The install folder is a process-wide setting, so it is cleared before the temporary folder
    // it points to is deleted.
    void cleanupTestCase() { InstallFolder::setPath({}); }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no rows") << QStringList{"--document", "9", "--out", "x.pdf"};
        QTest::newRow("rows and all") << QStringList{"--document", "9", "--rows", "1", "--all", "--out", "x.pdf"};
        QTest::newRow("bad rows") << QStringList{"--document", "9", "--rows", "2-1", "--out", "x.pdf"};
        QTest::newRow("no document") << QStringList{"--rows", "1", "--out", "x.pdf"};
        QTest::newRow("not printable") << QStringList{"--document", "17", "--all", "--out", "x.pdf"};
        QTest::newRow("unknown option") << QStringList{"--document", "9", "--all", "--copies", "2", "--out", "x.pdf"};
        QTest::newRow("second journal") << QStringList{"--document", "9", "--all", "other.db3", "--out", "x.pdf"};
        QTest::newRow("setting without a value") << QStringList{"--document", "9", "--all", "--set", "KursOborot", "--out", "x.pdf"};
        // The option comes last so that no argument is left to serve as its value; in the middle
        // it could have taken the next word.
        QTest::newRow("option without its value") << QStringList{"--all", "--out", "x.pdf", "--document"};
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        const CliRun r = CliRun::of(QStringList{"print", m_journal} + args);
        // Misuse ends with 2, unlike the missing layout in the next test, where the command line
        // is correct and the job itself fails with 1.
        QCOMPARE(r.code, 2);
        QVERIFY(!r.err.isEmpty());
    }

    void missingLayoutIsReported()
    {
        // Document 3 has no shipped layout.
        const CliRun r = print(3, {"--all", "--out", pdf("missing")});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("не найден, переустановите приложение")), qPrintable(r.err));
        QVERIFY(r.err.contains(QStringLiteral("Диплом НПО нового образца.fr3")));
        QVERIFY(!QFile::exists(pdf("missing")));
    }

    void rowsPastTheEndAreTold()
    {
        const CliRun r = print(19, {"--rows", "2,7", "--dump"});
        // A row that does not exist is only a notice: row 2 is still prepared and the exit code
        // stays 0.
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains(QStringLiteral("Строки 7 нет: в журнале выпускников 3")), qPrintable(r.err));
        QVERIFY(r.out.contains(QStringLiteral("Иванов Иван Иванович")));
    }

    void shippedLayoutsAreInstalled()
    {
        // One print run has to install every shipped layout and not only the one it uses. Printing
        // here also keeps this test independent of the order in which the others ran.
        print(19, {"--rows", "1", "--out", pdf("draft-install")});
        for (int n : DocumentKinds::factoryKinds()) {
            QVERIFY(QFile::exists(DocumentKinds::LayoutPath(n)));
            QVERIFY(QFile::exists(DocumentKinds::FactoryLayoutPath(n)));
        }
    }

    void diploma()
    {
        const CliRun r = print(5, {"--all", "--out", pdf("diploma")});
        QCOMPARE(r.code, 0);
        QVERIFY2(quiet(r), qPrintable(r.err));
        const auto pages = PdfText::read(pdf("diploma"));
        QCOMPARE(pages.size(), 3);
        // Page sizes are converted back to millimetres and rounded, because a size in points
        // seldom comes to a whole number of them.
        QCOMPARE(qRound(pages[0].size.width() / ptPerMm), 290);
        QCOMPARE(qRound(pages[0].size.height() / ptPerMm), 205);
        // Each graduate takes one page, in list order, so page g belongs to graduate g and the
        // registration numbers run РН-401, РН-402, РН-403.
        for (int g = 0; g < 3; ++g) {
            checkInZone(pages, g, PrintJournal::surnames[g], zone(5, "mmoFullName"));
            checkInZone(pages, g, QStringLiteral("РН-%1").arg(401 + g), zone(5, "mmoRegNumber"));
        }
        checkInZone(pages, 0, "30 июня 2012 года", zone(5, "mmoIssueDate"));
        checkInZone(pages, 0, "Экономист", zone(5, "mmoQualification"));
        checkInZone(pages, 0, "Протокол № 17 от 25 июня 2012 года", zone(5, "mmoProtocol"));
        // Words are compared whole, so the closing quotation mark that touches the name is part of
        // the expected text.
        checkInZone(pages, 0, "Ломоносова»", zone(5, "mmoInstitution"));
        checkInZone(pages, 0, "агропромышленного комплекса", zone(5, "mmoSpeciality"));
    }

    void supplementFrontAndBack()
    {
        QCOMPARE(print(9, {"--rows", "1-3", "--out", pdf("front")}).code, 0);
        auto pages = PdfText::read(pdf("front"));
        QCOMPARE(pages.size(), 3);
        QCOMPARE(qRound(pages[0].size.width() / ptPerMm), 420);
        checkInZone(pages, 0, "Константинопольская-Преображенская", zone(9, "mmoSurname"));
        checkInZone(pages, 0, "Александра", zone(9, "mmoFirstName"));
        // The third graduate has a patronymic of two words, and checkInZone() needs them next to
        // each other and both inside the field.
        checkInZone(pages, 2, "Гусейн оглы", zone(9, "mmoPatronymic"));
        checkInZone(pages, 0, "11 марта 1990 года", zone(9, "mmoBirthDate"));
        checkInZone(pages, 0, "Курсовая работа 3 по бухгалтерскому учету, зачтено", zone(9, "mmoCourseWorks"));
        checkInZone(pages, 0, "Преддипломная практика, отлично", zone(9, "mmoPractices"));
        checkInZone(pages, 0, "калькулирование", zone(9, "mmoFinalWork"));
        checkInZone(pages, 0, "отлично", zone(9, "mmoFinalWorkMark"));
        checkInZone(pages, 0, "260 недель", zone(9, "mmoProgrammeVolume"));

        // The course works go to the reverse side.
        const CliRun front = print(9, {"--rows", "2", "--set", "KursOborot=1", "--dump"});
        // The same setting acts on both sides of the sheet: the front replaces the course works
        // with a reference, and document 14, printed next with KursOborot=1, carries the list
        // itself.
        QCOMPARE(front.code, 0);
        QVERIFY(front.out.contains(QStringLiteral("Приведены на обороте")));
        QVERIFY(!front.out.contains(QStringLiteral("Курсовая работа 1")));

        QCOMPARE(print(14, {"--rows", "2", "--set", "KursOborot=1", "--out", pdf("back-kurs")}).code, 0);
        pages = PdfText::read(pdf("back-kurs"));
        QCOMPARE(pages.size(), 1);
        // Column 1 is the right-hand half of the reverse side; the same memo at column 0 would be
        // looked for on the left.
        checkInZone(pages, 0, "Курсовые работы", zone(14, "mmoCourseWorksCaption", 1));
        checkInZone(pages, 0, "Курсовая работа 2 по бухгалтерскому учету", zone(14, "mmoCourseWorksName", 1));

        // Fifty-five disciplines fill the left page and go on on the right one; nothing is left out.
        const CliRun back = print(14, {"--rows", "2", "--dump", "--out", pdf("back")});
        QCOMPARE(back.code, 0);
        // This run has no --set, so the course works are missing again, which also shows that the
        // value given in the run before was not stored.
        QVERIFY(!back.out.contains(QStringLiteral("Курсовая работа")));
        pages = PdfText::read(pdf("back"));
        QCOMPARE(pages.size(), 1);
        checkInZone(pages, 0, "Иностранный язык в сфере", zone(14, "mmoDisciplinesName", 0));
        checkInZone(pages, 0, "Дисциплина номер 55", zone(14, "mmoDisciplinesName", 1));
        checkInZone(pages, 0, "Деловой этикет", zone(14, "mmoOptionalDisciplinesName", 1));
        // The quotation mark after the number closes the text in the dump. Without it the search
        // for 5 would also be satisfied by 50 or 55, and a lost discipline could go unnoticed.
        for (int i = 2; i <= 55; ++i)
            QVERIFY2(back.out.contains(QStringLiteral("Дисциплина номер %1\"").arg(i)), qPrintable(QString::number(i)));

        QCOMPARE(print(13, {"--rows", "1", "--set", "PractOborot=1", "--out", pdf("back-vpo")}).code, 0);
        pages = PdfText::read(pdf("back-vpo"));
        checkInZone(pages, 0, "Преддипломная практика", zone(13, "mmoPracticsName", 1));
        checkInZone(pages, 0, "1.5 недели", zone(13, "mmoPracticsVolume", 1));
        checkInZone(pages, 0, "73 час.", zone(13, "mmoDisciplinesVolume", 0));
    }

    void checkDraft()
    {
        const CliRun r = print(19, {"--rows", "3", "--dump", "--out", pdf("draft")});
        QCOMPARE(r.code, 0);
        QVERIFY2(quiet(r), qPrintable(r.err));
        // These texts are looked for in the dump, which does not depend on where they fall on the
        // pages; only the name is also checked for its place in the PDF.
        for (const char *text : {"Мамедов Али Гусейн оглы", "Мамедову Али Гусейн оглы", "55. Дисциплина номер 55",
                                 "Деловой этикет", "Преддипломная практика", "Защита выпускной квалификационной",
                                 "Курсовая работа 3", "Часть образовательной программы", "Всего: 9 з.е., 3.5 недели",
                                 "4 недели", "две"})
            QVERIFY2(r.out.contains(QString::fromUtf8(text)), text);
        const auto pages = PdfText::read(pdf("draft"));
        QVERIFY(pages.size() >= 2);
        QCOMPARE(qRound(pages[0].size.width() / ptPerMm), 210);
        checkInZone(pages, 0, "Мамедов", zone(19, "mmoFullName"));
    }

    void registerBook()
    {
        // The register covers the whole journal, so it runs without --rows or --all, while
        // usageErrors() shows that document 9 is refused without them.
        const CliRun r = print(20, {"--dump", "--out", pdf("register")});
        QCOMPARE(r.code, 0);
        QVERIFY2(quiet(r), qPrintable(r.err));
        const auto pages = PdfText::read(pdf("register"));
        QCOMPARE(pages.size(), 1);
        QCOMPARE(qRound(pages[0].size.width() / ptPerMm), 297);
        // Lines are numbered from the journal's first line number, in list order.
        QStringList numbers;
        // The zone spans the full height of the page, so it also takes in the column's heading.
        // toInt() gives 0 for anything that is not a number, which leaves just the line numbers,
        // and they are compared in the order in which the page gives them.
        for (const PdfText::Word &w : pages[0].words)
            if (zone(20, "mmoNumber").adjusted(-1, 0, 1, 0).contains(w.box) && w.text.toInt() > 0)
                numbers << w.text;
        QCOMPARE(numbers, (QStringList{"41", "42", "43"}));
        checkInZone(pages, 0, "Константинопольская-Преображенская", zone(20, "mmoFullName"));
        checkInZone(pages, 0, "РН-403", zone(20, "mmoRegNumber"));
        checkInZone(pages, 0, "Экономист", zone(20, "mmoQualification"));
        checkInZone(pages, 0, "30 июня 2012", zone(20, "mmoIssueDate"));
    }

    void graduateList()
    {
        const CliRun r = print(21, {"--out", pdf("list")});
        QCOMPARE(r.code, 0);
        const auto pages = PdfText::read(pdf("list"));
        // Like the register, the list puts all three graduates on one sheet instead of giving each
        // a page.
        QCOMPARE(pages.size(), 1);
        checkInZone(pages, 0, "Иванов Иван Иванович", zone(21, "mmoFullName"));
        checkInZone(pages, 0, "12.03.1990", zone(21, "mmoBirthDate"));
        checkInZone(pages, 0, "2012", zone(21, "mmoInstitution"));
    }
};

QTEST_MAIN(TestPrintCommand)
#include "test_print_command.moc"
