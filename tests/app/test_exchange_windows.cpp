/*
 * Drives the CSV, DBF and spreadsheet exchange commands of the main window and checks the files
 * written, the rows of the main list and the messages shown. A test builds its own Program, opens
 * a journal made for it, queues file names, dialog steps and answers, and only then triggers the
 * command, because the dialogs run to their end inside trigger. A dialog step receives the dialog,
 * reads or edits its widgets and returns the result the dialog is to end with. What a step stores
 * in local variables is compared after trigger returns.
 */
#include "ProgramFixture.h"

#include "app/ExchangeCommands.h"
#include "app/TCsvPreviewForm.h"
#include "app/TExcelImportForm.h"
#include "app/TExportForm.h"
#include "core/Windows1251.h"
#include "journal/JournalFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

namespace {

// The tests rely on this order and size: the first name is the one expected in the first export
// dialog, and three graduates give three exported lines and a last row index of 2. The second
// graduate's last field is null, so the exports also meet a missing date.
const QList<Program::Graduate> group{
    {"Иванов Иван Иванович", "1990-02-01", "ВСГ 0123456", "101", "2011-06-25"},
    {"Петрова Анна Сергеевна", "1991-03-04", "ВСГ 0123457", "102", QVariant()},
    {"Сидоров Олег Петрович", "1989-12-31", "ВСГ 0123458", "103", "2011-06-25"},
};

// Gives an empty array when the file cannot be opened, so a file that was never written fails the
// comparisons below in the same way as an empty one.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates, so a second call for the same path replaces the whole content. The tests
// use this to feed several inputs through one path.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

ExchangeCommands *commands(Program &p)
{
    return p.form->findChild<ExchangeCommands *>("ExchangeCommands");
}

} // namespace

class TestExchangeWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exportDetailsOnceForAll();
    void abandonAtThirdGraduate();
    void isecubExportEndsOnLastGraduate();
    void importCsvFromTheMenu();
    void csvPreviewFindsTheHeader();
    void csvPreviewReadsByNamesAndChosenMeanings();
    void importWithoutItsTemplateAsks();
    void excelImportWindow();
    void windowPictures();
};

// The first dialog's values, with "for all" ticked, go into every line; no more dialogs.
void TestExchangeWindows::exportDetailsOnceForAll()
{
    Program p;
    QVERIFY(p.form->journal().openFile(p.makeJournal("группа.db3", group)));
    const QString target = p.files.filePath("реестр.txt");
    // The chosen name ends in .txt, but the file read back below and the name proposed next time
    // end in .csv: the export puts its own extension in place of the one given.
    p.prompter.chooseSaveFile(target);
    QString shownName;
    // Starts as true, the opposite of what is expected, so the check after the command fails too
    // if the step never ran.
    bool tickedAtStart = true;
    p.dialogs.then([&](QDialog &d) -> int {
        auto &form = static_cast<TExportForm &>(d);
        shownName = form.FIOMemo->toPlainText();
        tickedAtStart = form.AllCheckBox->isChecked();
        form.IndexEdit->setText("К-1");
        form.StepenBox->setCurrentText("Бакалавр");
        form.OksoEdit->setText("62");
        form.ProtocolEdit->setText("15");
        // This is what makes one queued step enough for three graduates. With the box left
        // unticked the export opens a dialog per graduate, which abandonAtThirdGraduate depends
        // on.
        form.AllCheckBox->setChecked(true);
        return int(QDialog::Accepted);
    });
    p.trigger("ExportCSVFio");
    QCOMPARE(p.dialogs.shown(), QStringList{"ExportForm"});
    QCOMPARE(shownName, QString("Иванов Иван Иванович"));
    QVERIFY(!tickedAtStart);
    QCOMPARE(p.prompter.fileDialogs().first().filter, QString("Файл CSV (*.csv)"));
    const QStringList lines = Windows1251::decode(fileBytes(p.files.filePath("реестр.csv"))).split("\r\n");
    // Splitting gives 1 line before the graduates, 3 graduate lines and 1 empty piece after the
    // final line break, 5 in all. The loop therefore starts at index 1 and stops at 3.
    QCOMPARE(lines.size(), 5);
    for (int i = 1; i <= 3; ++i) {
        // 47 separators mean 48 fields in a line. Checking this first also keeps the indexes 9 and
        // 18 used below within range.
        QCOMPARE(lines.at(i).count(';'), 47);
        // The degree chosen as "Бакалавр" is written as the single letter "Б", while the protocol
        // number goes out as typed. Both are checked in all three lines, since only the first
        // graduate had a dialog.
        QCOMPARE(lines.at(i).split(';').at(9), QString("Б"));
        QCOMPARE(lines.at(i).split(';').at(18), QString("15"));
    }
    QCOMPARE(p.prompter.messages(), QStringList());

    // The next export proposes the file written last and starts with the box unticked.
    p.prompter.chooseSaveFile({});
    // No dialog step is queued for this run, as only the file dialog matters here: it must propose
    // the .csv name actually written, not the .txt name that was chosen.
    p.trigger("CsvExport");
    QCOMPARE(p.prompter.fileDialogs().last().proposed, p.files.filePath("реестр.csv"));
}

void TestExchangeWindows::abandonAtThirdGraduate()
{
    Program p;
    QVERIFY(p.form->journal().openFile(p.makeJournal("группа.db3", group)));
    // Both formats run in one Program, so the message check after the loop covers the two
    // abandoned exports together.
    for (const char *command : {"CsvExport", "Export2Dbf"}) {
        const QString target = p.files.filePath(command == QLatin1String("CsvExport") ? "старый.csv" : "старый.dbf");
        // The target exists beforehand with known content. An export that opened or truncated it
        // before all details were collected would be caught by the comparison at the end of the
        // loop.
        writeBytes(target, "old");
        p.prompter.chooseSaveFile(target);
        // Both steps accept without ticking "for all", so the dialog comes back for the next
        // graduate and the third one can be refused.
        p.dialogs.then([](QDialog &) { return int(QDialog::Accepted); });
        p.dialogs.then([](QDialog &) { return int(QDialog::Accepted); });
        p.dialogs.thenReject(); // "Прервать"
        p.trigger(command);
        // Proves that the third dialog was really reached; without it, an export that stopped
        // earlier would leave the old file intact and pass as well.
        QVERIFY(p.dialogs.allStepsUsed());
        QCOMPARE(fileBytes(target), QByteArray("old"));
    }
    QCOMPARE(p.prompter.messages(), QStringList());
}

void TestExchangeWindows::isecubExportEndsOnLastGraduate()
{
    Program p;
    QVERIFY(p.form->journal().openFile(p.makeJournal("группа.db3", group)));
    // Starting on the first row makes the last check meaningful: the current row has to move from
    // 0 to 2 during the export.
    p.form->mainList()->selectRow(0);
    p.prompter.chooseSaveFile(p.files.filePath("экуб.csv"));
    p.trigger("ExportToIni");
    QCOMPARE(p.prompter.messages(), QStringList());
    // One record per graduate, each closed by a semicolon and a line break, so the count equals
    // the size of the group.
    QCOMPARE(Windows1251::decode(fileBytes(p.files.filePath("экуб.csv"))).count(";\r\n"), 3);
    QCOMPARE(p.form->mainList()->currentRow(), 2);
}

void TestExchangeWindows::importCsvFromTheMenu()
{
    Program p;
    QFile::copy(GRADIX_BIN_DIR "/csv.ini", p.install.filePath("csv.ini"));
    QVERIFY(p.form->journal().openFile(p.makeJournal("группа.db3", {})));
    const QString csv = p.files.filePath("выпуск.csv");
    // There is no header line here, and the second line has an empty last field. Both lines must
    // still count as graduates, so an empty value is no reason to skip a line.
    writeBytes(csv, Windows1251::encode(u"Орлов Глеб Ильич;М\r\nЗайцева Ольга Игоревна;\r\n"));
    p.prompter.chooseOpenFile(csv);
    bool headerTicked = true;
    p.dialogs.then([&](QDialog &d) {
        headerTicked = static_cast<TCsvPreviewForm &>(d).HeaderCheckBox->isChecked();
        return int(QDialog::Accepted);
    });
    p.trigger("ImportCSV");
    QCOMPARE(p.dialogs.shown(), QStringList{"CsvPreviewForm"});
    QVERIFY(!headerTicked);
    QCOMPARE(p.prompter.fileDialogs().first().filter, QString("Файлы CSV (*.csv);;Все файлы (*)"));
    QCOMPARE(p.prompter.messages(), QStringList{"Импортировано выпускников: 2."});
    QCOMPARE(p.listColumn(1), (QStringList{"Орлов Глеб Ильич", "Зайцева Ольга Игоревна"}));

    // "Отмена" in the preview: nothing imported, nothing said.
    p.prompter.chooseOpenFile(csv);
    p.dialogs.thenReject();
    p.trigger("ImportCSV");
    // The count is still the one message of the first import, so cancelling added none.
    QCOMPARE(p.prompter.messages().size(), 1);
    QCOMPARE(p.form->mainList()->rowCount(), 2);

    // Bad files: a message naming the file (and the line), the list as it was. A file that
    // is no text says so before any preview; a bad line after it.
    const QList<std::pair<QByteArray, bool>> badFiles{
        {QByteArray("\x01\x00\x02", 3), false},
        {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2;\xD0\x9C\r\n", false}, // UTF-8
        {"\x01\x02\x7F\x1B;\x03\r\n", true}};
    for (const auto &[bytes, previewed] : badFiles) {
        writeBytes(csv, bytes);
        p.prompter.chooseOpenFile(csv);
        if (previewed)
            p.dialogs.then([](QDialog &) { return int(QDialog::Accepted); });
        // The bad files go through the second CSV command, while the imports above used
        // "ImportCSV"; the list and the message counters are shared by both.
        p.trigger("ImportCSVDF");
        QVERIFY2(p.prompter.messages().last().contains("выпуск.csv»"), qPrintable(p.prompter.messages().last()));
        QVERIFY(p.prompter.messages().last().endsWith("Выпускники не импортированы."));
    }
    // 4 messages are the first import's summary plus one for each of the three bad files. 3
    // dialogs are the accepted preview, the cancelled one and the preview of the third bad file;
    // the first two bad files open none.
    QCOMPARE(p.prompter.messages().size(), 4);
    QCOMPARE(p.dialogs.shown().size(), 3);
    QVERIFY(p.dialogs.allStepsUsed());
    QCOMPARE(p.form->mainList()->rowCount(), 2);
}

// A file with a header line: the window shows the columns' meanings and ticks the box;
// the header is left out and the summary names it.
void TestExchangeWindows::csvPreviewFindsTheHeader()
{
    Program p;
    QFile::copy(GRADIX_BIN_DIR "/csv.ini", p.install.filePath("csv.ini"));
    QVERIFY(p.form->journal().openFile(p.makeJournal("группа.db3", {})));
    const QString csv = p.files.filePath("список.csv");
    writeBytes(csv, Windows1251::encode(u"Фамилия;Имя;Отчество;Пол\r\nОрлов;Глеб;Ильич;М\r\nЗайцева;Ольга;Игоревна;Ж\r\n"));
    p.prompter.chooseOpenFile(csv);
    QStringList captions;
    QString firstCell, fileText;
    bool headerTicked = false;
    p.dialogs.then([&](QDialog &d) {
        auto &form = static_cast<TCsvPreviewForm &>(d);
        for (int c = 0; c < 4; ++c)
            captions << form.Table->horizontalHeaderItem(c)->text();
        // Row 1 of the preview is the second line of the file: the header stays visible in row 0
        // even though the ticked box keeps it out of the import.
        firstCell = form.Table->item(1, 0)->text();
        fileText = form.FileLabel->text();
        headerTicked = form.HeaderCheckBox->isChecked();
        return int(QDialog::Accepted);
    });
    p.trigger("ImportCSVDF");
    QCOMPARE(captions, (QStringList{"1. Фамилия", "2. Имя", "3. Отчество", "4. Пол (М или Ж)"}));
    QCOMPARE(firstCell, QString("Орлов"));
    // The line count takes in the header, so two graduates give 3.
    QVERIFY2(fileText.contains("Windows-1251") && fileText.contains("Строк в файле: 3"), qPrintable(fileText));
    QVERIFY(headerTicked);
    QCOMPARE(p.listColumn(1), (QStringList{"Орлов Глеб Ильич", "Зайцева Ольга Игоревна"}));
    // Summary and skipped lines arrive as one message, and the lines are numbered from 1 as in the
    // file.
    QCOMPARE(p.prompter.messages(), QStringList{"Импортировано выпускников: 2.\nПропущены строки:\nстрока 1: заголовок"});

    // Unticked by the user, the same line is a graduate; the two already in the journal
    // are asked about and imported again when the user says so.
    p.prompter.chooseOpenFile(csv);
    p.dialogs.then([](QDialog &d) {
        static_cast<TCsvPreviewForm &>(d).HeaderCheckBox->setChecked(false);
        return int(QDialog::Accepted);
    });
    // "No" here means that people already in the journal are not left out.
    // csvPreviewReadsByNamesAndChosenMeanings answers "Yes" to the same question and gets the
    // opposite result.
    p.prompter.answer(QMessageBox::No);
    p.trigger("ImportCSVDF");
    QVERIFY(p.prompter.questions().last().text.startsWith("В журнале уже есть выпускники"));
    // 2 graduates from the first import plus 3 from this one: the header line taken as a person
    // and the same two people again.
    QCOMPARE(p.form->mainList()->rowCount(), 5);
    QCOMPARE(p.prompter.messages().last(), QString("Импортировано выпускников: 3."));
}

// A colleague's export whose header names its columns: read by the names (the number
// column not imported); the user gives the unnamed last column its meaning in the list,
// sees the values that do not fit, and the choice is there for the next file of that
// layout. The same people again: asked, and left out.
void TestExchangeWindows::csvPreviewReadsByNamesAndChosenMeanings()
{
    Program p;
    QFile::copy(GRADIX_BIN_DIR "/csv.ini", p.install.filePath("csv.ini"));
    QVERIFY(p.form->journal().openFile(p.makeJournal("группа.db3", {})));
    const QString csv = p.files.filePath("список.csv");
    // The last column is prepared for one fitting and one unfitting value: once it is given the
    // meaning "СНИЛС", the "Ж" of the second person gives the note "1 из 2". The header line is
    // not part of that 2.
    writeBytes(csv, Windows1251::encode(u"№;Фамилия;Имя;Отчество;Дата рождения;Пол;Номер\r\n"
                                        u"1;Абрамов;Кирилл;Андреевич;12.04.2006;М;123-456-789 01\r\n"
                                        u"2;Белова;Дарья;Сергеевна;01.09.2005;Ж;Ж\r\n"));
    const QString pictures = qEnvironmentVariable("GRADIX_SCREENSHOTS");
    QStringList captions, notes;
    QString warning, lastAtStart;
    bool headerTicked = false;
    p.prompter.chooseOpenFile(csv);
    p.dialogs.then([&](QDialog &d) -> int {
        auto &form = static_cast<TCsvPreviewForm &>(d);
        headerTicked = form.HeaderCheckBox->isChecked();
        // Columns are counted from 0 here and from 1 in the captions, so box 6 belongs to the
        // caption starting with "7.".
        QComboBox *last = form.meaningBox(6);
        lastAtStart = last->currentText();
        // The meaning has to be set before the loop below, because captions, notes and the warning
        // are read as they stand after the choice. findText gives -1 for an unknown text, which
        // would clear the box and fail the caption check.
        last->setCurrentIndex(last->findText("СНИЛС"));
        // A column of the preview table corresponds to the row with the same index in
        // ColumnsTable, whose column 3 holds the note on that column's values.
        for (int c = 0; c < form.Table->columnCount(); ++c) {
            captions << form.Table->horizontalHeaderItem(c)->text();
            notes << form.ColumnsTable->item(c, 3)->text();
        }
        warning = form.WarningLabel->text();
        // The picture is a by-product taken only when a folder is named; the checks of this test
        // do not depend on it.
        if (!pictures.isEmpty()) {
            d.show();
            QTest::qWait(100);
            d.grab().save(QDir(pictures).filePath("csv-preview-named-header.png"));
        }
        return int(QDialog::Accepted);
    });
    p.trigger("ImportCSV");
    QVERIFY(headerTicked);
    QCOMPARE(lastAtStart, QString("не импортируется"));
    QCOMPARE(captions, (QStringList{"1. не импортируется", "2. Фамилия", "3. Имя", "4. Отчество", "5. Дата рождения",
                                    "6. Пол (М или Ж)", "7. СНИЛС"}));
    QCOMPARE(notes.first(), QString("не импортируется"));
    QVERIFY2(notes.last().startsWith("не подходят 1 из 2: «Ж» — не СНИЛС"), qPrintable(notes.last()));
    QVERIFY2(warning.contains("Столбец 7 «СНИЛС»"), qPrintable(warning));
    QCOMPARE(p.listColumn(1), (QStringList{"Абрамов Кирилл Андреевич", "Белова Дарья Сергеевна"}));
    // Both people are imported although one value did not fit its column: the misfit leads to a
    // warning in the preview, not to a skipped line.
    QCOMPARE(p.prompter.messages().last(), QString("Импортировано выпускников: 2.\nПропущены строки:\nстрока 1: заголовок"));

    // The next file of that layout starts with the meaning chosen; its people are in.
    QString remembered;
    p.prompter.chooseOpenFile(csv);
    p.dialogs.then([&](QDialog &d) {
        // The box is only read here and not set again, so the expected text can come only from the
        // choice kept after the first import.
        remembered = static_cast<TCsvPreviewForm &>(d).meaningBox(6)->currentText();
        return int(QDialog::Accepted);
    });
    p.prompter.answer(QMessageBox::Yes);
    p.trigger("ImportCSV");
    QCOMPARE(remembered, QString("СНИЛС"));
    QVERIFY2(p.prompter.questions().last().text.contains("строка 2: Абрамов Кирилл Андреевич, 12.04.2006"),
             qPrintable(p.prompter.questions().last().text));
    // The list still has the 2 rows of the first import, since "Yes" left out both repeated
    // people.
    QCOMPARE(p.form->mainList()->rowCount(), 2);
    QVERIFY2(p.prompter.messages().last().contains("строка 3: уже есть в журнале: Белова Дарья Сергеевна"),
             qPrintable(p.prompter.messages().last()));
    QVERIFY(p.prompter.allAnswersUsed());
}

// The journal names a template the templates folder lacks: the user is told and chooses.
void TestExchangeWindows::importWithoutItsTemplateAsks()
{
    Program p;
    QFile::copy(GRADIX_BIN_DIR "/csv.ini", p.install.filePath("csv.ini"));
    const QString journal = p.makeJournal("группа.db3", {});
    {
        // The template name is changed through a separate connection before the program opens the
        // journal. The inner block closes that connection first, so openFile finds the change
        // already written and no second connection open.
        SQLite::Database db(journal.toStdString(), SQLite::OPEN_READWRITE);
        TGradixZQuery(db).exec("update properties set template_name = ?", {QString("Пропавший")});
    }
    QVERIFY(p.form->journal().openFile(journal));
    const QString csv = p.files.filePath("выпуск.csv");
    writeBytes(csv, Windows1251::encode(u"Орлов Глеб Ильич;М\r\n"));
    // "No" comes first on purpose. The single row expected at the end then shows that "No"
    // imported nothing and "Yes" imported the line once; it also keeps the question about people
    // already in the journal from appearing in the second run.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        p.prompter.chooseOpenFile(csv);
        p.dialogs.then([](QDialog &) { return int(QDialog::Accepted); });
        p.prompter.answer(answer);
        p.trigger("ImportCSV");
    }
    QCOMPARE(p.prompter.questions().size(), 2);
    const QString question = p.prompter.questions().first().text;
    QVERIFY2(question.contains("Шаблон журнала «Пропавший» не найден") && question.endsWith("Продолжить импорт без шаблона?"),
             qPrintable(question));
    QCOMPARE(p.listColumn(1), QStringList{"Орлов Глеб Ильич"}); // once: after "Да"
}

void TestExchangeWindows::excelImportWindow()
{
    Program p;
    QFile::copy(GRADIX_BIN_DIR "/import.ini", p.install.filePath("import.ini"));
    QVERIFY(p.form->journal().openFile(p.makeJournal("группа.db3", {})));
    const QString book = p.files.filePath("книга.csv");
    // A .csv file serves as the book. Its first line is a title, which is why the step sets the
    // first row to 2.
    writeBytes(book, Windows1251::encode(u"Список\r\nИванов Иван;25.06.1990\r\nПетрова Анна;01.02.1991\r\n"));
    int previewColumns = 0;
    QString cell;
    QStringList captions;
    p.dialogs.then([&](QDialog &d) -> int {
        auto &form = static_cast<TExcelImportForm &>(d);
        // The import button must be disabled until a preview exists. Leaving here keeps captions
        // empty, so the comparison after the command reports the failure; a QVERIFY cannot be
        // used, as it returns no value from a lambda that has to return int.
        if (form.Button3->isEnabled())
            return int(QDialog::Rejected);
        form.Edit1->setText(book);
        form.SpinEdit1->setValue(2);
        captions << form.FieldsGrid->item(0, 0)->text() << form.FieldsGrid->item(3, 0)->text();
        // A row of FieldsGrid is a field and its column 1 takes the number of the book's column,
        // counted from 1. The grid takes ownership of the new items, so they are not deleted here.
        form.FieldsGrid->setItem(0, 1, new QTableWidgetItem("1"));
        form.FieldsGrid->setItem(3, 1, new QTableWidgetItem("2"));
        // Builds the preview from the settings above, so StringGrid1 may be read only after this
        // click.
        form.Button2->click();
        // The preview lies on its side: rows are fields, and people start at column 1. Two people
        // therefore give 3 columns, and item(3, 2) is field 3 of the second person, the birth date
        // 01.02.1991.
        previewColumns = form.StringGrid1->columnCount();
        cell = form.StringGrid1->item(3, 2)->text();
        form.StringGrid1->item(0, 2)->setText("Петрова Анна Сергеевна"); // corrected in the preview
        // The button itself ends the dialog, so the step passes on the result it has set instead
        // of choosing one.
        form.Button3->click();
        return form.result();
    });
    p.trigger("Action16");
    QCOMPARE(captions, (QStringList{"Фамилия, имя и отчество", "Дата рождения"}));
    QCOMPARE(previewColumns, 3);
    QCOMPARE(cell, QString("01.02.1991"));
    QCOMPARE(p.prompter.messages(), QStringList{"Импортировано выпускников: 2."});
    // The second name is the one typed into the preview, so the import takes its values from the
    // grid and does not read the book again.
    QCOMPARE(p.listColumn(1), (QStringList{"Иванов Иван", "Петрова Анна Сергеевна"}));
    QCOMPARE(p.listColumn(2), (QStringList{"25.06.1990", "01.02.1991"}));

    // A book whose first row names its columns: "По заголовкам" numbers them.
    writeBytes(book, Windows1251::encode(u"Дата рождения;ФАМИЛИЯ, ИМЯ И ОТЧЕСТВО\r\n01.03.1992;Орлов Глеб\r\n"));
    QString nameColumn, dateColumn;
    int firstRow = 0;
    p.dialogs.then([&](QDialog &d) -> int {
        auto &form = static_cast<TExcelImportForm &>(d);
        form.Edit1->setText(book);
        form.SpinEdit1->setValue(1);
        form.HeaderButton->click();
        // Recognising the headers also moves the first row from 1 to 2, past the header line.
        firstRow = form.SpinEdit1->value();
        // item() returns null for a cell that was never filled. The empty text then fails the
        // comparison after the command instead of crashing inside the dialog.
        nameColumn = form.FieldsGrid->item(0, 1) ? form.FieldsGrid->item(0, 1)->text() : QString();
        dateColumn = form.FieldsGrid->item(3, 1) ? form.FieldsGrid->item(3, 1)->text() : QString();
        form.Button2->click();
        form.Button3->click();
        return form.result();
    });
    p.trigger("Action16");
    QCOMPARE(firstRow, 2);
    QCOMPARE(nameColumn, QString("2"));
    QCOMPARE(dateColumn, QString("1"));
    QCOMPARE(p.listColumn(1).last(), QString("Орлов Глеб"));
    QCOMPARE(p.listColumn(2).last(), QString("01.03.1992"));

    // The next opening offers the first row and the columns of the last import.
    p.dialogs.then([&](QDialog &d) -> int {
        auto &form = static_cast<TExcelImportForm &>(d);
        // Nothing is typed in this step: the values are read as the window offers them, and the
        // dialog is then rejected so that nothing more is imported.
        firstRow = form.SpinEdit1->value();
        nameColumn = form.FieldsGrid->item(0, 1) ? form.FieldsGrid->item(0, 1)->text() : QString();
        dateColumn = form.FieldsGrid->item(3, 1) ? form.FieldsGrid->item(3, 1)->text() : QString();
        return int(QDialog::Rejected);
    });
    p.trigger("Action16");
    QCOMPARE(firstRow, 2);
    QCOMPARE(nameColumn, QString("2"));
    QCOMPARE(dateColumn, QString("1"));
}

// With GRADIX_SCREENSHOTS naming a folder (under Xvfb), writes the two windows as PNG.
void TestExchangeWindows::windowPictures()
{
    const QString folder = qEnvironmentVariable("GRADIX_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("GRADIX_SCREENSHOTS names no folder");
    Program p;
    QFile::copy(GRADIX_BIN_DIR "/import.ini", p.install.filePath("import.ini"));
    QVERIFY(p.form->journal().openFile(p.makeJournal("группа.db3", group)));
    p.prompter.chooseSaveFile(p.files.filePath("a.csv"));
    p.dialogs.then([&](QDialog &d) {
        d.show();
        // Waiting runs the event loop, which lets the shown window be laid out and painted before
        // it is grabbed.
        QTest::qWait(100);
        d.grab().save(QDir(folder).filePath("export-form.png"));
        return int(QDialog::Rejected);
    });
    p.trigger("CsvExport");
    const QString book = p.files.filePath("книга.csv");
    writeBytes(book, Windows1251::encode(u"Иванов Иван;25.06.1990\r\nПетрова Анна;01.02.1991\r\n"));
    p.dialogs.then([&](QDialog &d) {
        auto &form = static_cast<TExcelImportForm &>(d);
        form.Edit1->setText(book);
        form.FieldsGrid->setItem(0, 1, new QTableWidgetItem("1"));
        form.FieldsGrid->setItem(3, 1, new QTableWidgetItem("2"));
        form.Button2->click();
        d.show();
        QTest::qWait(100);
        d.grab().save(QDir(folder).filePath("excel-import-form.png"));
        // Rejecting after the picture leaves the journal as it was; the preview built by Button2
        // was needed only to fill the grid.
        return int(QDialog::Rejected);
    });
    p.trigger("Action16");
    QVERIFY(QFile::exists(QDir(folder).filePath("excel-import-form.png")));

    QFile::copy(GRADIX_BIN_DIR "/csv.ini", p.install.filePath("csv.ini"));
    const QString csv = p.files.filePath("список группы.csv");
    // The lines get emptier from one to the next, so the picture shows how the preview presents
    // missing values beside filled ones.
    writeBytes(csv, Windows1251::encode(u"ФИО;Пол;ФИО в дательном падеже;СНИЛС\r\n"
                                        u"Орлов Глеб Ильич;М;;112-233-445 95\r\n"
                                        u"Зайцева Ольга Игоревна;Ж;;\r\n"
                                        u"Кузнецов Артём Павлович;;;\r\n"));
    p.prompter.chooseOpenFile(csv);
    p.dialogs.then([&](QDialog &d) {
        // A fixed size keeps the picture the same from run to run, whatever size the window would
        // take by itself.
        d.resize(1000, 420);
        d.show();
        QTest::qWait(100);
        d.grab().save(QDir(folder).filePath("csv-import-preview.png"));
        return int(QDialog::Rejected);
    });
    p.trigger("ImportCSV");
    QVERIFY(QFile::exists(QDir(folder).filePath("csv-import-preview.png")));
}

// The widgets need a QApplication, which this macro creates. The moc output is included because
// the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(TestExchangeWindows)
#include "test_exchange_windows.moc"
