#include "TestServer.h"

#include "server/ClientName.h"
#include "server/ServerLogin.h"

#include <QTemporaryDir>
#include <QtTest>

// Logging in to the server: the password from libpq's password file, else asked, never kept.
class TestServerLogin : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        GRADIX_NEED_TEST_SERVER();
        qunsetenv("PGPASSWORD");
        // No password file of the user running the tests.
        qputenv("PGPASSFILE", "/nonexistent-gradix-pgpass");
        ServerLogin::forgetPasswords();
    }

    void aPasswordIsAskedOnlyWhenNeeded();
    void thePasswordFileAnswersWithoutAsking();
    void aWrongPasswordIsAskedAgainThenRefused();
    void cancellingSaysSo();
};

namespace {
QByteArray secretUri()
{
    return qgetenv("GRADIX_TEST_PG_SECRET");
}

struct Asker {
    QStringList questions;
    QList<std::optional<QString>> answers;
    ServerLogin::AskPassword function()
    {
        return [this](const QString &question) {
            questions << question;
            return answers.isEmpty() ? std::optional<QString>() : answers.takeFirst();
        };
    }
};

QString currentUser(PGconn *connection)
{
    const PgResult result(PQexec(connection, "select session_user, current_setting('application_name')"));
    return QString::fromUtf8(PQgetvalue(result.get(), 0, 0)) + ' ' + QString::fromUtf8(PQgetvalue(result.get(), 0, 1));
}
} // namespace

void TestServerLogin::aPasswordIsAskedOnlyWhenNeeded()
{
    Asker asker;
    QString error;
    PgConnection trusted = ServerLogin::connect(TestServer::uri(TestServer::Role::Reader), asker.function(), &error);
    QVERIFY2(trusted, qPrintable(error));
    QVERIFY(asker.questions.isEmpty());
    QCOMPARE(currentUser(trusted.get()),
             "gradix_reader " + QString::fromLatin1(ClientName::thisProgram().applicationName()));

    asker.answers << QString("test-secret");
    PgConnection secret = ServerLogin::connect(secretUri(), asker.function(), &error);
    QVERIFY2(secret, qPrintable(error));
    QCOMPARE(asker.questions, QStringList{"Пароль пользователя «gradix_secret» сервера этого компьютера:"});
    QVERIFY(currentUser(secret.get()).startsWith("gradix_secret "));

    // The program's further connections there need not ask again; other addresses do.
    PgConnection again = ServerLogin::connect(secretUri(), asker.function(), &error);
    QVERIFY2(again, qPrintable(error));
    QCOMPARE(asker.questions.size(), 1);
    ServerLogin::setPasswordAsker(asker.function());
    PgConnection elsewhere = ServerLogin::connect(secretUri() + "&connect_timeout=5", &error);
    QVERIFY(!elsewhere);
    QCOMPARE(asker.questions.size(), 2);
    ServerLogin::setPasswordAsker({});
    ServerLogin::forgetPasswords();
    QVERIFY(!ServerLogin::connect(secretUri(), &error));
}

void TestServerLogin::thePasswordFileAnswersWithoutAsking()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("pgpass");
    QFile pass(file);
    QVERIFY(pass.open(QIODevice::WriteOnly));
    pass.write("*:*:gradix:gradix_secret:test-secret\n");
    pass.close();
    pass.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    qputenv("PGPASSFILE", file.toLocal8Bit());
    Asker asker;
    QString error;
    PgConnection connection = ServerLogin::connect(secretUri(), asker.function(), &error);
    QVERIFY2(connection, qPrintable(error));
    QVERIFY(asker.questions.isEmpty());
}

void TestServerLogin::aWrongPasswordIsAskedAgainThenRefused()
{
    Asker asker;
    asker.answers << QString("wrong") << QString("") << QString("test-secret");
    QString error;
    PgConnection third = ServerLogin::connect(secretUri(), asker.function(), &error);
    QVERIFY2(third, qPrintable(error));
    QCOMPARE(asker.questions.size(), 3);

    ServerLogin::forgetPasswords();
    asker.questions.clear();
    asker.answers = {QString("a"), QString("b"), QString("c"), QString("test-secret")};
    PgConnection none = ServerLogin::connect(secretUri(), asker.function(), &error);
    QVERIFY(!none);
    QCOMPARE(asker.questions.size(), 3);
    QVERIFY2(error.startsWith("Нет подключения к серверу: "), qPrintable(error));
    QVERIFY2(error.contains("gradix_secret"), qPrintable(error));
}

void TestServerLogin::cancellingSaysSo()
{
    Asker asker;
    QString error;
    QVERIFY(!ServerLogin::connect(secretUri(), asker.function(), &error));
    QCOMPARE(error, QStringLiteral("Подключение к серверу отменено."));
    QVERIFY(!ServerLogin::connect(secretUri(), {}, &error));
    QVERIFY2(error.contains("no password supplied"), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestServerLogin)
#include "test_server_login.moc"
