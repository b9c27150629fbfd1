// The main window's commands "Параметры" and "Корректор" with the program's own report,
// journal and designer behind them.
#include "app/ProgramFixture.h"

#include "layout_tuning/LayoutFieldTable.h"
#include "layout_tuning/TKorrectorForm.h"
#include "layout_tuning/TSettingsForm.h"
#include "printing/DocumentKinds.h"
#include "report/PreparedDocument.h"
#include "report/Report.h"
#include "report/ui/ReportPreviewDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// A file that can't be opened gives the same empty array as an empty file, so comparing two
// results proves something only when the first is known to hold data.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The surnames differ, so a dump of the prepared document shows which graduate was printed. Row 0
// is Андреева and row 1 is Борисов.
const QList<Program::Graduate> group{
    {"Андреева Анна Андреевна", "2002-03-01", "107705 0000001", "31", "2024-06-30"},
    {"Борисов Борис Борисович", "2001-05-12", "107705 0000002", "32", "2024-06-30"},
};
} // namespace

// Each test starts its own Program and queues one handler per expected dialog before it triggers
// the command, since the handlers act while that command is running. Handlers are matched to
// dialogs by order alone, and the static_cast inside them relies on that order being right.
class TestTuningCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    // Changes a setting and a grid cell in one go, then accepts the form but refuses the layout
    // question. The setting must be stored while the layout file keeps its bytes.
    void settingsAreWrittenOnOkWhateverTheLayoutAnswer()
    {
        Program p;
        // Two keys start with values, so the test can tell settings that are kept from those that
        // are absent and read as "0" further down.
        p.writeIni("[main]\nDiscZLW=2,5\nAutoGos=1\n");
        p.dialogs.thenReject();   // the start choice
        p.start();
        const QString diploma = DocumentKinds::LayoutPath(DocumentKinds::Diploma);
        const QByteArray before = fileBytes(diploma);
        QVERIFY(!before.isEmpty());   // the shipped layout is in place

        p.dialogs.then([&p](QDialog &dialog) {
            auto &form = static_cast<TSettingsForm &>(dialog);
            form.show();
            form.findChild<QCheckBox *>("CheckBox2")->setChecked(true);
            // Leaves the grid with an unsaved change, which gives the form something to ask about
            // on closing.
            form.ComponentsGrid->item(0, LayoutFieldGrid::XColumn)->setText("99,0");
            // The answer has to be queued before the click, because the question comes up while
            // the click is being handled.
            p.prompter.answer(QMessageBox::No);
            form.OkButton->click();
            // Hands back the result the button click gave the form, so the command goes on as it
            // would after a real click.
            return form.result();
        });
        p.trigger("Settings");
        // Without this, a form that never opened would leave its handler unrun and the checks
        // inside it unnoticed.
        QVERIFY(p.dialogs.allStepsUsed());
        QCOMPARE(p.prompter.questions().size(), 1);
        QCOMPARE(fileBytes(diploma), before);
        const TSettings &settings = p.form->mainSettings();
        QCOMPARE(settings.GetValue("AutoDisc"), QStringLiteral("1"));
        QCOMPARE(settings.GetValue("AutoGos"), QStringLiteral("1"));
        QCOMPARE(settings.GetValue("DiscZLW"), QStringLiteral("2,5"));
        for (const char *key : {"DiscZLeft", "DiscZRight", "DopsvZ", "DiscZRH", "DopZL", "KursOborot"})
            QCOMPARE(settings.GetValue(key), QStringLiteral("0"));

        // "Отмена" writes no setting.
        p.dialogs.then([&p](QDialog &dialog) {
            auto &form = static_cast<TSettingsForm &>(dialog);
            form.show();
            // Unticks the box that was stored as "1" above; if cancelling wrote settings, AutoDisc
            // would no longer read "1".
            form.findChild<QCheckBox *>("CheckBox2")->setChecked(false);
            p.prompter.answer(QMessageBox::No);
            form.CancelButton->click();
            return form.result();
        });
        p.trigger("Settings");
        QCOMPARE(p.form->mainSettings().GetValue("AutoDisc"), QStringLiteral("1"));
    }

    // Opens the preview from inside the settings form, then cancels the form. The preview must
    // show the graduate selected in the main list, and the layout file must end up unchanged.
    void previewShowsTheUnsavedGridWithTheSelectedGraduate()
    {
        Program p;
        p.start({"gradix", p.makeJournal("группа.db3", group, "FIO")});
        // Row 1 rather than 0, so a preview that simply took the first graduate would fail.
        p.form->mainList()->selectRow(1);
        const QString diploma = DocumentKinds::LayoutPath(DocumentKinds::Diploma);
        const QByteArray before = fileBytes(diploma);
        QString prepared;
        p.dialogs.then([&p](QDialog &dialog) {
            auto &form = static_cast<TSettingsForm &>(dialog);
            form.show();
            form.PreviewAction->trigger();
            p.prompter.answer(QMessageBox::No);
            form.CancelButton->click();
            return form.result();
        });
        // Serves the preview opened by the first handler. The dump is taken while the preview is
        // up, before later steps can touch the report.
        p.dialogs.then([&p, &prepared](QDialog &) {
            prepared = p.form->frxReport1().preparedDocument().dump();
            return int(QDialog::Accepted);
        });
        p.trigger("Settings");
        QCOMPARE(p.dialogs.shown(), (QStringList{"SettingsForm", "PreviewForm"}));
        QVERIFY2(prepared.contains(QStringLiteral("Борисов")), qPrintable(prepared));
        QVERIFY(!prepared.contains(QStringLiteral("Андреева")));
        QCOMPARE(fileBytes(diploma), before);
        // The report keeps its own layout file, so the designer saves where it should.
        QCOMPARE(p.form->frxReport1().fileName(), diploma);
    }

    // The corrector's text holds a field expression in square brackets, and the preview must show
    // the selected graduate's name in its place.
    void correctorPrintsOverTheSelectedGraduate()
    {
        Program p;
        p.start({"gradix", p.makeJournal("группа.db3", group, "FIO")});
        p.form->mainList()->selectRow(0);
        QVERIFY(p.form->action("KorrectorAction")->isEnabled());
        QString prepared;
        p.dialogs.then([](QDialog &dialog) {
            auto &form = static_cast<TKorrectorForm &>(dialog);
            form.show();
            form.KorrMemo->setPlainText("Выдан: [Student.\"ФИО\"]");
            form.Button1->click();
            form.CloseButton->click();
            return form.result();
        });
        p.dialogs.then([&p, &prepared](QDialog &) {
            // The corrector form has a report of its own, so the dump comes from there and not
            // from frxReport1.
            prepared = p.form->korrectorForm()->report().preparedDocument().dump();
            return int(QDialog::Accepted);
        });
        p.trigger("KorrectorAction");
        QCOMPARE(p.dialogs.shown(), (QStringList{"KorrectorForm", "PreviewForm"}));
        QVERIFY2(prepared.contains(QStringLiteral("Андреева")), qPrintable(prepared));
        QVERIFY(QFile::exists(DocumentKinds::LayoutPath(DocumentKinds::Corrector)));
    }

};

QTEST_MAIN(TestTuningCommands)
#include "test_tuning_commands.moc"
