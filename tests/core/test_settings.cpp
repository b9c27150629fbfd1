/*
 * Checks the settings list, the INI reading and writing under it, the folders that names resolve
 * against, and the Windows-1251 codec. Before a slot runs, init() makes a fresh temporary folder
 * and sets it as the installation folder, so a file made by writeFile() is also what a bare name
 * such as "sql.ini" finds. Fixtures go to disk through the codec, and results are compared as raw
 * bytes or as lists of lines. The installation path and the QSettings paths are set through static
 * calls and outlive a slot, so a test that depends on them sets them itself.
 */
#include "core/IniFile.h"
#include "core/InstallFolder.h"
#include "core/MainSettings.h"
#include "core/TSettings.h"
#include "core/UserDataFolder.h"
#include "core/ScriptedPrompter.h"
#include "core/Windows1251.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QStringEncoder>
#include <QtTest>

class TestSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();

    void escapeRoundTrip_data();
    void escapeRoundTrip();
    void decodeToleratesStrayHash_data();
    void decodeToleratesStrayHash();

    void listOperations();
    void namesIgnoreCaseCyrillicIncluded();

    void loadSectionProfileRules();
    void saveSectionKeepsOtherKeysAndReplacesInPlace();
    void saveThenLoadMemoThroughFile();
    void sectionsOfBytesAlreadyRead();
    void relativeNamesLieInInstallFolder();

    void userDataFolderFromStoredValue_data();
    void userDataFolderFromStoredValue();
    void userDataFolderIsTheUsersOwnValueOnly();
    void missingCodePageIsToldAndStops();
    void codePageCallsStandAlone();
    void mainSettingsStartUpAndClose();

private:
    QString writeFile(const QString &name, const QString &text);
    QByteArray readFile(const QString &name);
    // Empty until init() runs. Replacing the object deletes the previous folder together with its
    // files.
    std::unique_ptr<QTemporaryDir> dir_;
};

// The file is opened without text mode, so the "\r\n" of a fixture reaches the disk unchanged, and
// an older file of that name is overwritten.
QString TestSettings::writeFile(const QString &name, const QString &text)
{
    const QString path = dir_->filePath(name);
    QFile f(path);
    // qFatal aborts the program. QVERIFY would not compile here, because it expands to a plain
    // return and this function returns a path.
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write fixture");
    f.write(Windows1251::encode(text));
    return path;
}

// Gives undecoded bytes, so callers compare with encoded text. A file that cannot be opened reads
// as empty, which still fails a comparison with non-empty bytes.
QByteArray TestSettings::readFile(const QString &name)
{
    QFile f(dir_->filePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Qt Test calls this before each test function and before each data row, so no row sees files left
// by another.
void TestSettings::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    InstallFolder::setPath(dir_->path());
}

// An escape is "#" and three decimal digits: carriage return is 13 and becomes #013, line feed is
// 10 and becomes #010. The hash itself has code 35, hence #035.
void TestSettings::escapeRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("memo lines") << "a\r\nb" << "a#013#010b";
    QTest::newRow("hash") << "№ 5 # 7" << "№ 5 #035 7";
    QTest::newRow("tab and cyrillic") << "Иванов\tИван" << "Иванов#009Иван";
    QTest::newRow("equals and quotes kept") << "a=\"b\"" << "a=\"b\"";
    // The hash becomes #035 and the digits 035 follow as plain text. Decoding must take exactly
    // three digits after a hash to get the original back.
    QTest::newRow("escape-like text") << "#035" << "#035035";
}

// Both directions are compared with literal text, so an error made alike in encoding and decoding
// cannot cancel itself out.
void TestSettings::escapeRoundTrip()
{
    QFETCH(QString, value);
    QFETCH(QString, encoded);
    QCOMPARE(TSettings::EncodeValue(value), encoded);
    QCOMPARE(TSettings::DecodeValue(encoded), value);
}

// A hash that does not start a valid escape is ordinary text and must survive, as in files typed
// by hand.
void TestSettings::decodeToleratesStrayHash_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decoded");
    QTest::newRow("hash at end") << "a#" << "a#";
    QTest::newRow("two digits at end") << "a#01" << "a#01";
    QTest::newRow("letter among digits") << "#0a1x" << "#0a1x";
    QTest::newRow("code above 255") << "#999" << "#999";
    // The number is a Windows-1251 byte and not a Unicode code: 200 is 0xC8, which is И there but
    // È in Unicode.
    QTest::newRow("code-page letter") << "#200" << "И";
    // A hash that came out of an escape must not be read as the start of the next one.
    QTest::newRow("consecutive") << "#035#035" << "##";
}

void TestSettings::decodeToleratesStrayHash()
{
    QFETCH(QString, text);
    QFETCH(QString, decoded);
    QCOMPARE(TSettings::DecodeValue(text), decoded);
}

void TestSettings::listOperations()
{
    TSettings s;
    s.SetValue("a", "1");
    s.SetValue("b", "x=y");
    // AddLine takes a line without a name and a second line for a name already present; SetValue
    // would have replaced the first "a".
    s.AddLine("no name here");
    s.AddLine("a=second");
    QCOMPARE(s.count(), 4);
    QCOMPARE(s.GetValue("b"), "x=y");          // a value may hold "="
    QCOMPARE(s.GetValue("a"), "1");            // first of two lines
    QCOMPARE(s.name(2), QString());
    QCOMPARE(s.GetValue("missing"), QString());

    s.SetValue("c", "3");                      // new key: appended at the end
    QCOMPARE(s.line(4), "c=3");
    s.SetValue("a", "");                       // empty value removes the first line only
    QCOMPARE(s.GetValue("a"), "second");
    s.SetValue("A", "changed");                // replaced where it stands, name kept
    // Removing "a=1" moved the later lines up by one, so "a=second" went from index 3 to index 2.
    QCOMPARE(s.line(2), "a=changed");
    s.Clear();
    QVERIFY(s.isEmpty());
}

void TestSettings::namesIgnoreCaseCyrillicIncluded()
{
    TSettings s;
    s.SetValue("AutoDisc", "1");
    s.SetValue("Фамилия", "Иванов");
    QCOMPARE(s.GetValue("AUTODISC"), "1");
    QCOMPARE(s.GetValue("фАМИЛИЯ"), "Иванов");
    // The whole name has to match, a beginning of it is not enough.
    QVERIFY(!s.contains("Фамили"));
    s.SetValue("ФАМИЛИЯ", "Петров");
    QCOMPARE(s.count(), 2);
    // SetValue changes the value but leaves the spelling of the name already in the list.
    QCOMPARE(s.line(1), "Фамилия=Петров");

    // The name ends at the first "=" of a line.
    s.AddLine("без знака");
    s.AddLine("Ключ=а=б");
    s.AddLine("=пусто");
    QCOMPARE(s.GetValue("ключ"), "а=б");
    QVERIFY(!s.contains("Ключ=а"));
    QVERIFY(!s.contains("без знака"));
    QVERIFY(!s.contains("Клю"));
    // A line starting with "=" has an empty name and can be found by it. The earlier line without
    // "=" must not be taken for such a line.
    QCOMPARE(s.GetValue(""), "пусто");
}

// The expected list fixes the rules of reading: spaces around names and values go, escapes are
// decoded, and the first of two equal names wins. Empty values, comments and nameless lines are
// left out. A second [main] is ignored, although the first is spelt [MAIN].
void TestSettings::loadSectionProfileRules()
{
    const QString path = writeFile("t.ini",
        "[other]\r\nkey=wrong\r\n"
        "[MAIN]\r\n"
        "  Ключ  =  значение с пробелами  \r\n"
        "empty=\r\n"
        "dup=first\r\n"
        "DUP=second\r\n"
        "; comment=not a key\r\n"
        "memo=a#013#010b\r\n"
        "=no name\r\n"
        "[main]\r\nlater=ignored\r\n");
    TSettings s;
    // Loading replaces the list, so this line must not show up in the result.
    s.SetValue("stale", "gone");
    s.LoadSection(path, "main");
    QCOMPARE(s.lines(), QStringList({"Ключ=значение с пробелами", "dup=first", "memo=a\r\nb"}));
    QCOMPARE(s.GetValue("ключ"), "значение с пробелами");
    QCOMPARE(s.GetValue("empty"), QString());

    // A missing file is no error: it empties the list instead of leaving the three lines read
    // before.
    s.LoadSection(dir_->filePath("missing.ini"), "main");
    QVERIFY(s.isEmpty());
    s.LoadSection(path, "absent");
    QVERIFY(s.isEmpty());
}

// Saving merges into the section. A key found there is replaced in its place and takes the list's
// spelling, so AutoDisc=0 becomes autodisc=1. A new key goes after the last one but before the
// blank line that parts the sections, and a line without "=" is not written.
void TestSettings::saveSectionKeepsOtherKeysAndReplacesInPlace()
{
    const QString path = writeFile("t.ini",
        "[main]\r\nkeep=old\r\nAutoDisc=0\r\nдата=1\r\n\r\n[next]\r\nx=1\r\n");
    TSettings s;
    s.SetValue("autodisc", "1");
    s.SetValue("Дата", "2");
    s.SetValue("new", "n#");
    s.AddLine("not a key");
    QVERIFY(s.SaveSection(path, "Main"));
    QCOMPARE(readFile("t.ini"), Windows1251::encode(
        u"[main]\r\nkeep=old\r\nautodisc=1\r\nДата=2\r\nnew=n#035\r\n\r\n[next]\r\nx=1\r\n"));

    // Section and file are created when missing.
    QVERIFY(s.SaveSection(dir_->filePath("fresh.ini"), "main"));
    QCOMPARE(readFile("fresh.ini"),
             Windows1251::encode(u"[main]\r\nautodisc=1\r\nДата=2\r\nnew=n#035\r\n"));

    // A folder that does not exist cannot be written: reported by the result.
    QVERIFY(!s.SaveSection(dir_->filePath("no/such/folder/x.ini"), "main"));
}

// A line break inside a value would cut it into two lines of the file; as #013#010 it stays on
// one.
void TestSettings::saveThenLoadMemoThroughFile()
{
    TSettings s;
    s.SetValue("memo", "строка 1\r\nстрока 2 # конец");
    s.SetValue("sign", "№ 5 # 7");
    QVERIFY(s.SaveSection(dir_->filePath("m.ini"), "student"));
    QVERIFY(readFile("m.ini").contains(Windows1251::encode(u"sign=№ 5 #035 7")));
    TSettings back;
    back.LoadSection(dir_->filePath("m.ini"), "student");
    // Comparing the lists as wholes covers names and order as well as values.
    QCOMPARE(back, s);
}

// The one reader serves bytes a caller read itself (a template) as it serves a file.
void TestSettings::sectionsOfBytesAlreadyRead()
{
    // The bytes mix "\r", "\n" and "\r\n", and each of them ends one line. A header may be
    // indented, its name is trimmed, and text after the bracket is ignored.
    const QByteArray bytes = Windows1251::encode(u"x=before\r[Один]\nключ=1\r\n  [ два ] хвост\r\nk=2\n[три\r\n");
    QCOMPARE(IniFile::lines(bytes), QStringList({"x=before", "[Один]", "ключ=1", "  [ два ] хвост", "k=2", "[три"}));
    QCOMPARE(IniFile::sectionName("  [ два ] хвост"), QString("два"));
    // Null, and not merely empty, marks a line that is no header: here the closing bracket is
    // missing, below the bracket stands inside a value.
    QVERIFY(IniFile::sectionName("[три").isNull());
    QVERIFY(IniFile::sectionName("x=[1]").isNull());
    QVERIFY(IniFile::hasSection(bytes, "один") && IniFile::hasSection(bytes, "ДВА"));
    QVERIFY(!IniFile::hasSection(bytes, "три"));
    TSettings s;
    s.ReadSection(bytes, "два");
    // "[три" does not end the section, being no header, and is dropped from the list for want of
    // "=".
    QCOMPARE(s.lines(), QStringList({"k=2"}));
    // Decoding and encoding again gives back the same bytes, so both ways of reading see one
    // input.
    const QString path = writeFile("b.ini", Windows1251::decode(bytes));
    TSettings fromFile;
    fromFile.LoadSection(path, "два");
    QCOMPARE(fromFile, s);

    // Replacing a section keeps every other line as it stands and drops its repeats.
    writeFile("r.ini", "top=1\r\n[a]\r\nx=1\r\n[B]\r\nold=1\r\n[c]\r\n; note\r\ny=2\r\n[b]\r\nold=2\r\n");
    // Both [B] and [b] match and go, and the new section comes out last. Values are written as
    // given: "#035" is not escaped again, so escaping is up to the caller.
    QVERIFY(IniFile::replaceSection(dir_->filePath("r.ini"), "b", {{"new", "1"}, {"Ключ", "#035"}}));
    QCOMPARE(readFile("r.ini"), Windows1251::encode(u"top=1\r\n[a]\r\nx=1\r\n[c]\r\n; note\r\ny=2\r\n[b]\r\nnew=1\r\nКлюч=#035\r\n"));
    QString why;
    QVERIFY(!IniFile::replaceSection(dir_->filePath("no/such/r.ini"), "b", {}, &why));
    QVERIFY(!why.isEmpty());
}

void TestSettings::relativeNamesLieInInstallFolder()
{
    writeFile("sql.ini", "[main]\r\nFIOEdit=TFIO\r\n");
    TSettings s;
    s.LoadSection("sql.ini", "main");
    QCOMPARE(s.GetValue("fioedit"), "TFIO");
}

void TestSettings::userDataFolderFromStoredValue_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("folder");
    // The separator depends on the platform, so the expected folders are built with it.
    const QString sep = UserDataFolder::separator();
    const QString install = QDir::toNativeSeparators("/opt/gradix") + sep;
    // A stored string comes back untouched, even without a closing separator. Callers append to it
    // directly, so "/data/x" works as a prefix.
    QTest::newRow("stored path") << QVariant(QString("D:\\Data\\")) << "D:\\Data\\";
    QTest::newRow("used as prefix") << QVariant(QString("/data/x")) << "/data/x";
    QTest::newRow("missing") << QVariant() << install;
    QTest::newRow("empty") << QVariant(QString()) << install;
    // A number could be converted to the text "42", so the type of the value has to be checked,
    // not just its text.
    QTest::newRow("not a string") << QVariant(42) << install;
}

void TestSettings::userDataFolderFromStoredValue()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, folder);
    QCOMPARE(UserDataFolder::fromStoredValue(stored, "/opt/gradix"), folder);
}

void TestSettings::missingCodePageIsToldAndStops()
{
    ScriptedPrompter prompter;
    QVERIFY(Windows1251::checkAvailable(prompter));
    QVERIFY(prompter.messages().isEmpty());
    // The second argument names another code page, which makes the failure reachable on a machine
    // that has Windows-1251.
    QVERIFY(!Windows1251::checkAvailable(prompter, "no-such-code-page"));
    QCOMPARE(prompter.messages(), QStringList{Windows1251::missingText()});
    QVERIFY(Windows1251::missingText().contains("Windows-1251"));
}

void TestSettings::userDataFolderIsTheUsersOwnValueOnly()
{
    QTemporaryDir user, system;
    // Paths must be set before the QSettings objects are made, as existing ones are not affected.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, user.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, system.path());
    const QString installBase = QDir::toNativeSeparators(dir_->path()) + UserDataFolder::separator();
    {
        // QSettings by default falls back from the user's application values to the organization's
        // and then to the system's. Both fallbacks are filled here, and read() must ignore them.
        // The block ends the objects' lives, which writes their values out.
        QSettings machine(QSettings::NativeFormat, QSettings::SystemScope, "Tarvenik", "GradixFGOSVPO");
        machine.setValue("UserDataPath", "/machine/");
        QSettings maker(QSettings::NativeFormat, QSettings::UserScope, "Tarvenik");
        maker.setValue("UserDataPath", "/maker/");
    }
    QCOMPARE(UserDataFolder::read(), installBase);
    {
        QSettings own(QSettings::NativeFormat, QSettings::UserScope, "Tarvenik", "GradixFGOSVPO");
        own.setValue("UserDataPath", "/own/");
    }
    QCOMPARE(UserDataFolder::read(), "/own/");
}

void TestSettings::mainSettingsStartUpAndClose()
{
    // The per-user store is redirected into the test's folder.
    QTemporaryDir store;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
    const QString sep = UserDataFolder::separator();
    writeFile("gradix.ini",
              "[main]\r\ntemplatepath=C:\\elsewhere\r\nAutoDisc=1\r\nOldKey=kept\r\n");

    TSettings s;
    MainSettings::load(s); // no stored value: the installation folder
    const QString installBase = QDir::toNativeSeparators(dir_->path()) + sep;
    // The path in the file gives way to one worked out from the data folder.
    QCOMPARE(s.GetValue("templatepath"), installBase + "Templates");
    // A flag is found whatever the case of its name, and one that is not in the list reads as
    // false.
    QVERIFY(MainSettings::flag(s, "AUTODISC"));
    QVERIFY(!MainSettings::flag(s, "AutoKurs"));

    {
        QSettings native(QSettings::NativeFormat, QSettings::UserScope, "Tarvenik", "GradixFGOSVPO");
        native.setValue("UserDataPath", "/data/");
    }
    MainSettings::load(s);
    // "/data/" and "Templates" are joined with nothing between them, so the stored value has to
    // bring its own separator.
    QCOMPARE(s.GetValue("templatepath"), "/data/Templates");
    QCOMPARE(UserDataFolder::factoryLayoutPath(UserDataFolder::read(), "X"),
             "/data/Blanks" + sep + "Defaults" + sep + "X.fr3");
    QCOMPARE(UserDataFolder::templateFilePath(s.GetValue("templatepath"), "Экономика"),
             "/data/Templates" + sep + "Экономика.dtmpl");

    // This takes the line out of the list. Since saving merges, the file still has AutoDisc=1
    // afterwards.
    s.SetValue("AutoDisc", "");
    s.SetValue("MainFormLeft", "10");
    QVERIFY(MainSettings::save(s));
    TSettings back;
    back.LoadSection("gradix.ini", "main");
    QCOMPARE(back.GetValue("templatepath"), "/data/Templates");
    QCOMPARE(back.GetValue("AutoDisc"), "1"); // a key the list no longer holds stays in the file
    QCOMPARE(back.GetValue("OldKey"), "kept");
    QCOMPARE(back.GetValue("MainFormLeft"), "10");
}

void TestSettings::codePageCallsStandAlone()
{
    // The converter is opened once and reused: no call may carry anything into the next,
    // an unfinished surrogate pair or a character the code page lacks included.
    const QString alone = QString("Ёж") + QChar(0xD83D);
    // The text before ends in the first half of a surrogate pair and this one begins with the
    // second half. A converter that kept its state would join them into one character.
    const QString next = QChar(0xDE00) + QString("ёж");
    const QByteArray first = Windows1251::encode(alone);
    // A converter made on the spot has no past, so its output is the measure for the reused one.
    QCOMPARE(Windows1251::encode(next), QStringEncoder("windows-1251")(next));
    QCOMPARE(first, QStringEncoder("windows-1251")(alone));
    // In the code page Я is 0xDF, ™ is 0x99 and € is 0x88.
    QCOMPARE(Windows1251::encode(QString("Я™€")), QByteArray("\xDF\x99\x88"));
    QCOMPARE(Windows1251::decode("\xC0\xFF"), QString("Ая"));
    QCOMPARE(Windows1251::decode("\xC0"), QString("А"));
    // Plain ASCII takes a shorter way and must come out the same, control bytes included.
    const QByteArray ascii("id=42;\t01.02.2004\x01\x7F", 18);
    QCOMPARE(Windows1251::decode(ascii), QStringDecoder("windows-1251")(ascii));
    QCOMPARE(Windows1251::encode(QString::fromLatin1(ascii)), ascii);
    QCOMPARE(Windows1251::encode(QString("")), QByteArray());
    // One byte above 127 at the end is enough to rule out the ASCII way for the whole text; 0xB9
    // is №.
    QCOMPARE(Windows1251::decode("12 \xB9"), QString("12 №"));
}

// No window system is needed. The moc file is included below because the Q_OBJECT class is defined
// in a source file.
QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
