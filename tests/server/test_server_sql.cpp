#include "server/PgSql.h"
#include "server/ServerUri.h"

#include <QtTest>

// How a server journal is named and how the program's statements reach the server:
// no server needed.
class TestServerSql : public QObject {
    Q_OBJECT
private slots:
    void uris_data();
    void uris();
    void shownWithoutPassword_data();
    void shownWithoutPassword();
    void translation_data();
    void translation();
};

void TestServerSql::uris_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("conninfo"); // empty: refused
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("journal");
    QTest::addColumn<QString>("error");    // part of the refusal

    QTest::newRow("host, port, user") << "postgresql://ivanova@office:5433/gradix?journal=g1"
                                      << "postgresql://ivanova@office:5433/gradix" << "gradix" << "g1" << "";
    QTest::newRow("socket folder") << "postgresql:///gradix?host=/tmp/x&journal=g1"
                                   << "postgresql:///gradix?host=/tmp/x" << "gradix" << "g1" << "";
    QTest::newRow("journal first, other parameters kept")
        << "postgres://office/gradix?journal=g1&sslmode=require&connect_timeout=5"
        << "postgres://office/gradix?sslmode=require&connect_timeout=5" << "gradix" << "g1" << "";
    QTest::newRow("cyrillic, percent-encoded")
        << "postgresql://office/gradix?journal=%D0%98%D0%A1-41" << "postgresql://office/gradix" << "gradix"
        << "ИС-41" << "";
    QTest::newRow("cyrillic as typed") << "postgresql://office/gradix?journal=ИС-41" << "postgresql://office/gradix"
                                       << "gradix" << "ИС-41" << "";
    QTest::newRow("database only") << "postgresql://office/gradix" << "postgresql://office/gradix" << "gradix" << ""
                                   << "";
    QTest::newRow("dbname parameter") << "postgresql://office?dbname=gradix&journal=g"
                                      << "postgresql://office?dbname=gradix" << "gradix" << "g" << "";
    QTest::newRow("no database") << "postgresql://office?journal=g1" << "" << "" << "" << "не названа база данных";
    QTest::newRow("empty journal") << "postgresql://office/gradix?journal=" << "" << "" << "" << "не задано имя журнала";
    QTest::newRow("journal twice") << "postgresql://office/gradix?journal=a&journal=b" << "" << "" << ""
                                   << "назван дважды";
    QTest::newRow("SQL in the name") << "postgresql://office/gradix?journal=a%22;drop%20schema%20x" << "" << ""
                                     << "" << "можно использовать только";
    QTest::newRow("server's own schema") << "postgresql://office/gradix?journal=pg_catalog" << "" << "" << ""
                                         << "занято самим сервером";
    QTest::newRow("public") << "postgresql://office/gradix?journal=Public" << "" << "" << "" << "занято";
    QTest::newRow("too long") << "postgresql://office/gradix?journal=" + QString(32, QChar(u'ж')) << "" << "" << ""
                              << "длиннее 63";
    QTest::newRow("a file") << "/home/office/g1.db3" << "" << "" << "" << "не является адресом";
}

void TestServerSql::uris()
{
    QFETCH(QString, text);
    QFETCH(QString, conninfo);
    QFETCH(QString, database);
    QFETCH(QString, journal);
    QFETCH(QString, error);
    const ServerUri uri = ServerUri::parse(text);
    if (conninfo.isEmpty()) {
        QVERIFY(!uri.isValid());
        QVERIFY2(uri.error.contains(error), qPrintable(uri.error));
        return;
    }
    QVERIFY2(uri.isValid(), qPrintable(uri.error));
    QCOMPARE(QString::fromUtf8(uri.conninfo), conninfo);
    QCOMPARE(uri.database, database);
    QCOMPARE(uri.journal, journal);
}

void TestServerSql::shownWithoutPassword_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("user and password") << "postgresql://ivanova:secret@office/gradix?journal=g"
                                       << "postgresql://ivanova@office/gradix?journal=g";
    QTest::newRow("password parameter") << "postgresql://office/gradix?password=secret&journal=g"
                                        << "postgresql://office/gradix?journal=g";
    QTest::newRow("none") << "postgresql:///gradix?host=/tmp/x&journal=g" << "postgresql:///gradix?host=/tmp/x&journal=g";
    QTest::newRow("port, no password") << "postgresql://ivanova@office:5433/gradix"
                                       << "postgresql://ivanova@office:5433/gradix";
}

void TestServerSql::shownWithoutPassword()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(ServerUri::shown(text), shown);
}

void TestServerSql::translation_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QStringList>("parameters");

    QTest::newRow("question marks in order") << "select * from students where id=? and FIO=?"
                                             << "select * from students where id=$1 and FIO=$2" << QStringList{"", ""};
    QTest::newRow("names, one number a name") << "update t set a=:v, b=:w where c=:v"
                                              << "update t set a=$1, b=$2 where c=$1" << QStringList{":v", ":w"};
    QTest::newRow("marks inside text stay") << "select '?', 'it''s :x' from t where a=?"
                                            << "select '?', 'it''s :x' from t where a=$1" << QStringList{""};
    QTest::newRow("casts are no names") << "select a::text from t where b=:b" << "select a::text from t where b=$1"
                                        << QStringList{":b"};
    QTest::newRow("quoted identifiers folded") << "UPDATE students SET \"FIO\"=?,\"dat_FIO\"=? WHERE id=?"
                                               << "UPDATE students SET \"fio\"=$1,\"dat_fio\"=$2 WHERE id=$3"
                                               << QStringList{"", "", ""};
    QTest::newRow("bracketed identifiers") << "select [FIO] from [students]" << "select \"fio\" from \"students\""
                                           << QStringList{};
    QTest::newRow("comment kept") << "select 1 -- why?\nfrom t where a=?" << "select 1 -- why?\nfrom t where a=$1"
                                  << QStringList{""};
    QTest::newRow("numbered") << "select ?2, ?1" << "select $2, $1" << QStringList{"", ""};
    QTest::newRow("upsert of the register's row")
        << "INSERT OR REPLACE INTO frdo (student_id, snils) VALUES (?, ?)"
        << "INSERT INTO frdo (student_id, snils) VALUES ($1, $2) ON CONFLICT (student_id) DO UPDATE SET "
           "snils=EXCLUDED.snils"
        << QStringList{"", ""};
    QTest::newRow("upsert of a default")
        << "INSERT OR REPLACE INTO frdo_defaults (name, value) VALUES ('doc_kind', ?);"
        << "INSERT INTO frdo_defaults (name, value) VALUES ('doc_kind', $1) ON CONFLICT (name) DO UPDATE SET "
           "value=EXCLUDED.value"
        << QStringList{""};
    QTest::newRow("insert or ignore") << "insert or ignore into t (a) values (?)"
                                      << "INSERT INTO t (a) values ($1) ON CONFLICT DO NOTHING" << QStringList{""};
}

void TestServerSql::translation()
{
    QFETCH(QString, sql);
    QFETCH(QString, server);
    QFETCH(QStringList, parameters);
    const PgSql::Translated t = PgSql::translate(sql);
    QCOMPARE(t.sql, server);
    QCOMPARE(t.parameters, parameters);
}

QTEST_GUILESS_MAIN(TestServerSql)
#include "test_server_sql.moc"
