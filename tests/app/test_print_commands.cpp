#include "ProgramFixture.h"
#include "printing/PrintJournal.h"

#include "app/CommandTable.h"
#include "printing/DocumentKinds.h"
#include "report/PreparedDocument.h"
#include "report/Report.h"

#include <QMenu>

#include <SQLiteCpp/Database.h>

class TestPrintCommands : public QObject {
    Q_OBJECT

    // Opens a journal of three graduates in a fresh program.
    void open(Program &p, const QString &firstLine = "41", int kind = 2)
    {
        const QString path = p.files.filePath("group.db3");
        QVERIFY(PrintJournal::create(path, 3, 5, firstLine));
        if (kind != 2) {
            SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
            db.exec(QStringLiteral("update properties set listtype=%1").arg(kind).toStdString());
        }
        p.start({"gradix", path});
        QVERIFY(p.form->journalUiState().journalOpen);
        QCOMPARE(p.form->mainList()->rowCount(), 3);
    }

private slots:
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
        QCOMPARE(p.form->frxReport1().name, QStringLiteral("Предварительный просмотр - Мамедов Али Гусейн оглы"));
        QCOMPARE(p.prompter.messages(), QStringList());
    }

    // A row that only has the keyboard focus is not chosen: Ctrl+click unselects it.
    void currentRowThatIsNotSelectedIsNotPrinted()
    {
        Program p;
        open(p);
        MainListView *list = p.form->mainList();
        list->setChecked(0, true);
        list->selectRow(2);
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
        const QString book = p.form->frxReport1().preparedDocument().dump();
        QVERIFY(book.contains(QStringLiteral("\"403\"")));
        p.trigger("students_list");
        QCOMPARE(p.dialogs.shown(), (QStringList{"PreviewForm", "PreviewForm"}));
        QVERIFY(p.form->frxReport1().preparedDocument().dump().contains(QStringLiteral("Список выпускников")));
        QCOMPARE(p.prompter.messages(), QStringList());
    }
};

QTEST_MAIN(TestPrintCommands)
#include "test_print_commands.moc"
