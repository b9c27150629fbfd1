// gradix-cli check over a journal of graduates: the findings one per line and the exit
// status a batch script relies on.
#include "CliRun.h"
#include "printing/PrintJournal.h"

#include "cards/CardStore.h"
#include "core/InstallFolder.h"
#include "journal/TGradixZQuery.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <SQLiteCpp/Database.h>

// The slots share one journal, and errorsGiveStatusOne leaves its faults in it. Qt Test runs slots
// in the order they are declared, so soundCardsPassWithStatusZero has to stay above it. A new test
// that needs sound cards belongs above it as well.
class TestCheckCommand : public QObject {
    Q_OBJECT

    QTemporaryDir m_install, m_store;
    QString m_journal;

    // `extra` carries the row selection. Tests of a missing or misplaced option call CliRun::of
    // themselves, since this helper supplies the journal and the document number.
    CliRun check(int number, const QStringList &extra)
    {
        return CliRun::of(QStringList{"check", m_journal, "--document", QString::number(number)} + extra);
    }

private slots:
    void initTestCase()
    {
        InstallFolder::setPath(m_install.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store.path());
        // The install folder now points to an empty temporary directory, so sql.ini is copied
        // there before the journal is made.
        QVERIFY(QFile::copy(GRADIX_BIN_DIR "/sql.ini", m_install.filePath("sql.ini")));
        m_journal = m_install.filePath("group.db3");
        QVERIFY(PrintJournal::create(m_journal, 3, 12));
    }
    // The folder is set through a static call, so it must not go on naming a directory that is
    // deleted with this object.
    void cleanupTestCase() { InstallFolder::setPath({}); }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no rows") << QStringList{"--document", "5"};
        QTest::newRow("rows and all") << QStringList{"--document", "5", "--rows", "1", "--all"};
        QTest::newRow("bad rows") << QStringList{"--document", "5", "--rows", "3-1"};
        QTest::newRow("no document") << QStringList{"--rows", "1"};
        QTest::newRow("a document nothing prints") << QStringList{"--document", "17", "--all"};
        QTest::newRow("unknown option") << QStringList{"--document", "5", "--all", "--fix"};
        // usageErrors already passes m_journal, which makes other.db3 the second one.
        QTest::newRow("second journal") << QStringList{"--document", "5", "--all", "other.db3"};
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        const CliRun r = CliRun::of(QStringList{"check", m_journal} + args);
        QCOMPARE(r.code, 2);
        QVERIFY(!r.err.isEmpty());
        QVERIFY(r.out.isEmpty());
    }

    // Status 2 also covers a check that could not run, so a script can tell it from status 1,
    // errors found in the cards. Document 3 needs a layout the temporary install folder does not
    // hold.
    void cannotCheck()
    {
        const CliRun missingLayout = check(3, {"--all"});
        QCOMPARE(missingLayout.code, 2);
        QVERIFY2(missingLayout.err.contains(QStringLiteral("Диплом НПО нового образца.fr3")), qPrintable(missingLayout.err));
        const CliRun missingJournal = CliRun::of({"check", m_install.filePath("none.db3"), "--document", "5", "--all"});
        QCOMPARE(missingJournal.code, 2);
    }

    void soundCardsPassWithStatusZero()
    {
        const CliRun r = check(5, {"--rows", "2"});
        QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
        QCOMPARE(r.code, 0);
        // The summary goes to the error stream, which leaves standard output empty when there are
        // no findings.
        QVERIFY2(r.err.contains(QStringLiteral("Проверено выпускников: 1, ошибок: 0")), qPrintable(r.err));
    }

    void errorsGiveStatusOne()
    {
        // The third graduate's registration number is given to the second one as well.
        {
            // The inner block closes this connection before the command opens the same journal.
            SQLite::Database db(m_journal.toStdString(), SQLite::OPEN_READWRITE);
            TGradixZQuery q(db);
            CardStore store(q);
            const QStringList ids = store.cardIds();
            TSettings second = store.LoadCard(ids.at(1));
            second.SetValue("DiplomRegNumEdit", store.LoadCard(ids.at(2)).GetValue("DiplomRegNumEdit"));
            second.SetValue("VidDateEdit", "01.01.1900");
            store.SaveCard(ids.at(1), second);
        }
        // Only row 2 is checked, yet its number must be compared with row 3, outside the
        // selection.
        const CliRun r = check(5, {"--rows", "2"});
        QCOMPARE(r.code, 1);
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        // Comparing the whole list fixes the order of the findings and rules out extra ones.
        QCOMPARE(lines,
                 (QStringList{"строка 2: Иванов Иван Иванович: Дата выдачи: ошибка: Дата не указана (стоит «01.01.1900»), "
                              "а документ её печатает.",
                              "строка 2: Иванов Иван Иванович: Рег. номер: ошибка: Регистрационный номер «РН-403» "
                              "стоит и в карточке «Мамедов Али Гусейн оглы» (строка 3)."}));
    }
};

QTEST_MAIN(TestCheckCommand)
#include "test_check_command.moc"
