/*
 * Drives the program's print commands through a main window and checks what reaches the preview,
 * the check window and the message boxes. Each test builds its own Program; most call open() to
 * load a journal of three graduates, then choose rows and trigger an action by its object name.
 * Handlers for the expected windows are queued in p.dialogs before the trigger, because the
 * windows come up inside it. The prepared pages are read back from frxReport1() as a text dump,
 * and one test compares that dump with what gradix-cli prints.
 */
#include "ProgramFixture.h"
#include "printing/PrintJournal.h"

#include "app/CommandTable.h"
#include "cli/CliRun.h"
#include "journal/JournalFile.h"
#include "printing/DocumentKinds.h"
#include "report/PreparedDocument.h"
#include "report/Report.h"

#include <QApplication>
#include <QMenu>
#include <QProgressDialog>
#include <QTreeWidget>

#include <SQLiteCpp/Database.h>

namespace {
// Notes whether a message came while a progress window was on screen.
class WatchingPrompter : public ScriptedPrompter {
public:
    void message(const QString &text) override
    {
        // allWidgets() also returns widgets that exist but are hidden, so a progress window counts
        // only while isVisible() is true.
        for (QWidget *w : QApplication::allWidgets())
            if (qobject_cast<QProgressDialog *>(w) && w->isVisible())
                shownOverProgress = true;
        ScriptedPrompter::message(text);
    }
    // Set once and never cleared, so one message over a progress window during a whole command
    // still shows afterwards.
    bool shownOverProgress = false;
};
} // namespace

#include <SQLiteCpp/Database.h>

class TestPrintCommands : public QObject {
    Q_OBJECT

    // Opens a journal of three graduates in a fresh program.
    void open(Program &p, const QString &firstLine = "41", int kind = 2)
    {
        const QString path = p.files.filePath("group.db3");
        QVERIFY(PrintJournal::create(path, 3, 5, firstLine));
        // Kind 2 needs no update: the journal is used as create() leaves it. Another kind is
        // written straight into the file, and the block closes that connection before the program
        // opens the journal.
        if (kind != 2) {
            SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
            db.exec(QStringLiteral("update properties set listtype=%1").arg(kind).toStdString());
        }
        p.start({"gradix", path});
        QVERIFY(p.form->journalUiState().journalOpen);
        QCOMPARE(p.form->mainList()->rowCount(), 3);
    }

private slots:
    // The window and gradix-cli print through the same run: the same rows give the same pages.
    void windowAndCliPrintTheSamePages_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("number");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QString>("cliRows");
        // The window counts rows from 0 and --rows counts from 1, so ticked rows 0 and 2 are the
        // command line's 1,3.
        QTest::newRow("check draft, two graduates") << "Action22" << int(DocumentKinds::CheckDraft) << QList<int>{0, 2}
                                                   << "1,3";
        QTest::newRow("list of graduates") << "students_list" << int(DocumentKinds::GraduateList) << QList<int>{}
                                           << QString();
    }
    void windowAndCliPrintTheSamePages()
    {
        QFETCH(QString, command);
        QFETCH(int, number);
        QFETCH(QList<int>, ticked);
        QFETCH(QString, cliRows);
        Program p;
        open(p);
        for (int row : ticked)
            p.form->mainList()->setChecked(row, true);
        QString shown;
        // Runs while the preview is open inside trigger(); the value returned is the result the
        // window closes with.
        p.dialogs.then([&](QDialog &) {
            shown = p.form->frxReport1().preparedDocument().dump();
            return int(QDialog::Accepted);
        });
        p.trigger(qPrintable(command));
        QCOMPARE(p.dialogs.shown(), QStringList{"PreviewForm"});
        QStringList args{"print", p.files.filePath("group.db3"), "--document", QString::number(number), "--dump"};
        if (!cliRows.isEmpty())
            args << "--rows" << cliRows;
        const CliRun printed = CliRun::of(args);
        QCOMPARE(printed.code, 0);
        // Two empty dumps would be equal too, so the window's dump must hold something before the
        // comparison means anything.
        QVERIFY(!shown.isEmpty());
        QCOMPARE(printed.out, shown);
    }

    void contextMenuHasTheCertificateLast()
    {
        Program p;
        QStringList names;
        for (QAction *a : p.form->submenu(CommandTable::ContextPrintMenu)->actions())
            names << a->objectName();
        QCOMPARE(names.last(), QStringLiteral("Action19"));
        QCOMPARE(names.first(), QStringLiteral("Action27"));
        QCOMPARE(names.size(), 22);
        QVERIFY(!p.form->action("Action2")->isEnabled());
    }

    // Ticked and selected rows print once each, in list order, into one preview.
    void printsTickedAndSelectedRows()
    {
        Program p;
        open(p);
        p.form->mainList()->setChecked(0, true);
        p.form->mainList()->setChecked(2, true);
        // Row 2 is both ticked and selected and row 0 is only ticked, so the rows to print are 0
        // and 2. Row 1 is neither, and its graduate must be absent from the dump.
        p.form->mainList()->selectRow(2);
        int pages = -1;
        p.dialogs.then([&](QDialog &) {
            pages = int(p.form->frxReport1().preparedDocument().pages.size());
            return int(QDialog::Accepted);
        });
        p.trigger("Action22");
        QCOMPARE(p.dialogs.shown(), QStringList{"PreviewForm"});
        QVERIFY(pages >= 2);
        const QString dump = p.form->frxReport1().preparedDocument().dump();
        QVERIFY(dump.indexOf(QStringLiteral("Константинопольская")) < dump.indexOf(QStringLiteral("Мамедов Али")));
        QVERIFY(!dump.contains(QStringLiteral("Иванов Иван Иванович")));
        QCOMPARE(p.form->frxReport1().name, QStringLiteral("Контрольный черновик"));   // two graduates
        QCOMPARE(p.prompter.messages(), QStringList());
    }

    // A value that cannot be printed is found by the check first, in the same words, and
    // is told once after the preparation, never in a box under the progress window.
    void printTimeErrorsAreFoundFirstAndToldOnce()
    {
        Program p;
        open(p);
        // There is no where clause, so all three graduates get the value that cannot be printed;
        // the counts of 3 below follow from that.
        p.form->journal().workQuery().exec("update students set diplom_mark = -1");
        WatchingPrompter watching;
        // The form keeps a pointer to its prompter. watching is declared after p and so destroyed
        // before it, which is why the test ends by giving the form p.prompter back.
        p.form->setPrompter(&watching);
        for (int row = 0; row < 3; ++row)
            p.form->mainList()->setChecked(row, true);
        QStringList findings;
        p.dialogs.then([&](QDialog &dialog) {
            const auto *tree = dialog.findChild<QTreeWidget *>(QStringLiteral("FindingsTree"));
            // Top-level items are groups and their children are the findings, with the wording in
            // column 1. Without a tree the loop does not run, and the count below then fails with
            // 0 instead of 3.
            for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
                for (int c = 0; c < tree->topLevelItem(i)->childCount(); ++c)
                    findings << tree->topLevelItem(i)->child(c)->text(1);
            return int(QDialog::Accepted);   // "Печатать всё равно"
        });
        p.dialogs.then([](QDialog &) { return int(QDialog::Accepted); });
        p.trigger("Action8");   // the supplement's front side prints the final work's mark
        QCOMPARE(p.dialogs.shown(), (QStringList{"PrintCheckForm", "PreviewForm"}));
        // The check window starts the finding with a capital letter; the message puts it after the
        // graduate's short name and a colon, hence the lower-case text searched for below.
        QCOMPARE(findings.count(QStringLiteral("Не выбрана оценка выпускной работы")), 3);
        QCOMPARE(watching.messages().size(), 1);
        QVERIFY(!watching.shownOverProgress);
        const QString told = watching.messages().first();
        QCOMPARE(told.count(QStringLiteral(": не выбрана оценка выпускной работы")), 3);
        QVERIFY2(told.contains(QStringLiteral("Мамедов А. Г.: не выбрана оценка выпускной работы")), qPrintable(told));
        p.form->setPrompter(&p.prompter);
    }

    // A row that only has the keyboard focus is not chosen: Ctrl+click unselects it.
    void currentRowThatIsNotSelectedIsNotPrinted()
    {
        Program p;
        open(p);
        MainListView *list = p.form->mainList();
        list->setChecked(0, true);
        list->selectRow(2);
        // Deselect clears the selection of row 2 but leaves the current index there, which gives
        // currentRow() 2 and selectedRow() -1. Only the tick on row 0 is left to choose a
        // graduate.
        list->selectionModel()->select(list->model()->index(2, 0),
                                       QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        QCOMPARE(list->currentRow(), 2);
        QCOMPARE(list->selectedRow(), -1);
        p.dialogs.then([](QDialog &) { return int(QDialog::Accepted); });
        p.trigger("Action22");
        QCOMPARE(p.dialogs.shown(), QStringList{"PreviewForm"});
        const QString dump = p.form->frxReport1().preparedDocument().dump();
        QVERIFY(dump.contains(QStringLiteral("Константинопольская")));
        QVERIFY(!dump.contains(QStringLiteral("Мамедов Али")));
    }

    // The 2023 sample of the college diploma is offered for the journals of diploma groups.
    void collegeDiplomaKindsFollowTheJournalKind()
    {
        for (int kind : {2, 3}) {
            Program p;
            open(p, "41", kind);
            QStringList names;
            for (QAction *a : p.form->submenu(CommandTable::PrintMenu)->actions())
                if (a->isVisible())
                    names << a->objectName();
            const bool offered = kind == 3;
            QCOMPARE(names.contains("SpoDiploma2023"), offered);
            QCOMPARE(names.contains("SpoSupplement2023"), offered);
            // For kind 2 indexOf() would give -1, so the place in the menu is checked only where
            // the action is offered.
            if (offered) {
                QCOMPARE(names.indexOf("SpoDiploma2023"), names.indexOf("Action14") + 1);
                QCOMPARE(p.form->action("SpoSupplement2023")->text(),
                         DocumentKinds::DocumentName(DocumentKinds::SpoSupplement2023));
            }
        }
    }

    void missingLayoutOpensNoPreview()
    {
        Program p;
        open(p, "401");     // book lines that agree with the numbers: no findings to show first
        p.form->mainList()->selectRow(0);
        // remove() gives false when there is no such file, so this also proves that the layout was
        // there until now.
        QVERIFY(QFile::remove(DocumentKinds::LayoutPath(DocumentKinds::Diploma)));
        p.trigger("Action4");
        QVERIFY(p.dialogs.shown().isEmpty());
        QCOMPARE(p.prompter.messages(),
                 QStringList{QStringLiteral("Файл \"%1\" не найден, переустановите приложение")
                                 .arg(DocumentKinds::LayoutPath(DocumentKinds::Diploma))});
        // The register book and the list of graduates say the same.
        QVERIFY(QFile::remove(DocumentKinds::LayoutPath(DocumentKinds::RegisterBook)));
        p.trigger("Action27");
        QVERIFY(p.dialogs.shown().isEmpty());
        QCOMPARE(p.prompter.messages().size(), 2);
    }

    void wholeJournalCommands()
    {
        Program p;
        open(p, "401");
        p.dialogs.then([](QDialog &) { return int(QDialog::Accepted); });
        p.dialogs.then([](QDialog &) { return int(QDialog::Accepted); });
        p.trigger("Action27");
        // Both commands prepare into the same report, so the book's dump is taken before the list
        // of graduates replaces it.
        const QString book = p.form->frxReport1().preparedDocument().dump();
        // Three graduates with lines counted from 401 take 401, 402 and 403, so this is the last
        // one's.
        QVERIFY(book.contains(QStringLiteral("\"403\"")));
        p.trigger("students_list");
        QCOMPARE(p.dialogs.shown(), (QStringList{"PreviewForm", "PreviewForm"}));
        QVERIFY(p.form->frxReport1().preparedDocument().dump().contains(QStringLiteral("Список выпускников")));
        QCOMPARE(p.prompter.messages(), QStringList());
    }
};

QTEST_MAIN(TestPrintCommands)
#include "test_print_commands.moc"
