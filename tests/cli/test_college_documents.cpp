// The college's documents as the filling rules want them, driven as a script would: a
// diploma journal made by `gradix-cli new`, the 2023 supplement's lists read back from
// its PDF, the check before printing on what spoils these blanks, and no "1900" on
// paper for a card without dates.
#include "CliRun.h"
#include "PlantCards.h"
#include "printing/PrintJournal.h"

#include "cards/CardStore.h"
#include "core/InstallFolder.h"
#include "journal/FrdoStore.h"
#include "journal/TGradixZQuery.h"
#include "printing/DocumentKinds.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <SQLiteCpp/Database.h>

namespace {

// Returns the text of all pages, or an empty string if pdftotext cannot be started, runs longer
// than 60 seconds or fails. Callers must check for the empty string first: a search for unwanted
// text would pass on it.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads one value from the first row of properties. The column name goes into the statement as it
// stands, and a numeric column comes back as its text, so listtype 3 is compared as "3". The
// database is opened read-only, SQLiteCpp's default.
QString propertyOf(const QString &journal, const char *column)
{
    SQLite::Database db(journal.toStdString());
    const std::string text = db.execAndGet(std::string("select ") + column + " from properties").getString();
    // The journal holds Windows-1251 text.
    QStringDecoder decode("windows-1251");
    // The bytes go to the decoder untouched; read as UTF-8, the Cyrillic text would be lost.
    return decode(QByteArray::fromStdString(text));
}

} // namespace

// Each test builds its own journal by a file name of its own in the shared install folder, so the
// order of the tests does not matter. Cards are changed directly in the database, while making,
// checking and printing go through the command line. The helpers report failure by an empty path
// or a status, and the test slots do the asserting.
class TestCollegeDocuments : public QObject {
    Q_OBJECT

    QTemporaryDir m_install, m_store;
    QString m_out;      // GRADIX_PRINT_PROOFS keeps the PDFs for looking at

    // A diploma group of three graduates: volumes in hours, the speciality with its code,
    // the card's own examination a demonstration exam.
    QString collegeJournal(const QString &name, int disciplines = 12)
    {
        const QString path = m_install.filePath(name);
        // An empty path tells the caller that the journal was not made.
        if (!PrintJournal::create(path, 3, disciplines, "401"))
            return {};
        {
            SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
            // Kind 3 is a diploma journal and practice unit 1 is hours. The block ends the
            // connection before plantCards opens its own.
            TGradixZQuery(db).exec("update properties set listtype=3, pract_units=1");
        }
        QMap<int, QVariantMap> cards;
        // The cards differ only in the registration number, 400 + id, so card 2 gets «РН-402». The
        // numbers must differ, because the check reports one that stands in two cards.
        for (int id = 1; id <= 3; ++id)
            cards.insert(id, {{"AllProgrammEdit", "5940"}, {"SpecKodEdit", "38.02.01"}, {"SrokGosEdit", "216"},
                              {"SpecialnostEdit", "Экономика и бухгалтерский учет (по отраслям)"},
                              {"SrokEdit", "2 года 10 месяцев"},
                              {"GakMemo", "Демонстрационный экзамен по компетенции «Бухгалтерский учет»"},
                              {"GAKBallEdit", "3"}, {"Pract_1_3", "72"}, {"Pract_2_3", "108"},
                              {"DiplomRegNumEdit", QString("РН-%1").arg(400 + id)}});
        plantCards(path, cards, true);
        return path;
    }

    // Prints the document for all graduates and returns the PDF's path, or an empty string if the
    // command failed. The command's own message then goes to the test log, since the caller sees
    // only the empty string.
    QString printed(const QString &journal, int document, const QString &name)
    {
        const QString pdf = QDir(m_out).filePath(name + ".pdf");
        const CliRun r = CliRun::of({"print", journal, "--document", QString::number(document), "--all", "--out", pdf});
        if (r.code != 0)
            qWarning() << r.err;
        return r.code == 0 ? pdf : QString();
    }

    // Checks all graduates and returns the findings, one per element. The status is written on
    // each call, so `code` must point to a variable. It is handed back separately because tests
    // judge success by the status and use the lines to explain a failure.
    QStringList findings(const QString &journal, int document, int *code)
    {
        const CliRun r = CliRun::of({"check", journal, "--document", QString::number(document), "--all"});
        *code = r.code;
        // Without SkipEmptyParts the newline after the last finding would add an empty element,
        // and a clean check would give a list of one.
        return r.out.split('\n', Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        InstallFolder::setPath(m_install.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store.path());
        QVERIFY(QFile::copy(GRADIX_BIN_DIR "/sql.ini", m_install.filePath("sql.ini")));
        QVERIFY(QFile::copy(GRADIX_BIN_DIR "/template.db3", m_install.filePath("template.db3")));
        // Without the variable the PDFs go to the temporary folder and are deleted with it. A
        // folder named by the variable may not exist yet, hence mkpath.
        m_out = qEnvironmentVariable("GRADIX_PRINT_PROOFS", m_install.path());
        QDir().mkpath(m_out);
    }
    void cleanupTestCase() { InstallFolder::setPath({}); }

    void newJournalOfEitherKind_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("kind");
        // Leaving --kind out must give the same result as --kind 2.
        QTest::newRow("certificates by default") << QStringList() << "2";
        QTest::newRow("certificates") << QStringList{"--kind", "2"} << "2";
        QTest::newRow("diplomas") << QStringList{"--kind", "3"} << "3";
    }
    void newJournalOfEitherKind()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, kind);
        const QString path = m_install.filePath("new-" + kind + ".db3");
        // The first two data rows both use new-2.db3, and `new` refuses a file that exists, so the
        // second would fail without this.
        QFile::remove(path);
        const CliRun r = CliRun::of(QStringList{"new", path} + options +
                                    QStringList{"--set", "uz_name=ГБПОУ «Колледж»\\nимени А. С. Пушкина", "--set",
                                                "uz_place=г. Тверь", "--set", "end_year=2025", "--set",
                                                "fio_predgak=Смирнов С. С."});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains("Вид журнала: " + kind), qPrintable(r.out));
        QCOMPARE(propertyOf(path, "listtype"), kind);
        // The option was given a backslash and the letter n, two characters. The command turns
        // them into a line break, stored as a carriage return and a line feed.
        QCOMPARE(propertyOf(path, "uz_name"), QString("ГБПОУ «Колледж»\r\nимени А. С. Пушкина"));
        QCOMPARE(propertyOf(path, "uz_place"), QString("г. Тверь"));
        QCOMPARE(propertyOf(path, "end_year"), QString("2025"));
        // The option's key is fio_predgak, while the column is predgak_fio.
        QCOMPARE(propertyOf(path, "predgak_fio"), QString("Смирнов С. С."));
        // The program opens it as a journal of that kind.
        const CliRun opened = CliRun::of({"upgrade", path});
        QCOMPARE(opened.code, 0);
        QVERIFY(opened.out.contains("Вид журнала: " + kind));
    }

    // Columns: the arguments after the journal, the expected status, and a piece of the message
    // that tells this refusal from the others.
    void newJournalRefusesWhatItCannotMake_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        QTest::newRow("kind 5") << QStringList{"--kind", "5"} << 2 << "Вид журнала: 2";
        QTest::newRow("kind in words") << QStringList{"--kind", "дипломы"} << 2 << "Вид журнала: 2";
        // listtype is a real column, but --set does not take it; the kind is chosen with --kind.
        // The message must name a key that is accepted, such as uz_name.
        QTest::newRow("unknown property") << QStringList{"--set", "listtype=3"} << 2 << "uz_name";
        QTest::newRow("no value") << QStringList{"--set", "uz_name"} << 2 << "КЛЮЧ=ЗНАЧЕНИЕ";
        // Windows-1251 has no «ë», so the journal could not hold this name.
        QTest::newRow("outside the code page") << QStringList{"--set", "uz_name=Zoë"} << 2 << "Windows-1251";
        QTest::newRow("practice unit of days") << QStringList{"--set", "pract_units=2"} << 2 << "1 - часы";
        // The one row here that expects status 1 instead of 2.
        QTest::newRow("year not a number") << QStringList{"--set", "end_year=две тысячи"} << 1 << "целым числом";
        QTest::newRow("no journal") << QStringList{"--kind"} << 2 << "Использование";
    }
    void newJournalRefusesWhatItCannotMake()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, says);
        const QString path = m_install.filePath("refused.db3");
        // The last data row is known by its arguments: it runs `new --kind` with neither a journal
        // nor a value. The other rows get the path.
        const QStringList journal = args == QStringList{"--kind"} ? QStringList() : QStringList{path};
        const CliRun r = CliRun::of(QStringList{"new"} + journal + args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        // A refused call must leave no file behind. The data rows share this path, so a leftover
        // would also make the next row fail for another reason.
        QVERIFY(!QFile::exists(path));
    }

    // The second call asks for the other kind, so an overwritten journal would show in listtype.
    // Both the default kind 2 and the place given by the first call must survive, and the refusal
    // has status 1.
    void newJournalNeverOverwrites()
    {
        const QString path = m_install.filePath("kept.db3");
        QVERIFY(CliRun::of({"new", path, "--set", "uz_place=г. Тверь"}).code == 0);
        const CliRun again = CliRun::of({"new", path, "--kind", "3"});
        QCOMPARE(again.code, 1);
        QVERIFY2(again.err.contains("уже есть"), qPrintable(again.err));
        QCOMPARE(propertyOf(path, "listtype"), QString("2"));
        QCOMPARE(propertyOf(path, "uz_place"), QString("г. Тверь"));
    }

    // The lists of the reverse side as the filling rules list them, read back from the PDF.
    void supplementListsAsTheRulesWant()
    {
        // Enough disciplines that the practices run on into the page's second column.
        const QString journal = collegeJournal("supplement.db3", 44);
        QMap<int, QVariantMap> practices;
        for (int id = 1; id <= 3; ++id) {
            QVariantMap p{{"PractCount", "8"}};
            // Eight practices of 36 hours make 8 * 36 = 288, the total looked for on the page. The
            // first two replace the 72 and 108 hours written by collegeJournal, which would
            // otherwise change the sum.
            for (int i = 1; i <= 8; ++i) {
                p.insert(QString("Pract_%1_1").arg(i), QString("Производственная практика %1").arg(i));
                p.insert(QString("Pract_%1_2").arg(i), "1");
                p.insert(QString("Pract_%1_3").arg(i), "36");
                p.insert(QString("Pract_%1_4").arg(i), "5");
            }
            practices.insert(id, p);
        }
        plantCards(journal, practices, true);
        int code = 0;
        const QStringList found = findings(journal, 23, &code);
        // The status is tested, not an empty list. It also shows that 44 disciplines and 8
        // practices still fit the blank by the check's own measure, before the PDF is read.
        QVERIFY2(code == 0, qPrintable(found.join('\n')));

        const QString pdf = printed(journal, 23, "college-supplement-2023");
        QVERIFY(!pdf.isEmpty());
        const QString text = pdfText(pdf);
        QVERIFY(!text.isEmpty());
        // pdftotext ends a page with a form feed, so the empty part after the last one is dropped.
        const QStringList pages = text.split(QChar('\f'), Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 6);      // both sides of three graduates
        for (int g = 0; g < 3; ++g) {
            // Pages go front, back, front, back: graduate g = 1 has the front at index 2 and the
            // back at index 3.
            const QString back = pages[2 * g + 1];
            // «Практика» with its total once, «в том числе:» under it and under the attestation.
            QCOMPARE(back.count(QRegularExpression("(^|\\n)Практика(\\n|$)")), 1);
            QVERIFY2(back.contains("288 часов"), qPrintable(back));
            // Only whole lines count, so the same words inside a longer line do not change the
            // number.
            QCOMPARE(back.count(QRegularExpression("(^|\\n)в том числе:(\\n|$)")), 2);
            QVERIFY(back.contains("Государственная итоговая аттестация"));
            QVERIFY(back.contains("216 час."));
            QVERIFY(back.contains("Выпускная квалификационная работа"));
            QVERIFY(back.contains("Демонстрационный экзамен по компетенции «Бухгалтерский учет»"));
            QVERIFY(back.contains("Государственный экзамен по специальности"));
            QVERIFY(back.contains("Производственная практика 8"));
            QVERIFY(back.contains("36 часов"));
            QVERIFY(back.contains("ВСЕГО"));
            QVERIFY(back.contains("5940 час."));
            // The lists are in hours: no weeks anywhere.
            QVERIFY2(!back.contains("недел"), qPrintable(back));
            // The speciality with its code on the front.
            QVERIFY(pages[2 * g].contains("38.02.01 Экономика и бухгалтерский учет (по отраслям)"));
        }
        // Both sides are searched. A date left at 01.01.1900 would show up here.
        QVERIFY(!text.contains("1900"));
    }

    // Each fault is an error of the check: status 1 and the finding's words.
    void checkFindsWhatSpoilsTheBlank_data()
    {
        // `card` is planted into card 2, and `property` is the assignment of an SQL update of
        // properties. Either may be empty, so a data row changes only what its fault needs. `says`
        // is looked for in the findings.
        QTest::addColumn<int>("document");
        QTest::addColumn<int>("disciplines");
        QTest::addColumn<QVariantMap>("card");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("says");
        QTest::newRow("166 disciplines") << 23 << 166 << QVariantMap() << QString()
                                         << "Список приложения не помещается на бланк: не уместились";
        // The total of 5940 hours drops to 147, below the 4320 classroom hours that the finding
        // names.
        QTest::newRow("classroom hours above the total") << 23 << 12 << QVariantMap{{"AllProgrammEdit", "147"}}
                                                         << QString() << "Аудиторных часов 4320 больше";
        QTest::newRow("no settlement on the title") << 22 << 12 << QVariantMap() << "uz_place=''"
                                                    << "Не указан населённый пункт";
        // Undoes the unit set by collegeJournal: 0 stands for weeks.
        QTest::newRow("practices in weeks") << 23 << 12 << QVariantMap() << "pract_units=0"
                                            << "Продолжительность практик указана в неделях";
        // plantCards stores a single space here, so the check has to treat a blank as not given.
        QTest::newRow("no study length") << 23 << 12 << QVariantMap{{"SrokEdit", ""}} << QString()
                                         << "Срок обучения: ошибка";
        // A code of zeros counts as no code.
        QTest::newRow("no speciality code") << 22 << 12 << QVariantMap{{"SpecKodEdit", "0000000"}} << QString()
                                            << "Код специальности не указан";
        QTest::newRow("no birth date") << 23 << 12 << QVariantMap{{"BirthDayEdit", "01.01.1900"}} << QString()
                                       << "Дата рождения: ошибка";
        // The card is marked as a duplicate, but no FrdoOrig value is planted.
        QTest::newRow("duplicate without its original") << 22 << 12
                                                        << QVariantMap{{"DublicatCB", "1"}, {"VidDateEdit", "15.02.2013"}}
                                                        << QString() << "Дубликат без сведений об оригинале";
        // Both dates are 30.06.2012. An equal date is already an error: the duplicate must be
        // issued strictly later than its original.
        QTest::newRow("duplicate before its original")
            << 22 << 12
            << QVariantMap{{"DublicatCB", "1"}, {"VidDateEdit", "30.06.2012"}, {"FrdoOrigDocEdit", "Диплом"},
                           {"FrdoOrigSeriesEdit", "107724"}, {"FrdoOrigNumberEdit", "0001510"},
                           {"FrdoOrigRegNumEdit", "РН-11"}, {"FrdoOrigDateEdit", "30.06.2012"}}
            << QString() << "не позже даты выдачи оригинала 30.06.2012";
    }
    void checkFindsWhatSpoilsTheBlank()
    {
        QFETCH(int, document);
        QFETCH(int, disciplines);
        QFETCH(QVariantMap, card);
        QFETCH(QString, property);
        QFETCH(QString, says);
        const QString journal = collegeJournal("faults.db3", disciplines);
        // The FrdoOrig values are read from the card's register tab, so that is saved too.
        plantCards(journal, {{2, card}}, true);
        if (!property.isEmpty()) {
            SQLite::Database db(journal.toStdString(), SQLite::OPEN_READWRITE);
            // The block closes the connection, and with it the change is in the file before the
            // check reads it.
            db.exec(("update properties set " + property).toStdString());
        }
        int code = 0;
        const QStringList found = findings(journal, document, &code);
        QCOMPARE(code, 1);
        // One finding with these words is enough. Other findings may stand beside it, since one
        // fault can cause several.
        QVERIFY2(found.filter(says).size() >= 1, qPrintable(found.join('\n')));
        // Named with the graduate: the planted one, or every one of 166 disciplines.
        for (const QString &line : found.filter(says))
            QVERIFY2(line.contains(QRegularExpression("^строка \\d: \\S+ ")), qPrintable(line));
    }

    // A duplicate issued months after the order, carrying its original's data, is lawful.
    void lawfulDuplicatePasses()
    {
        // The order is of 26.06.2012 and the issue of 15.02.2013, 234 days later. That passes only
        // because the card is marked as a duplicate and its original is dated earlier, 30.06.2012.
        const QString journal = collegeJournal("duplicate.db3");
        plantCards(journal, {{2, {{"DublicatCB", "1"}, {"PrikazDateEdit", "26.06.2012"}, {"VidDateEdit", "15.02.2013"},
                             {"DiplomRegNumEdit", "РН-402"}, {"FrdoDuplicateBox", "утрата"},
                             {"FrdoOrigDocEdit", "Диплом о среднем профессиональном образовании"},
                             {"FrdoOrigSeriesEdit", "107724"}, {"FrdoOrigNumberEdit", "0001511"},
                             {"FrdoOrigRegNumEdit", "РН-12"}, {"FrdoOrigDateEdit", "30.06.2012"}}}}, true);
        // Both the title and the supplement must accept the card.
        for (int document : {22, 23}) {
            int code = 0;
            const QStringList found = findings(journal, document, &code);
            QVERIFY2(code == 0, qPrintable(found.join('\n')));
        }
        // The same card as an original is held to the 10 days.
        plantCards(journal, {{2, {{"DublicatCB", "0"}}}}, true);
        // Only the mark was changed: plantCards loads the stored card first, so the late issue
        // date is still there and now breaks the limit of 10 days.
        int code = 0;
        const QStringList found = findings(journal, 22, &code);
        QCOMPARE(code, 1);
        QVERIFY2(!found.filter("позже чем через 10 дней").isEmpty(), qPrintable(found.join('\n')));
    }

    // A card that holds no date: nothing prints "1900", and each check names the dates.
    void noDateIsPrintedAsNothing()
    {
        const QString journal = collegeJournal("no-dates.db3");
        QMap<int, QVariantMap> empty;
        // All three cards lose their dates, because printing takes every graduate and one date
        // left in place would hide nothing but prove less.
        for (int id = 1; id <= 3; ++id)
            empty.insert(id, {{"BirthDayEdit", "01.01.1900"}, {"VidDateEdit", "01.01.1900"},
                              {"ReshDateEdit", "01.01.1900"}, {"PrikazDateEdit", "01.01.1900"},
                              {"DYearEdit", "1900"}, {"UzInYear", "1900"}, {"UzEndYear", "1900"}});
        plantCards(journal, empty, true);
        // Every document the program ships a layout for.
        for (int number : DocumentKinds::factoryKinds()) {
            const QString line = DocumentKinds::DocumentName(number);
            const QString pdf = printed(journal, number, QString("no-dates-%1").arg(number));
            // Printing must succeed although the check below has findings on the same cards:
            // missing dates do not stop it.
            QVERIFY2(!pdf.isEmpty(), qPrintable(line));
            const QString text = pdfText(pdf);
            // An empty text would pass the search for "1900" without proving anything, so it is
            // ruled out first.
            QVERIFY2(!text.isEmpty(), qPrintable(line));
            QVERIFY2(!text.contains("1900"), qPrintable(line + "\n" + text));
        }
        for (int document : {20, 21, 22, 23}) {
            int code = 0;
            const QStringList found = findings(journal, document, &code);
            QVERIFY2(!found.filter("Дата выдачи").isEmpty(), qPrintable(QString::number(document)));
            // The birth date is required of documents 21 and 23 only: 22 is skipped by this
            // condition and 20 is let through by the one inside. The issue date is required of all
            // four.
            if (document != 22)
                QVERIFY2(!found.filter("Дата рождения").isEmpty() || document == 20, qPrintable(found.join('\n')));
        }
    }
};

QTEST_MAIN(TestCollegeDocuments)
#include "test_college_documents.moc"
