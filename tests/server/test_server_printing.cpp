// Printing and the check before printing read a server journal as they read a file: the
// same diploma, the same findings.
#include "TestServer.h"
#include "cli/CliRun.h"
#include "cli/PlantCards.h"
#include "printing/PrintJournal.h"

#include "core/InstallFolder.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestServerPrinting : public QObject {
    Q_OBJECT
    QTemporaryDir m_install, m_store;
    QString m_file, m_server;

private slots:
    void initTestCase()
    {
        InstallFolder::setPath(m_install.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store.path());
        QVERIFY(QFile::copy(GRADIX_BIN_DIR "/sql.ini", m_install.filePath("sql.ini")));
        QVERIFY(QFile::copy(GRADIX_BIN_DIR "/template.db3", m_install.filePath("template.db3")));
        QVERIFY(CliRun::of({"documents"}).code == 0);
    }
    void init() { GRADIX_NEED_TEST_SERVER(); }
    void cleanupTestCase() { InstallFolder::setPath({}); }

    // A college diploma group of three graduates.
    void aDiplomaGroupOnTheServer()
    {
        m_file = m_install.filePath("группа.db3");
        QVERIFY(PrintJournal::create(m_file, 3, 12));
        {
            SQLite::Database db(m_file.toStdString(), SQLite::OPEN_READWRITE);
            TGradixZQuery(db).exec("update properties set listtype=3, pract_units=1");
        }
        QMap<int, QVariantMap> cards;
        for (int id = 1; id <= 3; ++id)
            cards.insert(id, {{"AllProgrammEdit", "5940"}, {"SpecKodEdit", "38.02.01"}, {"Pract_1_3", "72"}});
        plantCards(m_file, cards);
        m_server = TestServer::journalUri(TestServer::freshJournal("print"));
        const CliRun r = CliRun::of({"copy", m_file, m_server});
        QVERIFY2(r.code == 0, qPrintable(r.err));
    }

    void printsTheSameDiploma_data()
    {
        QTest::addColumn<QString>("document");
        QTest::newRow("diploma") << "22";
        QTest::newRow("its supplement") << "23";
        QTest::newRow("register book") << "20";
    }
    void printsTheSameDiploma()
    {
        QFETCH(QString, document);
        QVERIFY(!m_server.isEmpty());
        const QString pdf = m_install.filePath("server-" + document + ".pdf");
        const CliRun fromServer = CliRun::of({"print", m_server, "--document", document, "--all", "--out", pdf, "--dump"});
        const CliRun fromFile = CliRun::of({"print", m_file, "--document", document, "--all", "--out",
                                            m_install.filePath("file-" + document + ".pdf"), "--dump"});
        QCOMPARE(fromServer.code, fromFile.code);
        QVERIFY2(!fromServer.out.isEmpty(), qPrintable(fromServer.err));
        QCOMPARE(fromServer.out, fromFile.out);
        QVERIFY(QFileInfo(pdf).size() > 1000);
    }

    void checksTheSame()
    {
        QVERIFY(!m_server.isEmpty());
        const CliRun fromServer = CliRun::of({"check", m_server, "--document", "22", "--all"});
        const CliRun fromFile = CliRun::of({"check", m_file, "--document", "22", "--all"});
        QCOMPARE(fromServer.code, fromFile.code);
        QCOMPARE(fromServer.out, fromFile.out);
        QCOMPARE(fromServer.err, fromFile.err);
        QVERIFY2(fromServer.out.contains("строка 1: ") && fromServer.err.contains("Проверено выпускников: 3"),
                 qPrintable(fromServer.out + fromServer.err));
    }
};

QTEST_MAIN(TestServerPrinting)
#include "test_server_printing.moc"
