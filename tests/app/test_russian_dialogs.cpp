/*
 * Checks that the translation RussianLanguage installs reaches Qt's own windows: the file, print,
 * page set-up and question dialogs and the calendar. initTestCase() runs before the other tests
 * and installs it on the application, and the tests that open windows rely on that. They show each
 * window for real and then look through its child widgets or its model for the expected Russian
 * words. One test saves pictures instead and is skipped unless a folder is given.
 */
#include "core/InstallFolder.h"
#include "core/RussianLanguage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

// The standard dialogs the program opens speak Russian whatever the system's locale
// (the tests run under LANG=C.UTF-8).
class TestRussianDialogs : public QObject {
    Q_OBJECT

    // Every visible text of the dialog's buttons and labels.
    static QStringList textsOf(QWidget &dialog)
    {
        // findChildren() goes through the whole tree, hidden widgets included. The & that marks a
        // shortcut letter is taken out of a copy of the text, so "&Открыть" would be compared as
        // "Открыть".
        QStringList texts;
        for (const QAbstractButton *b : dialog.findChildren<QAbstractButton *>())
            texts << b->text().remove(QLatin1Char('&'));
        for (const QLabel *l : dialog.findChildren<QLabel *>())
            texts << l->text().remove(QLatin1Char('&'));
        return texts;
    }

private slots:
    void initTestCase()
    {
        InstallFolder::setPath(QStringLiteral(GRADIX_BIN_DIR));
        const QString loaded = RussianLanguage::install(*qApp);
        // The build puts a copy beside the program, so it is found without Qt's folder.
        QCOMPARE(QDir::cleanPath(loaded),
                 QDir(QStringLiteral(GRADIX_BIN_DIR)).filePath(QStringLiteral("translations/qtbase_ru.qm")));
    }

    void lookupFallsBackToQtsFolder()
    {
        InstallFolder::setPath(QDir::tempPath());
        const QString found = RussianLanguage::findQtTranslation();
        // Put back before the checks: a failing QVERIFY leaves the function at once, and the later
        // tests would otherwise run with the temporary folder.
        InstallFolder::setPath(QStringLiteral(GRADIX_BIN_DIR));
        QVERIFY2(!found.isEmpty(), "qtbase_ru.qm is in none of the folders searched");
        QVERIFY(found.endsWith(QStringLiteral("qtbase_ru.qm")));
    }

    void dialogsSpeakRussian_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("open") << "open" << QStringList{"Открыть", "Отмена"};
        QTest::newRow("save") << "save" << QStringList{"Сохранить", "Отмена"};
        QTest::newRow("print") << "print" << QStringList{"Печать", "Отмена", "Свойства"};
        QTest::newRow("page set-up") << "page" << QStringList{"Отмена"};
        QTest::newRow("question") << "question" << QStringList{"Да", "Нет", "Отмена"};
    }

    void dialogsSpeakRussian()
    {
        QFETCH(QString, dialog);
        QFETCH(QStringList, expected);
        // Declared before shown, so it is destroyed after the dialog that holds a pointer to it.
        QPrinter printer;
        std::unique_ptr<QWidget> shown;
        if (dialog == QLatin1String("open") || dialog == QLatin1String("save")) {
            auto *files = new QFileDialog;
            // A native dialog has no Qt buttons or labels for textsOf() to find.
            files->setOption(QFileDialog::DontUseNativeDialog);
            files->setAcceptMode(dialog == QLatin1String("open") ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
            shown.reset(files);
        } else if (dialog == QLatin1String("print")) {
            shown = std::make_unique<QPrintDialog>(&printer);
        } else if (dialog == QLatin1String("page")) {
            shown = std::make_unique<QPageSetupDialog>(&printer);
        } else {
            // Any name other than the four above gives the message box. Its buttons are standard
            // ones, so their words come from the translation and not from the strings passed here.
            shown = std::make_unique<QMessageBox>(QMessageBox::Question, QStringLiteral("Сохранить"),
                                                  QStringLiteral("Сохранить файл?"),
                                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        }
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        const QStringList texts = textsOf(*shown);
        for (const QString &text : expected)
            QVERIFY2(texts.contains(text), qPrintable(QStringLiteral("«%1» not among: %2").arg(text, texts.join(" | "))));
        // The list is searched for whole texts: each word here stands for a button or label left
        // entirely in English.
        for (const char *english : {"Cancel", "Open", "Save", "Print", "Yes", "No", "Look in:", "File name:"})
            QVERIFY2(!texts.contains(QString::fromLatin1(english)), english);
        shown->close();
    }

    // The kind column of the file dialog's detailed view names a folder in Russian.
    void fileDialogNamesFoldersInRussian()
    {
        // A new folder with a single subfolder, so the first row of the view can only be that one.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Выпуск")));
        QFileDialog files(nullptr, QString(), dir.path());
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.setViewMode(QFileDialog::Detail);
        files.show();
        QVERIFY(QTest::qWaitForWindowExposed(&files));
        auto *view = files.findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(view);
        QAbstractItemModel *model = view->model();
        QModelIndex folder;
        // The file dialog reads the folder in the background, so the index is asked for again
        // until it is valid: first at a point near the view's corner, then as the first row under
        // the root.
        QTRY_VERIFY((folder = view->indexAt(QPoint(5, 5))).isValid()
                    || (folder = model->index(0, 0, view->rootIndex())).isValid());
        QTRY_COMPARE(model->index(folder.row(), 0, folder.parent()).data().toString(), QStringLiteral("Выпуск"));
        // Column 2 of Qt's file system model is the kind, after the name and the size.
        QCOMPARE(model->index(folder.row(), 2, folder.parent()).data().toString(), QStringLiteral("Папка"));
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Тип"));
    }

    // Pictures of the open dialog and the calendar into the folder GRADIX_SCREENSHOTS
    // names (run under Xvfb).
    void windowPictures()
    {
        const QString folder = qEnvironmentVariable("GRADIX_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("GRADIX_SCREENSHOTS names no folder");
        QFileDialog files(nullptr, QStringLiteral("Открыть"), QDir::homePath(), QStringLiteral("Файл журналов (*.db3)"));
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.show();
        QVERIFY(QTest::qWaitForWindowExposed(&files));
        // Exposed means the window is on screen; the extra wait gives it time to finish drawing
        // before the picture is taken.
        QTest::qWait(200);
        QVERIFY(files.grab().save(folder + "/open-dialog.png"));
        QPrinter printer;
        QPrintDialog print(&printer);
        print.show();
        QVERIFY(QTest::qWaitForWindowExposed(&print));
        QTest::qWait(200);
        QVERIFY(print.grab().save(folder + "/print-dialog.png"));
        QCalendarWidget calendar;
        calendar.setSelectedDate(QDate(2026, 12, 15));
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        QTest::qWait(100);
        QVERIFY(calendar.grab().save(folder + "/calendar.png"));
    }

    void calendarIsRussian()
    {
        QCalendarWidget calendar;
        calendar.setCurrentPage(2026, 12);
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        // The calendar takes its first day and the month and day names from its locale, not from
        // qtbase_ru.qm, so this test covers a part of the set-up that the dialogs do not.
        QCOMPARE(calendar.firstDayOfWeek(), Qt::Monday);
        QStringList texts;
        for (const QAbstractButton *b : calendar.findChildren<QAbstractButton *>())
            texts << b->text();
        QVERIFY2(texts.contains(QStringLiteral("декабрь")), qPrintable(texts.join(" | ")));
        // The first column of the day table is Monday, named in Russian.
        const auto *days = calendar.findChild<QTableView *>();
        QVERIFY(days);
        // Row 0 of the calendar's model holds the day names and column 0 the week numbers, so
        // column 1 is the first day.
        QCOMPARE(days->model()->index(0, 1).data().toString(), QStringLiteral("пн"));
    }
};

QTEST_MAIN(TestRussianDialogs)
#include "test_russian_dialogs.moc"
