/*
 * Checks the register export from the main window, from the menu entry through the findings window
 * to the written workbook, and the card tab that stores a graduate's register data. The tests
 * share openJournal, which starts the program on a journal with one sound graduate and one with
 * errors. Answers, file names and dialog steps are queued before trigger, since the command uses
 * them up while it runs. The findings window decides the flow: rejecting it ends the export before
 * a file name is asked, accepting it leads on to the file.
 */
#include "ProgramFixture.h"
#include "app/CommandTable.h"
#include "app/TPrintCheckForm.h"
#include "cards/FrdoCardTab.h"
#include "cards/TStudentsForm.h"
#include "journal/FrdoStore.h"
#include "journal/JournalFile.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

// The export to the federal register from the main window: ticked graduates, the
// findings window with "Записать всё равно", the written file; and the card's tab.
class TestFrdoExportWindow : public QObject {
    Q_OBJECT

    static void install(Program &p)
    {
        for (const char *file : {"frdo-template.xlsx"})
            QFile::copy(QStringLiteral(GRADIX_BIN_DIR "/") + file, p.install.filePath(file));
    }
    // The journal is passed as a command-line argument, so opening at start is exercised too. The
    // first graduate is complete. The second is made to fail: the birth date of 2031 lies after
    // the date of 2024 in the last field, and the document number "11612" is cut short.
    QString openJournal(Program &p)
    {
        install(p);
        const QString journal = p.makeJournal("группа.db3", {{"Иванов Иван Иванович", "2003-05-17", "116124 0000101",
                                                               "101", "2024-06-28"},
                                                              {"Петрова Анна Сергеевна", "2031-01-01", "11612",
                                                               "102", "2024-06-28"}});
        p.start({"gradix", journal});
        return journal;
    }

private slots:
    void menuHasTheCommand()
    {
        // The pointer is verified before use, because QVERIFY leaves the test when the command is
        // not found.
        const CommandInfo *c = CommandTable::find("ExportFrdo");
        QVERIFY(c);
        QCOMPARE(c->caption, QString("В ФИС ФРДО…"));
    }

    void errorsStopUnlessWrittenAnyway()
    {
        Program p;
        openJournal(p);
        // Rows count from 0, so this is the graduate whose heading in the findings starts with
        // "2.".
        p.form->mainList()->setChecked(1, true); // only the second graduate
        const QString out = p.files.filePath("выгрузка.xlsx");

        QString summary, button;
        QStringList graduates;
        p.prompter.answer(QMessageBox::No); // the built-in template
        p.dialogs.then([&](QDialog &d) {
            auto &form = static_cast<TPrintCheckForm &>(d);
            summary = form.findChild<QLabel *>("SummaryLabel")->text();
            button = form.printAnywayButton()->text();
            // The top level of the tree holds one entry per graduate, so its count tells that the
            // unticked graduate was not checked.
            for (int i = 0; i < form.findingsTree()->topLevelItemCount(); ++i)
                graduates << form.findingsTree()->topLevelItem(i)->text(0);
            return int(QDialog::Rejected); // "Исправить"
        });
        p.trigger("ExportFrdo");
        QCOMPARE(p.dialogs.shown(), QStringList{"PrintCheckForm"});
        QCOMPARE(button, QString("Записать всё равно"));
        QVERIFY2(summary.contains("ФИС ФРДО не примет записи с ошибками"), qPrintable(summary));
        QCOMPARE(graduates.size(), 1);
        QVERIFY(graduates.first().startsWith("2. Петрова Анна Сергеевна"));
        // After "Исправить" the export must stop before the file dialog, not merely leave the file
        // unwritten.
        QVERIFY(p.prompter.fileDialogs().isEmpty());
        QVERIFY(!QFile::exists(out));

        // The second run reuses the tick set above, so the export again covers one graduate and
        // the final message must say 1.
        p.prompter.answer(QMessageBox::No);
        p.dialogs.then([](QDialog &) { return int(QDialog::Accepted); }); // "Записать всё равно"
        // The name is given without an extension, while the file looked for is "выгрузка.xlsx":
        // the export adds the extension.
        p.prompter.chooseSaveFile(p.files.filePath("выгрузка"));
        p.trigger("ExportFrdo");
        QVERIFY(QFile::exists(out));
        QVERIFY2(p.prompter.messages().last().contains("записан: выпускников - 1"),
                 qPrintable(p.prompter.messages().last()));
    }

    void otherJournalsJoinTheUpload()
    {
        Program p;
        openJournal(p);
        // The document number is deliberately that of Иванов in the first journal. Neither journal
        // holds a duplicate by itself, so the finding can arise only when both are checked
        // together.
        const QString other = p.makeJournal("другая.db3", {{"Сидоров Сидор Сидорович", "2003-02-02", "116124 0000101",
                                                            "201", "2024-06-28"}});
        QFile file(other);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The content is kept for a byte-by-byte comparison after the export. The file is closed
        // at once, as the same QFile is opened again later.
        const QByteArray before = file.readAll();
        file.close();

        QStringList texts;
        // Answers are used in the order they are queued, so this sequence mirrors the order of the
        // questions. A question added to or removed from the export shifts all the answers after
        // it.
        p.prompter.answer(QMessageBox::No);  // the built-in template
        p.prompter.answer(QMessageBox::Yes); // other journals
        p.prompter.chooseOpenFile(other);
        p.prompter.answer(QMessageBox::No);  // not the whole folder
        p.prompter.answer(QMessageBox::No);  // no more
        p.dialogs.then([&](QDialog &d) {
            auto &form = static_cast<TPrintCheckForm &>(d);
            // The iterator visits the nested entries as well as the top level, so a finding is
            // caught at whatever depth it stands.
            for (QTreeWidgetItemIterator it(form.findingsTree()); *it; ++it)
                texts << (*it)->text(0) + " | " + (*it)->text(1);
            return int(QDialog::Rejected);
        });
        p.trigger("ExportFrdo");
        QCOMPARE(p.dialogs.shown(), QStringList{"PrintCheckForm"});
        QVERIFY(p.prompter.allAnswersUsed());
        const QString all = texts.join('\n');
        // With several journals in one upload, the journal's file name without its extension is
        // added to the person's name to tell them apart.
        QVERIFY2(all.contains("Сидоров Сидор Сидорович (журнал «другая»)"), qPrintable(all));
        QVERIFY2(all.contains("Совпадает серия и номер документа с выпускником Иванов Иван Иванович (журнал «группа»)"),
                 qPrintable(all));
        // The other journal was only read.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QVERIFY(!QFile::exists(other + ".lock"));
    }

    void cardTabKeepsRegisterData()
    {
        Program p;
        openJournal(p);
        p.form->mainList()->selectRow(0);
        p.dialogs.then([](QDialog &d) {
            auto &editor = static_cast<TStudentsForm &>(d);
            FrdoCardTab *tab = editor.frdoTab();
            // The last two digits are a checksum: the first nine, weighted 9 down to 1, give
            // 9+8+14+12+15+12+12+8+5 = 95. So 96 must be refused and 95, entered next, accepted.
            static_cast<QLineEdit *>(tab->field(FrdoStore::snilsKey))->setText("112-233-445 96");
            // A wrong note ends the dialog without saving, and the test then fails at the database
            // check below.
            if (tab->snilsNote()->text() != QString("неверный: нужно 11 цифр с контрольным числом"))
                return int(QDialog::Rejected);
            static_cast<QLineEdit *>(tab->field(FrdoStore::snilsKey))->setText("112-233-445 95");
            static_cast<QLineEdit *>(tab->field(FrdoStore::defOksmKey))->setText("112");
            return int(QDialog::Accepted);
        });
        p.trigger("StudentEdit");
        TGradixZQuery &q = p.form->journal().workQuery();
        // The value is read from the table itself, so this proves that it was saved and not just
        // kept in the card.
        q.open("select snils from frdo where student_id=1");
        QCOMPARE(q.text(0), QString("112-233-445 95"));
        // The same query object is passed to loadDefaults next, so the finished result is closed
        // first.
        q.close();
        // The second field is looked up among the journal's defaults and not in the graduate's
        // row, although it was entered on the same tab.
        QCOMPARE(FrdoStore::loadDefaults(q).GetValue(FrdoStore::defOksmKey), QString("112"));
    }

    void windowPictures()
    {
        const QString folder = qEnvironmentVariable("GRADIX_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("GRADIX_SCREENSHOTS names no folder");
        Program p;
        openJournal(p);
        // Size and position are fixed because the findings picture below is cut from the screen at
        // the same origin and width.
        p.form->resize(1366, 740);
        p.form->move(0, 0);
        p.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.form.get()));

        p.form->mainList()->selectRow(0);
        p.dialogs.then([&](QDialog &d) {
            auto &editor = static_cast<TStudentsForm &>(d);
            editor.show();
            // The tab is brought to the front before the grab, which captures only what is
            // visible.
            editor.tabs()->setCurrentWidget(editor.frdoTab());
            auto *snils = static_cast<QLineEdit *>(editor.frdoTab()->field(FrdoStore::snilsKey));
            snils->setText("112-233-445 95");
            QTest::qWait(300);
            editor.grab().save(QDir(folder).filePath("frdo-card.png"));
            editor.hide();
            return int(QDialog::Rejected);
        });
        p.trigger("StudentEdit");

        p.prompter.answer(QMessageBox::No);
        p.dialogs.then([&](QDialog &d) {
            d.move(200, 120);
            d.show();
            QTest::qWait(300);
            // The screen is captured instead of the dialog so that the picture shows the findings
            // window lying over the main window.
            p.form->screen()->grabWindow(0).copy(QRect(0, 0, 1366, 768)).save(QDir(folder).filePath("frdo-findings.png"));
            return int(QDialog::Rejected);
        });
        p.trigger("ExportFrdo");
        QVERIFY(QFile::exists(QDir(folder).filePath("frdo-findings.png")));
    }
};

QTEST_MAIN(TestFrdoExportWindow)
#include "test_frdo_export_window.moc"
