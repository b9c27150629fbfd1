/*
 * Drives the template list window and the editor it opens, without a person at the screen. The
 * form's dialog call is replaced by a function that runs the next queued step on the editor and
 * returns the button pressed, and its questions and messages go to a scripted prompter. A test
 * queues steps and answers first, then triggers a command by name, then looks at the files in a
 * temporary folder, the list and the recorded messages. The editor, form and folder are built anew
 * for every test, while the prompter lives through them all.
 */
#include "cards/CardGrid.h"
#include "cards/TStudentsForm.h"
#include "core/ScriptedPrompter.h"
#include "templates/TTemplatesForm.h"
#include "templates/TemplateFolder.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QToolBar>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using CardKeys::ListId;

class TestTemplatesForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void createInKind2HoldsNoPersonalFields();
    void renameLeavesOneFile();
    void copyAndCancelledCopy();
    void emptiedCellIsGoneAfterSaving();
    void templateWithoutMarksShowsDefaults();
    void badNameKeepsTheEditorOpen();
    void deleteAsksFirst();
    void damagedTemplateIsNamedAndTheListOpens();
    void existingNameIsReplacedOnlyWhenConfirmed_data();
    void existingNameIsReplacedOnlyWhenConfirmed();
    void deviceNamesAreRefused();
    void missingFolderIsMadeAndTheListOpens();
    void toolBarShowsEveryCommand();
    void windowPictures();

private:
    // The editor's answers, one per showing: fill it, return the button.
    QList<std::function<int(TStudentsForm &)>> steps_;
    // Counts every showing of a dialog, also those for which no step was queued.
    int shown_ = 0;
    // Picks a template by its exact name. The list must already show it, so a test that writes
    // files itself calls FillList() first.
    void select(const QString &name)
    {
        const auto items = form_->list()->findItems(name, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        form_->list()->setCurrentItem(items.first());
    }
    // Sorted by name, so that tests can compare the whole list; other files in the folder are left
    // out.
    QStringList files() const { return QDir(dir_->path()).entryList({"*.dtmpl"}, QDir::Files, QDir::Name); }
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TStudentsForm> editor_;
    std::unique_ptr<TTemplatesForm> form_;
    ScriptedPrompter prompter_;
    // The form gets this through a callback and not as a copy, so it sees the current value
    // whenever it asks.
    int kind_ = 2;
};

// Qt Test runs this before each test function and each data row. The editor has to exist before
// the form, which is built on a reference to it.
void TestTemplatesForm::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    editor_ = std::make_unique<TStudentsForm>();
    editor_->setPrompter(&prompter_);
    form_ = std::make_unique<TTemplatesForm>(*editor_);
    form_->setPrompter(&prompter_);
    form_->setTemplateFolder(dir_->path());
    form_->setKindSource([this] { return kind_; });
    // Takes the place of a modal loop, which would wait for a user. With no step left it answers
    // as if cancelled, so an unexpected showing ends by itself and still shows up in shown_.
    form_->setDialogExec([this](QDialog &) {
        ++shown_;
        if (steps_.isEmpty())
            return int(QDialog::Rejected);
        return steps_.takeFirst()(*editor_);
    });
    // A test that failed halfway may have left steps behind; they must not run in the next one.
    steps_.clear();
    shown_ = 0;
    kind_ = 2;
    prompter_.clearRecords();
}

// The form goes first because it was built on a reference to the editor. The folder stays until
// the next init() puts a new one in its place.
void TestTemplatesForm::cleanup()
{
    form_.reset();
    editor_.reset();
}

void TestTemplatesForm::createInKind2HoldsNoPersonalFields()
{
    steps_ << [](TStudentsForm &e) {
        e.templateNameEdit()->setText("Экономика");
        qobject_cast<QLineEdit *>(e.field("SpecialnostEdit"))->setText("Экономика и бухгалтерский учёт");
        qobject_cast<QLineEdit *>(e.field("KvalifyEdit"))->setText("Бухгалтер");
        // A personal field is filled on purpose: its key must be missing from the file even though
        // the editor held a value.
        qobject_cast<QLineEdit *>(e.field("FIOEdit"))->setText("Не должно попасть");
        e.grid(ListId::Disc)->setCellText(1, 1, "Математика");
        return int(QDialog::Accepted);
    };
    form_->command("CreateTmpl")->trigger();
    QCOMPARE(files(), QStringList({"Экономика.dtmpl"}));
    QCOMPARE(form_->list()->count(), 1);
    const TSettings templ = TemplateFolder(dir_->path()).read("Экономика");
    QCOMPARE(templ.GetValue("SpecialnostEdit"), QString("Экономика и бухгалтерский учёт"));
    QCOMPARE(templ.GetValue("KvalifyEdit"), QString("Бухгалтер"));
    QCOMPARE(templ.GetValue("Disc_1_1"), QString("Математика"));
    // The marks were not typed in the step, so these values are the editor's defaults, which are
    // saved with the template.
    QCOMPARE(templ.GetValue("m2"), QString("2. неудовлетворительно"));
    QCOMPARE(templ.GetValue("ii1"), QString("1. сдал"));
    for (const char *key : {"FIOEdit", "BirthDayEdit", "DiplomSNEdit", "SexBox"})
        QVERIFY2(!templ.contains(key), key);
    QCOMPARE(editor_->mode(), TStudentsForm::Mode::Template);
    // The editor was never really shown, so isVisible() would be false here. isVisibleTo() tells
    // whether the field would appear together with its window.
    QVERIFY(editor_->templateNameEdit()->isVisibleTo(editor_.get()));
}

void TestTemplatesForm::renameLeavesOneFile()
{
    TSettings t;
    t.SetValue("SpecialnostEdit", "Право");
    QVERIFY(TemplateFolder(dir_->path()).save("Право", t));
    // The file was written past the form, so the list has to be read again before the template can
    // be selected.
    form_->FillList();
    select("Право");
    steps_ << [](TStudentsForm &e) {
        // The check macros leave by a plain return, which does not compile in a lambda that
        // returns int; hence the small void lambda around each. A failed check leaves only that
        // inner lambda, and the step goes on to return its button.
        [&] { QCOMPARE(e.templateNameEdit()->text(), QString("Право")); }();
        [&] { QCOMPARE(e.fieldValue("SpecialnostEdit"), QString("Право")); }();
        e.templateNameEdit()->setText("Право 2011");
        return int(QDialog::Accepted);
    };
    form_->command("EditTmpl")->trigger();
    // Saving under a new name must also remove the old file, or the template would be there twice.
    QCOMPARE(files(), QStringList({"Право 2011.dtmpl"}));
    QCOMPARE(TemplateFolder(dir_->path()).read("Право 2011").GetValue("SpecialnostEdit"), QString("Право"));
    QCOMPARE(form_->list()->count(), 1);
}

void TestTemplatesForm::copyAndCancelledCopy()
{
    TSettings t;
    t.SetValue("KvalifyEdit", "Юрист");
    QVERIFY(TemplateFolder(dir_->path()).save("Право", t));
    form_->FillList();
    select("Право");
    // No step is queued, so the dialog answers with Rejected and nothing may be written.
    form_->command("CopyTmpl")->trigger(); // cancelled
    QCOMPARE(files(), QStringList({"Право.dtmpl"}));
    select("Право");
    steps_ << [](TStudentsForm &e) {
        // A copy opens with an empty name but with the fields of its source: KvalifyEdit is not
        // typed in this step, yet it is checked in the new file below.
        [&] { QVERIFY(e.templateNameEdit()->text().isEmpty()); }();
        e.templateNameEdit()->setText("Копия");
        return int(QDialog::Accepted);
    };
    form_->command("CopyTmpl")->trigger();
    QCOMPARE(files(), QStringList({"Копия.dtmpl", "Право.dtmpl"}));
    QCOMPARE(TemplateFolder(dir_->path()).read("Копия").GetValue("KvalifyEdit"), QString("Юрист"));
    QCOMPARE(shown_, 2);
}

void TestTemplatesForm::emptiedCellIsGoneAfterSaving()
{
    TSettings t;
    t.SetValue("DiscCount", "1");
    t.SetValue("Disc_1_1", "Математика");
    t.SetValue("Disc_1_4", "36");
    QVERIFY(TemplateFolder(dir_->path()).save("А", t));
    form_->FillList();
    select("А");
    steps_ << [](TStudentsForm &e) {
        // Key and cell match by numbers: Disc_1_4 is row 1, column 4 of the Disc grid. Emptying
        // the cell must drop the key from the file.
        e.grid(ListId::Disc)->setCellText(1, 4, "");
        return int(QDialog::Accepted);
    };
    form_->command("EditTmpl")->trigger();
    QVERIFY(!TemplateFolder(dir_->path()).read("А").contains("Disc_1_4"));
    select("А");
    // The same editor object is opened again, so this also shows that no old cell text is left in
    // the grid.
    steps_ << [](TStudentsForm &e) {
        [&] { QCOMPARE(e.grid(ListId::Disc)->cellText(1, 4), QString()); }();
        [&] { QCOMPARE(e.grid(ListId::Disc)->cellText(1, 1), QString("Математика")); }();
        return int(QDialog::Rejected);
    };
    form_->command("EditTmpl")->trigger();
    // Proves that the second step really ran; had the editor not opened, its checks would have
    // been skipped without a failure.
    QVERIFY(steps_.isEmpty());
}

void TestTemplatesForm::templateWithoutMarksShowsDefaults()
{
    // The editor is used for one template after another. Text left in a grid must not show up in a
    // template that has no marks of its own.
    editor_->markListGrid()->setCellText(1, 1, "от прошлого шаблона");
    TSettings t;
    t.SetValue("KvalifyEdit", "Юрист");
    QVERIFY(TemplateFolder(dir_->path()).save("Б", t));
    form_->FillList();
    select("Б");
    steps_ << [](TStudentsForm &e) {
        // The grid shows the text without its number: the default saved as "2.
        // неудовлетворительно" under m2 stands here as "неудовлетворительно".
        [&] { QCOMPARE(e.markListGrid()->cellText(1, 1), QString("неудовлетворительно")); }();
        [&] { QCOMPARE(e.entranceGrid()->cellText(1, 1), QString("сдал")); }();
        return int(QDialog::Rejected);
    };
    form_->command("EditTmpl")->trigger();
    QVERIFY(steps_.isEmpty());
}

// A refused name gives one message and opens the editor again, so two steps are used by a single
// command. The second step corrects only the name.
void TestTemplatesForm::badNameKeepsTheEditorOpen()
{
    steps_ << [](TStudentsForm &e) {
        e.templateNameEdit()->setText("../вне папки");
        qobject_cast<QLineEdit *>(e.field("KvalifyEdit"))->setText("Юрист");
        return int(QDialog::Accepted);
    };
    steps_ << [](TStudentsForm &e) {
        [&] { QCOMPARE(e.fieldValue("KvalifyEdit"), QString("Юрист")); }(); // what was typed is there
        e.templateNameEdit()->setText("Право");
        return int(QDialog::Accepted);
    };
    form_->command("CreateTmpl")->trigger();
    QCOMPARE(prompter_.messages().size(), 1);
    QVERIFY(prompter_.messages().first().contains("../вне папки"));
    QCOMPARE(files(), QStringList({"Право.dtmpl"}));
    // The bad name points one level above the folder, so that place is checked as well.
    QVERIFY(!QFile::exists(QDir(dir_->path()).filePath("../вне папки.dtmpl")));
}

void TestTemplatesForm::deleteAsksFirst()
{
    QVERIFY(TemplateFolder(dir_->path()).save("В", TSettings()));
    form_->FillList();
    form_->command("DeleteTmpl")->trigger(); // nothing selected: nothing asked
    QVERIFY(prompter_.questions().isEmpty());
    select("В");
    // The answer has to be queued before the command, because the question is asked while
    // trigger() runs.
    prompter_.answer(QMessageBox::No);
    form_->command("DeleteTmpl")->trigger();
    QCOMPARE(files(), QStringList({"В.dtmpl"}));
    QCOMPARE(prompter_.questions().first().text, QString("Вы действительно хотите удалить данный шаблон?"));
    QCOMPARE(prompter_.questions().first().caption, QString("Удаление"));
    // Selected again, so that the second attempt does not rely on the selection outliving the
    // first.
    select("В");
    prompter_.answer(QMessageBox::Yes);
    form_->command("DeleteTmpl")->trigger();
    QVERIFY(files().isEmpty());
    QCOMPARE(form_->list()->count(), 0);
}

// A damaged file stays in the list and is reported by name, so that one bad template does not hide
// the others.
void TestTemplatesForm::damagedTemplateIsNamedAndTheListOpens()
{
    QVERIFY(TemplateFolder(dir_->path()).save("Хороший", TSettings()));
    QFile bad(QDir(dir_->path()).filePath("Битый.dtmpl"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // The length is given because the first byte is zero: without it nothing would be written, and
    // an empty file counts as an empty template, not a damaged one.
    bad.write(QByteArray("\x00\x01\x02", 3));
    // Closing flushes the bytes before the form reads the file.
    bad.close();
    // Showing the window fills the list by itself; FillList() is not called here.
    form_->show();
    QCOMPARE(form_->list()->count(), 2);
    QCOMPARE(prompter_.messages().size(), 1);
    QVERIFY(prompter_.messages().first().contains("«Битый»"));
    select("Битый");
    form_->command("EditTmpl")->trigger(); // reported again, the editor is not shown
    QCOMPARE(shown_, 0);
    QCOMPARE(prompter_.messages().size(), 2);
    form_->command("Action1")->trigger();
    QVERIFY(!form_->isVisible());
}

// The three commands that can write onto a taken name run through the same test.
void TestTemplatesForm::existingNameIsReplacedOnlyWhenConfirmed_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("create") << "CreateTmpl";
    QTest::newRow("copy") << "CopyTmpl";
    QTest::newRow("rename") << "EditTmpl";
}

// Право exists; the command writes Экономика onto the name "Право".
void TestTemplatesForm::existingNameIsReplacedOnlyWhenConfirmed()
{
    QFETCH(QString, command);
    TSettings law, economics;
    law.SetValue("SpecialnostEdit", "Право");
    economics.SetValue("SpecialnostEdit", "Экономика");
    QVERIFY(TemplateFolder(dir_->path()).save("Право", law));
    QVERIFY(TemplateFolder(dir_->path()).save("Экономика", economics));
    form_->FillList();
    select("Экономика");
    // Sets the name and the field, so that all three commands write the same content; with
    // CreateTmpl the field would not come from the selected template.
    auto ontoLaw = [](TStudentsForm &e) {
        e.templateNameEdit()->setText("Право");
        qobject_cast<QLineEdit *>(e.field("SpecialnostEdit"))->setText("Экономика");
        return int(QDialog::Accepted);
    };
    // "Нет" brings the editor back with what was typed; "Отмена" there writes nothing.
    steps_ << ontoLaw << [](TStudentsForm &e) {
        [&] { QCOMPARE(e.templateNameEdit()->text(), QString("Право")); }();
        return int(QDialog::Rejected);
    };
    prompter_.answer(QMessageBox::No);
    form_->command(command)->trigger();
    QCOMPARE(shown_, 2);
    QCOMPARE(prompter_.questions().size(), 1);
    QCOMPARE(prompter_.questions().first().text, QString("Шаблон «Право» уже есть. Заменить его?"));
    // The default button is No, so pressing Enter by habit does not replace a template.
    QCOMPARE(prompter_.questions().first().defaultButton, QMessageBox::No);
    QCOMPARE(TemplateFolder(dir_->path()).read("Право").GetValue("SpecialnostEdit"), QString("Право"));
    QCOMPARE(files(), QStringList({"Право.dtmpl", "Экономика.dtmpl"}));

    // "Да" replaces it.
    select("Экономика");
    steps_ << ontoLaw;
    prompter_.answer(QMessageBox::Yes);
    form_->command(command)->trigger();
    QCOMPARE(TemplateFolder(dir_->path()).read("Право").GetValue("SpecialnostEdit"), QString("Экономика"));
    // A rename also removes its source, so only Право is left; create and copy leave Экономика in
    // place.
    QCOMPARE(files(), command == "EditTmpl" ? QStringList({"Право.dtmpl"})
                                            : QStringList({"Право.dtmpl", "Экономика.dtmpl"}));
    QVERIFY(prompter_.allAnswersUsed());

    // Saving a template under its own name asks nothing.
    prompter_.clearRecords();
    select("Право");
    steps_ << [](TStudentsForm &) { return int(QDialog::Accepted); };
    form_->command("EditTmpl")->trigger();
    QVERIFY(prompter_.questions().isEmpty());
}

void TestTemplatesForm::deviceNamesAreRefused()
{
    steps_ << [](TStudentsForm &e) {
        e.templateNameEdit()->setText("CON");
        return int(QDialog::Accepted);
    };
    steps_ << [](TStudentsForm &e) {
        e.templateNameEdit()->setText("com1.txt");
        return int(QDialog::Accepted);
    };
    // Each refused name opens the editor again, so a third step is needed to cancel and end the
    // command.
    steps_ << [](TStudentsForm &) { return int(QDialog::Rejected); };
    form_->command("CreateTmpl")->trigger();
    QCOMPARE(prompter_.messages().size(), 2);
    QCOMPARE(prompter_.messages().first(),
             QString("Имя «CON» занято Windows под имя устройства и не может быть именем шаблона"));
    QVERIFY(files().isEmpty());
}

void TestTemplatesForm::missingFolderIsMadeAndTheListOpens()
{
    // Neither of the two levels exists yet, so the form has to make the whole path when it is
    // shown.
    const QString folder = QDir(dir_->path()).filePath("Шаблоны/новые");
    form_->setTemplateFolder(folder);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QVERIFY(prompter_.messages().isEmpty());
    QVERIFY(QDir(folder).exists());
    QCOMPARE(form_->list()->count(), 0);
    steps_ << [](TStudentsForm &e) {
        e.templateNameEdit()->setText("Первый");
        return int(QDialog::Accepted);
    };
    form_->command("CreateTmpl")->trigger();
    QCOMPARE(form_->list()->count(), 1);
}

void TestTemplatesForm::toolBarShowsEveryCommand()
{
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    auto *bar = form_->findChild<QToolBar *>("TemplatesToolBar");
    QVERIFY(bar);
    for (QAction *a : bar->actions()) {
        if (a->isSeparator())
            continue;
        QWidget *button = bar->widgetForAction(a);
        // A button that does not fit is hidden by Qt and moved behind the extension button, so
        // each one must be visible and lie within the bar. Its geometry is relative to the bar, as
        // is rect().
        QVERIFY2(button && button->isVisible(), qPrintable(a->text()));
        QVERIFY2(bar->rect().contains(button->geometry()), qPrintable(a->text()));
    }
    // This is the object name Qt itself gives to the extension button; if it is visible, some
    // commands did not fit.
    for (QWidget *extension : bar->findChildren<QWidget *>("qt_toolbar_ext_button"))
        QVERIFY(!extension->isVisible());
}

// The template list at its default size (GRADIX_SCREENSHOTS, Xvfb).
void TestTemplatesForm::windowPictures()
{
    const QString folder = qEnvironmentVariable("GRADIX_SCREENSHOTS");
    // Without the variable the test is reported as skipped, not as failed.
    if (folder.isEmpty())
        QSKIP("GRADIX_SCREENSHOTS names no folder");
    for (const char *name : {"Экономика и бухгалтерский учёт", "Право", "Информационные системы"})
        QVERIFY(TemplateFolder(dir_->path()).save(name, TSettings()));
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    select("Право");
    // Gives pending layout and paint events time to run before the window is grabbed.
    QTest::qWait(150);
    QVERIFY(form_->grab().save(QDir(folder).filePath("template-list.png")));
}

QTEST_MAIN(TestTemplatesForm)
#include "test_templates_form.moc"
