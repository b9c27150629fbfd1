/*
 * Runs the render command through CliRun and judges it by exit code, output streams and the PDF it
 * leaves. The PDF is read back by the external tools pdftotext and pdfimages, so both must be
 * where QProcess can find them. Failures come from a table whose rows may also ask for an input
 * file or a named pipe, made just before the run. The last table skips the command and calls
 * RenderDataFile::typedValue directly, so a wrong conversion shows up apart from layout and
 * printing.
 */
#include "cli/CliRun.h"
#include "cli/RenderDataFile.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestRenderCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rendersLayoutWithVariablesAndRows();
    void dumpsPreparedPages();
    void backgroundOnlyForAProof();
    void failures_data();
    void failures();
    void typedValues_data();
    void typedValues();
};

namespace {

// Adjacent literals are joined at compile time, so GRADIX_TEST_DATA has to expand to a string
// literal, not to a variable.
const QString layout = QStringLiteral(GRADIX_TEST_DATA "/render_sample.fr3");
const QString rows = QStringLiteral(GRADIX_TEST_DATA "/render_rows.txt");

} // namespace

void TestRenderCommand::rendersLayoutWithVariablesAndRows()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const CliRun r = CliRun::of({QStringLiteral("render"), layout, QStringLiteral("--out"), pdf, QStringLiteral("--data"), rows,
                          QStringLiteral("Фамилия=Иванов И.И.")});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("Страниц: 1\n"));

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A missing or hanging pdftotext fails here, instead of showing up below as a text absent from
    // the page.
    QVERIFY(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    for (const char *expected : {"Итог: Иванов И.И.", "Поле на листе: Иванов И.И.", "Всего дисциплин: 3", "Физика",
                                 "хорошо", "Страница 1 из 1", "Ведомость"})
        QVERIFY2(printed.contains(QString::fromUtf8(expected)), expected);
}

void TestRenderCommand::dumpsPreparedPages()
{
    const CliRun r = CliRun::of({QStringLiteral("render"), layout, QStringLiteral("--dump"), QStringLiteral("--data"), rows});
    QCOMPARE(r.code, 0);
    // The dump opens with the page header, sizes in millimetres with two decimals; no variable is
    // passed in this run, and it must still succeed.
    QVERIFY(r.out.startsWith(QStringLiteral("page 1 210.00x297.00\n")));
    QVERIFY(r.out.contains(QStringLiteral("\"История\"")));
}

void TestRenderCommand::backgroundOnlyForAProof()
{
    // A layout with a scanned blank behind its page, not marked for printing.
    const QString withScan = QStringLiteral(GRADIX_TEST_DATA "/render_scan.fr3");
    QTemporaryDir dir;
    // Renders the scanned layout with the extra options and returns how many images the PDF holds,
    // or -1 if the command failed, which matches neither expected count. Both calls write the same
    // scan.pdf, so the second replaces the first.
    auto images = [&](const QStringList &extra) {
        const QString pdf = dir.filePath(QStringLiteral("scan.pdf"));
        const CliRun r = CliRun::of(QStringList{QStringLiteral("render"), withScan, QStringLiteral("--out"), pdf} + extra);
        if (r.code != 0)
            return -1;
        QProcess list;
        list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        list.waitForFinished(30000);
        // The list starts with two heading lines: three non-empty lines mean one image, two mean
        // none.
        return int(QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) - 2;
    };
    QCOMPARE(images({}), 0);
    QCOMPARE(images({QStringLiteral("--background")}), 1);
}

void TestRenderCommand::failures_data()
{
    QTest::addColumn<QString>("content");       // written to a temporary file, "" for none
    QTest::addColumn<QStringList>("args");      // %1 stands for that file
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    // Code 2 marks a command line that cannot be understood, code 1 a well-formed one whose work
    // failed.
    QTest::newRow("no output") << "" << QStringList{layout} << 2 << "Использование: gradix-cli render";
    QTest::newRow("unknown option") << "" << QStringList{layout, "--pdf", "x"} << 2 << "Неизвестный параметр: --pdf";
    QTest::newRow("missing layout") << "" << QStringList{"/nonexistent/Диплом.fr3", "--out", "/tmp/x.pdf"} << 1
                                    << "Файл \"/nonexistent/Диплом.fr3\" не найден";
    QTest::newRow("damaged layout") << "<report><page" << QStringList{"%1", "--out", "/tmp/x.pdf"} << 1
                                    << "повреждён";
    QTest::newRow("rows before a header") << "Название\nИстория\n"
                                          << QStringList{layout, "--out", "/tmp/x.pdf", "--data", "%1"} << 1
                                          << "строка 1: перед строками нужен заголовок [Набор_данных]";
    // Read without end, these took all memory or hung.
    QTest::newRow("a device for a layout") << "" << QStringList{"/dev/zero", "--out", "/tmp/x.pdf"} << 1
                                           << "Файл макета \"/dev/zero\" не прочитан: это не обычный файл";
    // "fifo" is a keyword for failures(), not file content. Nothing opens the writing end, so a
    // plain blocking open of this pipe for reading would wait forever.
    QTest::newRow("a pipe for a layout") << "fifo" << QStringList{"%1", "--out", "/tmp/x.pdf"} << 1
                                         << "не прочитан: это не обычный файл (устройство, канал или папка)";
    QTest::newRow("unwritable output") << "" << QStringList{layout, "--out", "/nonexistent/x.pdf"} << 1
                                       << "Не удалось записать файл";
}

void TestRenderCommand::failures()
{
    QFETCH(QString, content);
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("input"));
    if (content == QLatin1String("fifo")) {
        QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
    } else if (!content.isEmpty()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content.toUtf8());
    }
    // Rows with empty content get no file, and none of them uses %1.
    args.replaceInStrings(QStringLiteral("%1"), file);
    const CliRun r = CliRun::of(QStringList{QStringLiteral("render")} + args);
    QCOMPARE(r.code, code);
    // The table holds fragments of messages, hence contains(); a mismatch prints the whole error
    // text.
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

void TestRenderCommand::typedValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("whole") << "41" << QVariant(qint64(41));
    QTest::newRow("negative") << "-3" << QVariant(qint64(-3));
    QTest::newRow("decimal") << "2.5" << QVariant(2.5);
    // Only a point makes a decimal: "2.5" becomes the number 2.5, while "2,5" is handed on
    // unchanged as a string.
    QTest::newRow("decimal comma stays text") << "2,5" << QVariant(QStringLiteral("2,5"));
    QTest::newRow("leading zero number") << "007" << QVariant(qint64(7));
    QTest::newRow("text") << "Иванов" << QVariant(QStringLiteral("Иванов"));
    // QString treats null and empty as equal, so this row accepts either.
    QTest::newRow("empty") << "" << QVariant(QString());
}

void TestRenderCommand::typedValues()
{
    QFETCH(QString, text);
    QFETCH(QVariant, value);
    QCOMPARE(RenderDataFile::typedValue(text), value);
}

QTEST_MAIN(TestRenderCommand)
#include "test_render_command.moc"
