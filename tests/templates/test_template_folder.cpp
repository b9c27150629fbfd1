/*
 * Checks how TemplateFolder keeps TSettings lists as files: which bytes a save writes, what a read
 * gives back, and what happens with foreign, damaged, missing or badly named files. The tests work
 * in temporary folders of their own, so they share no files and do not depend on their order. Some
 * save and then read; others write raw bytes first, so that reading is also tried on content that
 * save did not produce. The error string carries the reason of a failure and is empty after
 * success.
 */
#include "core/MainSettings.h"
#include "core/TSettings.h"
#include "core/Windows1251.h"
#include "templates/TemplateFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestTemplateFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveAndReadBack();
    void savingReplacesTheSectionOnly();
    void officeFileReadAndSavedBack();
    void damagedOrMissingFiles();
    void namesOfTheFolder();
    void refusedNames_data();
    void refusedNames();
    void journalTemplate();

private:
    // A failed QVERIFY returns from this helper only: the test is marked as failed, but its body
    // runs on. The file is flushed and closed when f goes out of scope, so callers can read it
    // right after the call.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

void TestTemplateFolder::saveAndReadBack()
{
    QTemporaryDir dir;
    TemplateFolder folder(dir.filePath("Templates")); // created on first save
    TSettings card;
    card.SetValue("m2", "2. неудовлетворительно");
    card.SetValue("UzPMemo", "Колледж\r\nэкономики");
    card.SetValue("SpecialnostEdit", "№ 5 # 7");
    card.SetValue("DiscCount", "1");
    card.SetValue("Disc_1_2", "2,5");
    QString error;
    QVERIFY2(folder.save("Экономика", card, &error), qPrintable(error));

    // The lambda is called on the spot, so its file is closed again before the folder reads the
    // template below.
    const QByteArray bytes = [&] {
        QFile f(folder.filePath("Экономика"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // A value has to fit on one line, so CR and LF are stored as three-digit decimal codes,
    // #013#010. The # itself is then stored as #035, or a typed # could be taken for the start of
    // a code.
    QVERIFY(bytes.contains(Windows1251::encode(u"UzPMemo=Колледж#013#010экономики")));
    QVERIFY(bytes.contains(Windows1251::encode(u"SpecialnostEdit=№ 5 #035 7")));
    QVERIFY(bytes.startsWith("[student]"));

    QCOMPARE(folder.read("Экономика", &error), card);
    QVERIFY(error.isEmpty());
}

// The file holds exactly the saved list: a cell emptied since is gone; other sections stay.
void TestTemplateFolder::savingReplacesTheSectionOnly()
{
    QTemporaryDir dir;
    TemplateFolder folder(dir.path());
    // The [student] section lies between two others, so the text on both sides of it is checked.
    // Its old Disc_1_4 is not in the new list and must not survive the save.
    writeFile(folder.filePath("А"), Windows1251::encode(u"[other]\r\nkeep=1\r\n[student]\r\nDisc_1_4=36\r\nDiscCount=1\r\n"
                                                        u"[tail]\r\nx=y\r\n"));
    TSettings card;
    card.SetValue("DiscCount", "1");
    card.SetValue("Disc_1_1", "Математика");
    QVERIFY(folder.save("А", card));
    const TSettings back = folder.read("А");
    QCOMPARE(back, card);
    QVERIFY(!back.contains("Disc_1_4"));
    TSettings other;
    other.LoadSection(folder.filePath("А"), "other");
    QCOMPARE(other.GetValue("keep"), QString("1"));
    other.LoadSection(folder.filePath("А"), "tail");
    QCOMPARE(other.GetValue("x"), QString("y"));
}

// A template as an office's older program left it: Windows-1251, the section name in
// another case, blanks around keys, a comment, repeated keys, a section before and after.
// It reads by the profile rules, and saving it back unchanged rewrites only its section.
void TestTemplateFolder::officeFileReadAndSavedBack()
{
    QTemporaryDir dir;
    TemplateFolder folder(dir.path());
    const QByteArray before = Windows1251::encode(u"; Шаблон специальности\r\n[main]\r\nver=3\r\n\r\n");
    const QByteArray after = Windows1251::encode(u"[Оборот]\r\nKursOborot=1\r\n");
    writeFile(folder.filePath("Право"),
              before +
                  Windows1251::encode(u"[Student]\r\n SpecialnostEdit = Право и организация \r\n"
                                      u";DiscCount=99\r\nDiscCount=2\r\ndisccount=7\r\nDisc_1_1=Теория государства\r\n"
                                      u"UzPMemo=Колледж#013#010права\r\nm5=5. отлично\r\n\r\n") +
                  after);
    QString error;
    const TSettings card = folder.read("Право", &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Blanks around keys and values are cut and the line starting with a semicolon is skipped. Of
    // repeated keys the first wins, whatever the case of the letters: DiscCount=2 stays,
    // discount=7 is dropped.
    QCOMPARE(card.lines(), QStringList({"SpecialnostEdit=Право и организация", "DiscCount=2",
                                        "Disc_1_1=Теория государства", "UzPMemo=Колледж\r\nправа", "m5=5. отлично"}));

    QVERIFY(folder.save("Право", card, &error));
    QFile file(folder.filePath("Право"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The section is not rewritten in place: it is taken out together with its closing blank line
    // and put at the end as [student]. The bytes around it stay as they were, including the blank
    // line after ver=3.
    QCOMPARE(file.readAll(), before + after +
                                 Windows1251::encode(u"[student]\r\nSpecialnostEdit=Право и организация\r\nDiscCount=2\r\n"
                                                     u"Disc_1_1=Теория государства\r\nUzPMemo=Колледж#013#010права\r\n"
                                                     u"m5=5. отлично\r\n"));
    QCOMPARE(folder.read("Право"), card);
}

void TestTemplateFolder::damagedOrMissingFiles()
{
    QTemporaryDir dir;
    TemplateFolder folder(dir.path());
    // Starts non-empty to show that a read without trouble clears text left by an earlier call. A
    // missing file reads as an empty template without an error.
    QString error = "old";
    QVERIFY(folder.read("Нет такого", &error).isEmpty());
    QVERIFY(error.isEmpty());

    // The explicit length keeps the zero bytes; without it the array would end after the first
    // four. The 14 bytes are 4 + 2 + 7 and the zero that ends the literal.
    writeFile(folder.filePath("Битый"), QByteArray("PK\x03\x04\0\0garbage", 14));
    QVERIFY(folder.read("Битый", &error).isEmpty());
    QVERIFY2(error.contains("«Битый»") && error.contains("повреждён"), qPrintable(error));

    // Readable text without a [student] section is reported too, with the template's name in the
    // message.
    writeFile(folder.filePath("Чужой"), "[main]\r\nx=1\r\n");
    QVERIFY(folder.read("Чужой", &error).isEmpty());
    QVERIFY(error.contains("«Чужой»"));

    // An empty file is an empty template, not a damaged one.
    writeFile(folder.filePath("Пустой"), "");
    QVERIFY(folder.read("Пустой", &error).isEmpty());
    QVERIFY(error.isEmpty());
}

void TestTemplateFolder::namesOfTheFolder()
{
    QTemporaryDir dir;
    TemplateFolder folder(dir.path());
    QVERIFY(folder.save("Экономика", TSettings()));
    QVERIFY(folder.save("Право.2011", TSettings()));
    writeFile(dir.filePath("readme.txt"), "x");
    QStringList names;
    QVERIFY(folder.names(names));
    // Sorted here so that the check does not depend on the order in which the folder lists its
    // files.
    names.sort();
    QCOMPARE(names, QStringList({"Право.2011", "Экономика"}));

    QVERIFY(folder.remove("Экономика"));
    QVERIFY(folder.names(names));
    // The list still held two names before this call, so names() replaces its content and does not
    // append.
    QCOMPARE(names, QStringList({"Право.2011"}));

    QString error;
    // Listing does not create a missing folder: it fails and names the path. Only create() and
    // save() make one.
    QVERIFY(!TemplateFolder(dir.filePath("нет")).names(names, &error));
    QVERIFY(error.contains("нет"));
    // A missing folder is made on request.
    QVERIFY(TemplateFolder(dir.filePath("нет/шаблоны")).create(&error));
    QVERIFY(TemplateFolder(dir.filePath("нет/шаблоны")).names(names));
    QVERIFY(names.isEmpty());
    // A plain file stands where a parent folder is needed, so creating the folder must fail.
    writeFile(dir.filePath("файл"), "x");
    QVERIFY(!TemplateFolder(dir.filePath("файл/шаблоны")).create(&error));
    QVERIFY(error.contains("файл"));
}

// Each row is a name and whether save must refuse it. Device names count in any case and with any
// extension, but only as the whole stem: COM10 and CONSOLE pass.
void TestTemplateFolder::refusedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    QTest::newRow("plain") << "Экономика 2011" << false;
    QTest::newRow("dots inside") << "Эк.2011" << false;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("blanks") << "   " << true;
    QTest::newRow("up the tree") << "../x" << true;
    QTest::newRow("backslash") << "a\\b" << true;
    QTest::newRow("two dots") << ".." << true;
    QTest::newRow("colon") << "a:b" << true;
    QTest::newRow("device") << "CON" << true;
    QTest::newRow("device in small letters") << "nul" << true;
    QTest::newRow("device with extension") << "com1.txt" << true;
    QTest::newRow("printer port") << "Lpt9" << true;
    QTest::newRow("console input") << "CONIN$" << true;
    QTest::newRow("longer than a device") << "COM10" << false;
    QTest::newRow("device name inside") << "CONSOLE" << false;
    // Windows drops final dots and spaces from file names, so such a template would land under
    // another name.
    QTest::newRow("final dot") << "Право." << true;
    QTest::newRow("final space") << "Право " << true;
    QTest::newRow("outside the code page") << "Zoë" << true;
}

void TestTemplateFolder::refusedNames()
{
    QFETCH(QString, name);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    // The folder lies one level below the temporary one, so "../x" would be written as x.dtmpl
    // directly in dir, where the last check looks for it.
    TemplateFolder folder(dir.filePath("T"));
    QString error;
    // save() returns true on success, hence the negation. The next line ties the message to the
    // result: there is a text exactly when the name is refused.
    QCOMPARE(!folder.save(name, TSettings(), &error), refused);
    QCOMPARE(error.isEmpty(), !refused);
    QVERIFY(!QFile::exists(dir.filePath("x.dtmpl")));
}

void TestTemplateFolder::journalTemplate()
{
    QTemporaryDir dir;
    TemplateFolder folder(dir.path());
    TSettings card;
    card.SetValue("m3", "3. удовл.");
    QVERIFY(folder.save("Экономика", card));
    TSettings main, properties;
    main.SetValue(MainSettings::templatePathKey, dir.path());
    // The main settings give the folder and the journal's "templ" property gives the name. No name
    // yet, or one that climbs out of the folder as below, yields empty settings.
    QVERIFY(TemplateFolder::readJournalTemplate(main, properties).isEmpty());
    properties.SetValue("templ", "Экономика");
    QCOMPARE(TemplateFolder::readJournalTemplate(main, properties).GetValue("m3"), QString("3. удовл."));
    properties.SetValue("templ", "../Экономика");
    QVERIFY(TemplateFolder::readJournalTemplate(main, properties).isEmpty());
}

QTEST_GUILESS_MAIN(TestTemplateFolder)
#include "test_template_folder.moc"
