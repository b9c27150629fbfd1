// The check before printing in the program: the command of the print menu, the
// findings window and what its buttons and a double click do.
#include "ProgramFixture.h"
#include "printing/PrintJournal.h"

#include "app/CommandTable.h"
#include "app/MainListView.h"
#include "app/TPrintCheckForm.h"
#include "cards/CardStore.h"
#include "core/UserDataFolder.h"
#include "printing/FactoryLayouts.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

// Runs the check before printing on a small journal with known faults. The tests queue steps that
// receive the open findings window, copy what they need into local variables and compare after
// p.trigger() has returned. Only the test of the wrapping text uses the window without a Program.
class TestPrintCheckWindow : public QObject {
    Q_OBJECT

    // A journal of three graduates: the second without a date of issue, the
    // third with a double blank in the name, the first with a blank at its end.
    QString makeJournal(Program &p)
    {
        const QString path = p.files.filePath("Группа.db3");
        // An empty path tells the caller that the journal could not be made.
        if (!PrintJournal::create(path, 3, 8))
            return {};
        // The cards are changed directly in the file before the program starts; the connection
        // closes when the function returns, ahead of p.start().
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
        TGradixZQuery q(db);
        CardStore store(q);
        const QStringList ids = store.cardIds();
        // Loads the whole card, sets one key and saves it again, so that the other values of the
        // graduate are kept.
        auto change = [&](int i, const char *key, const QString &value) {
            TSettings card = store.LoadCard(ids.at(i));
            card.SetValue(key, value);
            store.SaveCard(ids.at(i), card);
        };
        change(0, "FIOEdit", "Константинопольская-Преображенская Александра Вячеславовна ");
        // This date counts as "no date" and leads to an error, not to a date in the past.
        change(1, "VidDateEdit", "01.01.1900");
        change(2, "FIOEdit", "Мамедов  Али Гусейн оглы");
        return path;
    }

    // The layouts are installed before the start. Every row is ticked afterwards, so the check
    // covers all three graduates.
    void openJournal(Program &p)
    {
        FactoryLayouts::install(UserDataFolder::read());
        p.start({"gradix", makeJournal(p)});
        for (int r = 0; r < p.form->mainList()->rowCount(); ++r)
            p.form->mainList()->setChecked(r, true);
    }

    static QStringList topLevelTexts(const QTreeWidget *tree)
    {
        QStringList texts;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            texts << tree->topLevelItem(i)->text(0);
        return texts;
    }

private slots:
    void commandShowsFindingsErrorsFirst()
    {
        Program p;
        openJournal(p);
        QVERIFY(p.form->action("PrintCheckAction")->isEnabled());
        QStringList groups, firstFields;
        QString summary;
        bool printButtonsHidden = false;
        // The step only collects values: QCOMPARE and QVERIFY leave the function with a plain
        // return, which does not fit a lambda that returns int.
        p.dialogs.then([&](QDialog &d) {
            auto &form = static_cast<TPrintCheckForm &>(d);
            groups = topLevelTexts(form.findingsTree());
            for (int i = 0; i < form.findingsTree()->topLevelItemCount(); ++i)
                firstFields << form.findingsTree()->topLevelItem(i)->child(0)->text(0);
            summary = form.findChild<QLabel *>("SummaryLabel")->text();
            // Opened from the menu, the window has no print job waiting, so the two buttons that
            // decide about one are hidden.
            printButtonsHidden = form.printAnywayButton()->isHidden() && form.fixButton()->isHidden();
            return int(QDialog::Rejected);
        });
        p.trigger("PrintCheckAction");
        QCOMPARE(p.dialogs.shown().last(), QString("PrintCheckForm"));
        // Graduates with errors first, in list order; then warnings only.
        QCOMPARE(groups.size(), 3);
        // The number in front is the place in the journal's list and does not follow the sorting:
        // 2 and 3 have errors and come first, 1 has only a warning.
        QVERIFY2(groups[0].startsWith("2. Иванов") && groups[1].startsWith("3. Мамедов") &&
                     groups[2].startsWith("1. Константинопольская"),
                 qPrintable(groups.join(" | ")));
        QCOMPARE(firstFields, (QStringList{"Дата выдачи", "Фамилия, имя и отчество", "Фамилия, имя и отчество"}));
        QVERIFY2(summary.contains("Проверено выпускников: 3") && summary.contains("Ошибок: 2, предупреждений: 1"),
                 qPrintable(summary));
        QVERIFY(printButtonsHidden);
    }

    void otherDocumentChecksAgain()
    {
        Program p;
        openJournal(p);
        // Starting from -1 keeps a step that never ran from looking like the expected 0 findings.
        int before = -1, after = -1;
        p.dialogs.then([&](QDialog &d) {
            auto &form = static_cast<TPrintCheckForm &>(d);
            before = form.findingsTree()->topLevelItemCount();
            // The reverse side prints neither the name nor the number.
            form.documentBox()->setCurrentIndex(form.documentBox()->findData(14));
            // setCurrentIndex() does not send activated(), which Qt reserves for a choice by the
            // user, so the signal is sent by hand to start the new check.
            emit form.documentBox()->activated(form.documentBox()->currentIndex());
            after = form.findingsTree()->topLevelItemCount();
            return int(QDialog::Rejected);
        });
        p.trigger("PrintCheckAction");
        QCOMPARE(before, 3);
        QCOMPARE(after, 0);
    }

    void doubleClickOpensTheCardAtTheField()
    {
        Program p;
        openJournal(p);
        // Starts on row 0, so that row 1 at the end proves that opening the finding moved the list
        // to the graduate concerned.
        p.form->mainList()->selectRow(0);
        p.dialogs.then([&](QDialog &d) {
            auto &form = static_cast<TPrintCheckForm &>(d);
            // The first group is the second graduate, because errors come first, and its only
            // planted fault is the missing date of issue.
            QTreeWidgetItem *issueDate = form.findingsTree()->topLevelItem(0)->child(0);
            // Opens the card inside this step; the step queued below answers that inner dialog
            // before the call returns.
            form.openFinding(issueDate);
            return d.result();
        });
        QString focused;
        p.dialogs.then([&](QDialog &d) {
            d.show();   // the editor puts the focus where it is shown
            if (QWidget *w = d.focusWidget())
                focused = w->objectName();
            d.hide();
            return int(QDialog::Rejected);
        });
        p.trigger("PrintCheckAction");
        QCOMPARE(p.dialogs.shown().size(), 2);
        QCOMPARE(p.form->mainList()->currentRow(), 1);
        QCOMPARE(focused, QStringLiteral("VidDateEdit"));
    }

    // The card opened from the findings is saved with its date of issue: the window is
    // still there and no longer lists that graduate. Only ticked and selected rows count.
    void findingsStayOpenAndRefreshAfterTheCard()
    {
        Program p;
        FactoryLayouts::install(UserDataFolder::read());
        p.start({"gradix", makeJournal(p)});
        MainListView *list = p.form->mainList();
        // Without a selection only the two ticks count, which is why the summary must say 2 and
        // not 3.
        list->clearSelection();
        list->setChecked(0, true);
        list->setChecked(1, true);
        int before = 0, after = 0;
        QString summaryBefore, summaryAfter;
        bool stillOpen = false;
        // Counts the findings below the graduates and not the graduates themselves, as one
        // graduate may have several.
        const auto findings = [](const QTreeWidget *tree) {
            int n = 0;
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                n += tree->topLevelItem(i)->childCount();
            return n;
        };
        p.dialogs.then([&](QDialog &d) {
            auto &form = static_cast<TPrintCheckForm &>(d);
            before = findings(form.findingsTree());
            summaryBefore = form.findChild<QLabel *>("SummaryLabel")->text();
            QTreeWidgetItem *issueDate = nullptr;
            for (int i = 0; i < form.findingsTree()->topLevelItemCount(); ++i)
                for (int c = 0; c < form.findingsTree()->topLevelItem(i)->childCount(); ++c)
                    if (form.findingsTree()->topLevelItem(i)->child(c)->text(0).contains("ата выдачи"))
                        issueDate = form.findingsTree()->topLevelItem(i)->child(c);
            // If the finding is missing, the step ends here; stillOpen stays false and the test
            // fails.
            if (!issueDate)
                return int(QDialog::Rejected);
            // The findings may be rebuilt during this call, so the item is not used afterwards and
            // the tree is read anew.
            form.openFinding(issueDate);
            // The card ends with Accepted, which is 1; a result of 0 here shows that it was not
            // passed on to the findings window.
            stillOpen = d.result() == 0 && !form.findingsTree()->isHidden();
            after = findings(form.findingsTree());

            summaryAfter = form.findChild<QLabel *>("SummaryLabel")->text();
            return int(QDialog::Rejected);
        });
        // Plays the user in the card: enters the missing date and accepts, which saves the card.
        p.dialogs.then([&](QDialog &d) {
            auto *date = d.findChild<QLineEdit *>("VidDateEdit");
            date->setText("28.06.2012"); // after the order of 26.06.2012
            return int(QDialog::Accepted);
        });
        p.trigger("PrintCheckAction");
        QCOMPARE(p.dialogs.shown(), (QStringList{"PrintCheckForm", "StudentsForm"}));
        QVERIFY2(summaryBefore.contains("Проверено выпускников: 2"), qPrintable(summaryBefore));
        QVERIFY(stillOpen);
        QVERIFY(before > 0);
        // Exactly one finding goes away, the missing date; the warning about the first graduate's
        // name stays.
        QCOMPARE(after, before - 1);
        // The repeated check still covers both graduates, although one of them has nothing left to
        // show.
        QVERIFY2(summaryAfter.contains("Проверено выпускников: 2"), qPrintable(summaryAfter));
    }

    void nothingChosenIsSaid()
    {
        Program p;
        FactoryLayouts::install(UserDataFolder::read());
        p.start({"gradix", makeJournal(p)});
        // A current row could count as chosen even without a tick, so the current index is removed
        // as well as the selection.
        p.form->mainList()->setCurrentIndex(QModelIndex());
        p.form->mainList()->clearSelection();
        p.trigger("PrintCheckAction");
        QVERIFY(!p.dialogs.shown().contains("PrintCheckForm"));
        QCOMPARE(p.prompter.messages().size(), 1);
    }

    // Covers the four outcomes: faults and back to fixing, faults and printing anyway, no faults,
    // and a document that is not checked. In the last two rows the answer is not used, because no
    // findings window appears.
    void beforePrintingOntoBlanks_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("faults");
        QTest::addColumn<int>("answer");        // to the findings window
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("fix") << "Action4" << true << int(QDialog::Rejected) << QStringList{"PrintCheckForm"};
        QTest::newRow("print anyway") << "Action4" << true << int(QDialog::Accepted)
                                      << QStringList{"PrintCheckForm", "PreviewForm"};
        QTest::newRow("nothing found") << "Action4" << false << 0 << QStringList{"PreviewForm"};
        QTest::newRow("check draft is plain paper") << "Action22" << true << 0 << QStringList{"PreviewForm"};
    }
    void beforePrintingOntoBlanks()
    {
        QFETCH(QString, command);
        QFETCH(bool, faults);
        QFETCH(int, answer);
        QFETCH(QStringList, shown);
        Program p;
        FactoryLayouts::install(UserDataFolder::read());
        QString path = p.files.filePath("clean.db3");
        // With faults the path is replaced by that of the journal with planted errors; otherwise
        // an untouched journal is created at the first path. Either way a failure ends the test
        // here.
        QVERIFY(faults ? !(path = makeJournal(p)).isEmpty() : PrintJournal::create(path, 3, 8));
        p.start({"gradix", path});
        // Row 1 is the graduate without a date of issue, so the faulty journal is sure to give an
        // error.
        p.form->mainList()->setChecked(1, true);
        bool fixIsDefault = false;
        // This step is queued only where the findings window is expected; otherwise the preview
        // would take it and be cast to the wrong type.
        if (shown.first() == QLatin1String("PrintCheckForm"))
            p.dialogs.then([&](QDialog &d) {
                fixIsDefault = static_cast<TPrintCheckForm &>(d).fixButton()->isDefault();
                return answer;
            });
        // Closes the preview. In the "fix" row no preview follows, and the step is left over.
        p.dialogs.thenReject();
        p.trigger(qPrintable(command));
        QCOMPARE(p.dialogs.shown(), shown);
        // Where the window appears, its default button must be the one for fixing, so that Enter
        // does not print onto a blank; in the other rows the flag stays false.
        QCOMPARE(fixIsDefault, shown.first() == QLatin1String("PrintCheckForm"));
    }

    // A finding longer than its column wraps onto more lines instead of being cut off.
    void longFindingWraps()
    {
        TPrintCheckForm form;
        PrintFinding f;
        f.row = 0;
        f.graduate = QStringLiteral("Иванов Иван Иванович");
        f.fieldKey = QStringLiteral("VKRBallEdit");
        f.field = QStringLiteral("Выпускная работа: оценка");
        f.text = QStringLiteral("Оценка выпускной работы: в списке оценок журнала нет оценки номер 13; "
                                "выберите оценку в карточке или дополните список оценок шаблона журнала");
        form.setFindings({f}, 1);
        form.resize(700, 400);
        form.show();
        // The row height depends on the real column width, so it is measured only once the window
        // is on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTreeWidgetItem *item = form.findingsTree()->topLevelItem(0)->child(0);
        const int lineHeight = form.findingsTree()->fontMetrics().height();
        // Two line heights are the least that wrapped text can take; on failure the measured
        // height is printed.
        QVERIFY2(form.findingsTree()->visualItemRect(item).height() >= 2 * lineHeight,
                 qPrintable(QString::number(form.findingsTree()->visualItemRect(item).height())));
        // Wider, the same text needs fewer lines.
        const int narrow = form.findingsTree()->visualItemRect(item).height();
        form.resize(1300, 400);
        // Lets the resize reach the tree before the height is measured again.
        QCoreApplication::processEvents();
        QVERIFY(form.findingsTree()->visualItemRect(item).height() < narrow);
    }

    // Writes a picture of the findings window over the main window into the folder that
    // GRADIX_SCREENSHOTS names (run under Xvfb with a screen of 1280x900 or more).
    void windowPicture()
    {
        const QString folder = qEnvironmentVariable("GRADIX_SCREENSHOTS");
        // Without a folder there is nowhere to write, so the test is skipped and not failed.
        if (folder.isEmpty())
            QSKIP("GRADIX_SCREENSHOTS names no folder");
        Program p;
        openJournal(p);
        p.form->resize(900, 560);
        p.form->move(20, 20);
        p.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.form.get()));
        p.dialogs.then([&](QDialog &d) {
            d.move(160, 120);
            d.show();
            // Gives the window time to be painted before the picture is taken.
            QTest::qWait(300);
            // grab() draws the dialog alone, while the screen picture below also shows the main
            // window behind it.
            d.grab().save(QDir(folder).filePath("print-check.png"));
            QScreen *screen = p.form->screen();
            // Window 0 stands for the whole screen; the copy keeps its upper left part of 1100 by
            // 700.
            screen->grabWindow(0).copy(QRect(0, 0, 1100, 700)).save(QDir(folder).filePath("print-check-over-main.png"));
            return int(QDialog::Rejected);
        });
        p.trigger("PrintCheckAction");
        QVERIFY(QFile::exists(QDir(folder).filePath("print-check.png")));
        // The same findings before the diplomas are printed.
        p.dialogs.then([&](QDialog &d) {
            d.move(160, 120);
            d.show();
            QTest::qWait(300);
            p.form->screen()->grabWindow(0).copy(QRect(0, 0, 1100, 700)).save(QDir(folder).filePath("print-check-before-printing.png"));
            return int(QDialog::Rejected);
        });
        p.trigger("Action4");
    }
};

QTEST_MAIN(TestPrintCheckWindow)
#include "test_print_check_window.moc"
