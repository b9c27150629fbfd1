// Where the installation files are found and where each user's data goes, in a portable
// folder and in a packaged install under any prefix.
#include "core/InstallFolder.h"
#include "core/MainSettings.h"
#include "core/ProgramIdentity.h"
#include "core/UserDataFolder.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Each test lays out empty files in a temporary tree, lets InstallFolder::locate() judge the tree
// from the executable's folder, and makes the result current with setLocation(). The location, the
// environment and the user settings are shared by the whole process, so init() and cleanup() reset
// them between tests.
class TestInstallFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void locate_data();
    void locate();
    void portableKeepsEverythingBesideTheExecutable();
    void packagedUsesEachUsersOwnFolder();
    void packagedWithUserDataPath();

private:
    void touch(const QString &relative);
    // Cleaned because the results are compared as text, where a doubled slash or a dot segment
    // would count as a difference.
    QString path(const QString &relative) const { return QDir::cleanPath(tree_->filePath(relative)); }
    // Switches to the user whose per-user data folder lies under `home`.
    void becomeUser(const QString &home);

    std::unique_ptr<QTemporaryDir> tree_;
    // Holds the QSettings files for the whole run, unlike tree_, because the settings path is set
    // once in initTestCase().
    QTemporaryDir store_;
};

void TestInstallFolder::initTestCase()
{
    // The names gradix and gradix-cli run under, so AppDataLocation is theirs.
    ProgramIdentity::apply(QStringLiteral("0.0.1"));
    // Must come before the first QSettings object, as setPath() does not affect existing ones. It
    // keeps the tests away from the real settings of whoever runs them.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store_.path());
}

void TestInstallFolder::init()
{
    tree_ = std::make_unique<QTemporaryDir>();
    // store_ outlives each test, so the data path written by packagedWithUserDataPath() would
    // otherwise reach the next one.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, UserDataFolder::organization,
              UserDataFolder::application).clear();
}

void TestInstallFolder::cleanup()
{
    InstallFolder::setPath({});
    qunsetenv("XDG_DATA_HOME");
}

void TestInstallFolder::touch(const QString &relative)
{
    const QString file = path(relative);
    // mkpath() also succeeds when the folder is already there, so several files may share one. A
    // failed QVERIFY here leaves just this helper, not the test that called it.
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

void TestInstallFolder::becomeUser(const QString &home)
{
    // On Linux QStandardPaths reads this variable at each call, so the change of user works at
    // once, without a restart. The folder itself need not exist.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home));
}

void TestInstallFolder::locate_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("installFiles");
    QTest::addColumn<QString>("programs");
    QTest::addColumn<bool>("packaged");
    // Columns two and three are folders relative to the tree, where the files and the helper
    // programs are expected.
    QTest::newRow("build or portable folder") << QStringList{"bin/sql.ini"} << "bin" << "bin" << false;
    QTest::newRow("packaged") << QStringList{"share/gradix/sql.ini", "lib/gradix/gradix-xls-reader"}
                              << "share/gradix" << "lib/gradix" << true;
    // Without lib/gradix the helpers are looked for in bin, while the data files still come from
    // share/gradix.
    QTest::newRow("packaged, helpers beside the executable")
        << QStringList{"share/gradix/sql.ini"} << "share/gradix" << "bin" << true;
    QTest::newRow("files beside the executable win")
        << QStringList{"bin/sql.ini", "share/gradix/sql.ini"} << "bin" << "bin" << false;
    // sql.ini is the mark of an install: another file in share/gradix does not count, and the
    // search falls back to bin.
    QTest::newRow("empty share folder is not an install")
        << QStringList{"share/gradix/csv.ini"} << "bin" << "bin" << false;
    QTest::newRow("nothing anywhere") << QStringList{} << "bin" << "bin" << false;
}

void TestInstallFolder::locate()
{
    QFETCH(QStringList, files);
    QFETCH(QString, installFiles);
    QFETCH(QString, programs);
    QFETCH(bool, packaged);
    // Made for each row, including those that put no file in it.
    QVERIFY(QDir().mkpath(path("bin")));
    for (const QString &f : files)
        touch(f);
    const InstallFolder::Location found = InstallFolder::locate(path("bin"));
    QCOMPARE(found.files, path(installFiles));
    QCOMPARE(found.programs, path(programs));
    QCOMPARE(found.packaged, packaged);

    InstallFolder::setLocation(found);
    QCOMPARE(InstallFolder::resolve("sql.ini"), path(installFiles + "/sql.ini"));
    // An absolute path is passed through without the install folder in front.
    QCOMPARE(InstallFolder::resolve("/elsewhere/sql.ini"), "/elsewhere/sql.ini");
    // Just a path is built: most rows never create the helper, and the answer is still expected.
    QCOMPARE(InstallFolder::helperProgram("gradix-xls-reader"), path(programs + "/gradix-xls-reader"));
}

void TestInstallFolder::portableKeepsEverythingBesideTheExecutable()
{
    touch("bin/sql.ini");
    InstallFolder::setLocation(InstallFolder::locate(path("bin")));
    becomeUser(path("home"));
    // Folder names end with a separator, so a file name can be appended directly, as with
    // gradix.ini below.
    const QString own = QDir::toNativeSeparators(path("bin")) + UserDataFolder::separator();
    QCOMPARE(UserDataFolder::ownFolder(), own);
    QCOMPARE(UserDataFolder::read(), own);
    QCOMPARE(MainSettings::filePath(), own + "gradix.ini");
    // prepare() returns its error messages, so an empty list means success.
    QVERIFY(UserDataFolder::prepare().isEmpty());
    QVERIFY(!QFileInfo::exists(path("home"))); // nothing goes to the per-user folder
}

void TestInstallFolder::packagedUsesEachUsersOwnFolder()
{
    touch("usr/share/gradix/sql.ini");
    // usr/bin is only a name here and is never created; usr/share/gradix is found beside it.
    InstallFolder::setLocation(InstallFolder::locate(path("usr/bin")));
    QVERIFY(InstallFolder::isPackaged());
    const QChar sep = UserDataFolder::separator();

    // Each user's settings and data lie in their own per-user folder, made at first start.
    for (const QString user : {"anna", "boris"}) {
        becomeUser(path(user));
        // The per-user folder is the data home followed by the organization and application names.
        const QString own = QDir::toNativeSeparators(path(user + "/Tarvenik/gradix")) + sep;
        QCOMPARE(UserDataFolder::perUserFolder(), own);
        QCOMPARE(UserDataFolder::ownFolder(), own);
        QCOMPARE(UserDataFolder::read(), own);
        QCOMPARE(UserDataFolder::layoutPath(UserDataFolder::read(), "X"), own + "Blanks" + sep + "X.fr3");
        // Asking for the paths above must not create anything; that is left to prepare().
        QVERIFY(!QFileInfo::exists(own));
        QCOMPARE(UserDataFolder::prepare(), QStringList());
        QVERIFY(QFileInfo(own + "Templates").isDir());
        QVERIFY(QDir(own + "Templates").isEmpty());

        TSettings settings;
        MainSettings::load(settings);
        // Nothing is saved yet for this user, so this is the default, built from the user's own
        // folder.
        QCOMPARE(settings.GetValue("templatepath"), own + "Templates");
        settings.SetValue("MainFormLeft", user == "anna" ? "10" : "20");
        QVERIFY(MainSettings::save(settings));
        QVERIFY(QFileInfo(own + "gradix.ini").isFile());
    }
    // Read again after the second user saved 20: a shared file would now give 20 instead of 10.
    becomeUser(path("anna"));
    TSettings back;
    MainSettings::load(back);
    QCOMPARE(back.GetValue("MainFormLeft"), "10");
    // The installation tree got nothing.
    QCOMPARE(QDir(path("usr/share/gradix")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"sql.ini"});
    QVERIFY(!QFileInfo::exists(path("usr/bin")));

    // A folder that cannot be made is told, not passed over.
    touch("carla");
    // The user's data home is a plain file here, so no folder can be made below it.
    becomeUser(path("carla"));
    const QStringList errors = UserDataFolder::prepare();
    // One message is enough, although Templates inside that folder cannot be made either.
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().startsWith("Не удалось создать папку"), qPrintable(errors.first()));
}

void TestInstallFolder::packagedWithUserDataPath()
{
    touch("usr/share/gradix/sql.ini");
    InstallFolder::setLocation(InstallFolder::locate(path("usr/bin")));
    becomeUser(path("anna"));
    {
        QSettings own(QSettings::NativeFormat, QSettings::UserScope, UserDataFolder::organization,
                      UserDataFolder::application);
        // The block ends the life of this QSettings object, which writes the value out before the
        // folder is asked for.
        own.setValue(UserDataFolder::valueName, "/shared/data/");
    }
    const QString own = QDir::toNativeSeparators(path("anna/Tarvenik/gradix")) + UserDataFolder::separator();
    QCOMPARE(UserDataFolder::read(), "/shared/data/");
    // The main settings stay the user's own; the named folder is the user's to provide.
    QCOMPARE(MainSettings::filePath(), own + "gradix.ini");
    // The named folder is neither made nor reported as an error. Just the user's own folder is
    // created, since gradix.ini goes there, and it gets no Templates.
    QCOMPARE(UserDataFolder::prepare(), QStringList());
    QVERIFY(QFileInfo(own).isDir());
    QVERIFY(!QFileInfo::exists(own + "Templates"));
}

QTEST_GUILESS_MAIN(TestInstallFolder)
#include "test_install_folder.moc"
