/*
 * Runs the whole settings dialog by mouse and keyboard, with questions answered by a scripted
 * prompter and previews and designer runs taken by a fake host. Each test builds a Dialog, which
 * puts a known diploma layout into a scratch folder before it makes the form, and then opens it,
 * edits cells and clicks. Edits live in the grid until a button applies them to the shared report,
 * and they reach the layout file only when saved. The tests therefore compare the grid, the
 * recorded questions and messages, and the file as separate things. An answer has to be queued
 * before the click that asks for it, because the question is dealt with inside that click.
 */
#include "TuningFixture.h"

#include "core/TSettings.h"
#include "layout_tuning/HeaderSpinButton.h"
#include "layout_tuning/LayoutFieldTable.h"
#include "layout_tuning/TSettingsForm.h"
#include "printing/FactoryLayouts.h"
#include "report/ReportMemo.h"
#include "report/ReportObject.h"
#include "report/ReportUnits.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QLabel>
#include <QToolButton>

namespace {
// The layout every opening starts on. It is entry 0 of BlankBox, so setCurrentIndex(0) below means
// going back to the diploma.
const int Diploma = DocumentKinds::Diploma;

// One opening of the dialog on the diploma's layout (tests/layout_tuning/data/fields.fr3).
struct Dialog {
    // Declaration order is also lifetime order: the folder redirects the per-user store first, and
    // the prompter, host, report and settings that the form works on outlive it. The form is a
    // pointer so that the constructor can write the layout file before the form is made.
    TuningFolder folder;
    ScriptedPrompter prompter;
    FakeTuningHost host;
    Report report;
    TSettings settings;
    std::unique_ptr<TSettingsForm> form;
    // Belongs to the form; it is kept here only for short access.
    LayoutFieldTable *grid = nullptr;

    Dialog()
    {
        TuningFolder::write(folder.layout(Diploma), TuningFolder::fixture("fields.fr3"));
        form = std::make_unique<TSettingsForm>(report, prompter, host);
        form->setSettings(&settings);
        form->setFonts({"Arial", "Courier New", "Times New Roman"});
        grid = form->ComponentsGrid;
    }
    // Also used to open the same form again after it was closed, which brings it back to the
    // diploma and reads the file anew.
    void open()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    QString cell(int row, int column) const { return grid->item(row, column)->text(); }
    // Clicks the middle of a cell as a user would. The rectangle is in viewport coordinates, so
    // the click must go to the viewport and not to the table, and the dialog has to be open for
    // the cell to have a place.
    void press(int row, int column) const
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, column)).center());
    }
    // Types through the real cell editor, so each character passes the column's rules and a
    // refused one is dropped. Setting the item's text directly would get round them.
    void type(int row, int column, const QString &text) const
    {
        QLineEdit *editor = openCellEditor(grid, row, column);
        QVERIFY(editor);
        // The old text is selected so that typing replaces it. An empty text sends no keys at all,
        // which is why Delete is pressed for it.
        editor->selectAll();
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();   // the editor commits through a queued call
    }
    // Clicks the up or down button in the column's header. Which rows move depends on the marks
    // and the current cell, so set those first.
    void step(int column, bool up) const
    {
        HeaderSpinButton *spin = grid->spinButton(column);
        QTest::mouseClick(up ? spin->upButton() : spin->downButton(), Qt::LeftButton);
    }
    // The raw bytes, for checks that a file was not touched. Checks of single values use
    // savedDiploma(), which parses the file.
    QByteArray diplomaFile() const { return TuningFolder::read(folder.layout(Diploma)); }
    std::unique_ptr<Report> savedDiploma() const
    {
        auto saved = std::make_unique<Report>();
        saved->load(folder.layout(Diploma));
        return saved;
    }
};

// Counts as the grid's rows do, leaving out the memo inside the band. An index out of range gives
// a null pointer; otherwise the memo belongs to the report and lives no longer than it does.
ReportMemo *field(const Report &report, int index)
{
    return LayoutFieldGrid::listedFields(report).value(index);
}
} // namespace

class TestSettingsForm : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other tests. The form takes no locale from them, so the decimal commas
    // they expect come from this default.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void opensOnTheDiplomaWithItsFields()
    {
        Dialog d;
        // Set before opening, because opening looks at the graduates to choose one and to enable
        // the preview.
        d.host.graduates = 3;
        d.open();
        QCOMPARE(d.form->PageControl1->currentWidget(), d.form->TabSheet2);
        QCOMPARE(d.form->BlankBox->count(), 9);   // the documents, the register book and the list
        // Named as the "Печать" menu names the documents.
        QCOMPARE(d.form->BlankBox->currentText(), QStringLiteral("Диплом ФГОС ВПО"));
        // The number kept with each entry, not its position, ties it to a document. That is why
        // the tests look entries up with findData.
        for (int i = 0; i < d.form->BlankBox->count(); ++i)
            QCOMPARE(d.form->BlankBox->itemText(i), DocumentKinds::DocumentName(d.form->BlankBox->itemData(i).toInt()));
        QCOMPARE(d.grid->rowCount(), 4);   // the memo inside the band is not listed
        // Fields are named by what they print; the layout's text is in the tip.
        QCOMPARE(d.cell(0, LayoutFieldGrid::FieldColumn), QStringLiteral("Фамилия, имя, отчество"));
        QCOMPARE(d.grid->item(0, LayoutFieldGrid::FieldColumn)->toolTip(),
                 QStringLiteral("В макете: [Student.\"ФИО\"]"));
        // Both names stand in one text, so each gets its quotes, while the lone name in row 0 has
        // none.
        QCOMPARE(d.cell(1, LayoutFieldGrid::FieldColumn), QStringLiteral("«A»«B»"));
        QCOMPARE(d.cell(0, LayoutFieldGrid::XColumn), QStringLiteral("10,0"));
        QCOMPARE(d.form->MLeftEdit->value(), 5.0);
        QCOMPARE(d.form->MUpEdit->value(), 7.0);
        QVERIFY(d.form->Button4->isEnabled());
        QVERIFY(d.form->Button5->isEnabled());
        QVERIFY(d.form->PreviewAction->isEnabled());
        // The host started with -1, nothing selected. A selection that already exists is kept, as
        // the preview test shows.
        QCOMPARE(d.host.selected, 0);   // the first graduate is selected for the preview
        QVERIFY(!d.form->TableGroup->isVisible());
        QCOMPARE(d.grid->horizontalHeader()->height(), 24);
        QCOMPARE(d.grid->columnWidth(LayoutFieldGrid::FieldColumn), 280);
        QCOMPARE(d.grid->verticalHeader()->sectionSize(0), 20);

        // Another layout whose file is missing: told, grid kept, saving disabled.
        d.form->BlankBox->setCurrentIndex(d.form->BlankBox->findData(DocumentKinds::CheckDraft));
        QCOMPARE(d.prompter.messages(),
                 QStringList{QStringLiteral("Файл \"%1\" не найден, переустановите приложение")
                                 .arg(d.folder.layout(DocumentKinds::CheckDraft))});
        // These are still the diploma's rows while the box names another document. Saving and the
        // designer are switched off so that they cannot end up in the wrong layout.
        QCOMPARE(d.grid->rowCount(), 4);
        QVERIFY(!d.form->Button4->isEnabled());
        QVERIFY(!d.form->Button5->isEnabled());

        // The next opening is on the diploma again, whatever was chosen.
        d.form->reject();
        QVERIFY(!d.form->isVisible());
        d.host.graduates = 0;
        d.open();
        QCOMPARE(d.form->BlankBox->currentIndex(), 0);
        QVERIFY(d.form->Button4->isEnabled());
        // Without graduates there is nobody to preview, while saving the layout stays possible.
        QVERIFY(!d.form->PreviewAction->isEnabled());
        QVERIFY(!d.form->Button6->isEnabled());
    }

    // The 2023 title: its QR code is a row of the grid, moved and sized like a field,
    // and every row tells what it prints.
    void qrCodeAndPrintedNamesOnThe2023Title()
    {
        Dialog d;
        const int title = DocumentKinds::SpoDiploma2023;
        // The scratch folder has only the diploma's layout, so the title's file must be there
        // before the entry is chosen.
        TuningFolder::write(d.folder.layout(title), FactoryLayouts::layout(title));
        d.open();
        d.form->BlankBox->setCurrentIndex(d.form->BlankBox->findData(title));
        QVERIFY(d.prompter.messages().isEmpty());
        QStringList names;
        int qr = -1;
        for (int r = 0; r < d.grid->rowCount(); ++r) {
            names << d.cell(r, LayoutFieldGrid::FieldColumn);
            // Codes are told from memos by the row itself and not by the displayed name.
            if (d.grid->isQrCode(r))
                qr = r;
        }
        QVERIFY2(names.contains(QStringLiteral("Наименование учебного заведения")), qPrintable(names.join('|')));
        QVERIFY(names.contains(QStringLiteral("Регистрационный номер")));
        QVERIFY(names.contains(QStringLiteral("«Дата выдачи» года")));
        for (const QString &name : names)
            QVERIFY2(!name.contains('[') && !name.contains('_'), qPrintable(name));
        QVERIFY(qr >= 0);
        // The font the documents use heads the font list.
        QCOMPARE(d.grid->fontBox()->itemText(0), QStringLiteral("Times New Roman"));
        // findText returns the first match, so 0 also shows that the font was moved to the top and
        // not listed a second time further up.
        QCOMPARE(d.grid->fontBox()->findText("Times New Roman", Qt::MatchExactly), 0);
        QCOMPARE(d.cell(qr, LayoutFieldGrid::FieldColumn), QStringLiteral("QR-код"));
        QCOMPARE(d.cell(qr, LayoutFieldGrid::XColumn), QStringLiteral("10,0"));
        QCOMPARE(d.cell(qr, LayoutFieldGrid::WidthColumn), QStringLiteral("30,0"));
        // No font for a code: its font cell opens nothing and a chosen font passes it by.
        QVERIFY(!(d.grid->item(qr, LayoutFieldGrid::FontColumn)->flags() & Qt::ItemIsEditable));
        // A click here switches the wrap of a memo. A code has no wrap, and its cell stays empty.
        d.press(qr, LayoutFieldGrid::WrapColumn);
        QCOMPARE(d.cell(qr, LayoutFieldGrid::WrapColumn), QString());

        d.type(qr, LayoutFieldGrid::XColumn, "12,5");
        d.type(qr, LayoutFieldGrid::WidthColumn, "25");
        // No row is marked, so the step goes to the current row, which has to be the code's.
        d.grid->setCurrentCell(qr, LayoutFieldGrid::YColumn);
        d.step(LayoutFieldGrid::YColumn, true);
        // The edits so far were made only in the grid, so there is nothing to confirm yet.
        QVERIFY(d.form->SavedLabel->text().isEmpty());
        QTest::mouseClick(d.form->Button4, Qt::LeftButton);
        QVERIFY(d.prompter.messages().isEmpty());
        // Saving is confirmed in the window, naming the layout.
        QVERIFY2(d.form->SavedLabel->text().startsWith(
                     QStringLiteral("Изменения сохранены в макете «%1»").arg(DocumentKinds::DocumentName(title))),
                 qPrintable(d.form->SavedLabel->text()));
        QVERIFY(d.form->SavedLabel->isVisible());

        // A separate report loaded from disk, because the form's own report would show the values
        // even if the file had not been written.
        Report saved;
        QVERIFY(saved.load(d.folder.layout(title)).ok());
        const ReportObject *code = nullptr;
        for (const ReportObject *object : saved.allObjects())
            if (object->kind() == ReportObject::Kind::Barcode)
                code = object;
        QVERIFY(code);
        QCOMPARE(code->left(), ReportUnits::fromMm(12.5));
        QCOMPARE(code->width(), ReportUnits::fromMm(25));
        // The step adds 0,1 mm to 165,0. Counting in whole tenths, 1651, keeps the small error of
        // the unit conversion out of the comparison.
        QCOMPARE(qRound(ReportUnits::toMm(code->top()) * 10), 1651);   // 165,0 + 0,1
        // The memos are untouched by the code's row.
        QCOMPARE(saved.findObject(QStringLiteral("mmoInstitution"))->left(), ReportUnits::fromMm(10));

        // Loading another layout clears the confirmation.
        d.form->BlankBox->setCurrentIndex(0);
        QVERIFY(d.form->SavedLabel->text().isEmpty());
    }

    // The register book and the list of graduates are tuned like the documents:
    // their fields stand in bands and are listed with the band they print in.
    void wholeJournalListsAreTuned_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("object");
        QTest::newRow("register book") << int(DocumentKinds::RegisterBook) << "mmoHeadFullName";
        QTest::newRow("list of graduates") << int(DocumentKinds::GraduateList) << "mmoFullName";
    }

    // Follows one known memo from the shipped layout through the grid into the saved file, and
    // checks that the cells that were not typed in come through unchanged.
    void wholeJournalListsAreTuned()
    {
        QFETCH(int, number);
        QFETCH(QString, object);
        Dialog d;
        TuningFolder::write(d.folder.layout(number), FactoryLayouts::layout(number));
        d.host.graduates = 2;
        d.open();
        const int index = d.form->BlankBox->findData(number);
        QVERIFY(index >= 0);
        QCOMPARE(d.form->BlankBox->itemText(index), DocumentKinds::DocumentName(number));
        d.form->BlankBox->setCurrentIndex(index);
        QVERIFY(d.prompter.messages().isEmpty());
        QVERIFY(d.form->Button4->isEnabled());
        // The untouched original: it supplies the text to look for and the left edge to compare
        // with after saving.
        Report shipped;
        QVERIFY(shipped.loadXml(FactoryLayouts::layout(number)).ok());
        const auto *memo = static_cast<const ReportMemo *>(shipped.findObject(object));
        QVERIFY(memo);
        int row = -1;
        QStringList names;
        for (int r = 0; r < d.grid->rowCount(); ++r) {
            names << d.cell(r, LayoutFieldGrid::FieldColumn);
            // The row is found by its tip, which carries the layout's exact text. The visible name
            // is made for reading and may be the same in several bands.
            if (d.grid->item(r, LayoutFieldGrid::FieldColumn)->toolTip() == QStringLiteral("В макете: ") + memo->text)
                row = r;
        }
        QVERIFY2(row >= 0, qPrintable(names.join('|')));
        // The same field appears in the table's head and in its rows, and the band's name in front
        // tells the two apart.
        QVERIFY2(names.contains(QStringLiteral("Строка: Фамилия, имя, отчество")), qPrintable(names.join('|')));
        QVERIFY(names.contains(QStringLiteral("Шапка таблицы: Фамилия, имя, отчество")));
        for (const QString &name : names)
            QVERIFY2(!name.contains('[') && !name.contains('#'), qPrintable(name));

        d.type(row, LayoutFieldGrid::WidthColumn, "70");
        d.type(row, LayoutFieldGrid::SizeColumn, "11");
        // The margins are edited beside the grid but are saved by the same button.
        d.form->MLeftEdit->setValue(15);
        QTest::mouseClick(d.form->Button4, Qt::LeftButton);
        QVERIFY(d.prompter.messages().isEmpty());
        Report saved;
        QVERIFY(saved.load(d.folder.layout(number)).ok());
        const auto *tuned = static_cast<const ReportMemo *>(saved.findObject(object));
        QCOMPARE(tuned->width(), ReportUnits::fromMm(70));
        QCOMPARE(tuned->font.pointSize, 11.0);
        // Only width and size were typed, so the left edge has to equal the shipped one.
        QCOMPARE(tuned->left(), memo->left());
        QCOMPARE(LayoutFieldGrid::margins(saved).left(), 15.0);

        // The preview shows the list, not one graduate's document.
        QTest::mouseClick(d.form->Button6, Qt::LeftButton);
        QCOMPARE(d.host.previewedDocuments, QList<int>{number});
    }

    void typedCellsFollowTheNumberRules()
    {
        Dialog d;
        d.open();
        // The cell keeps "12" as typed, without a decimal. Saving turns it into 12 × 3.7795 =
        // 45.354 units.
        d.type(0, LayoutFieldGrid::XColumn, "12");
        // The point becomes a comma while it is typed, so the cell never shows it.
        d.type(0, LayoutFieldGrid::HeightColumn, "2.5");
        QCOMPARE(d.cell(0, LayoutFieldGrid::HeightColumn), QStringLiteral("2,5"));
        d.type(0, LayoutFieldGrid::YColumn, "3x");   // the letter is refused, "3" stays
        QCOMPARE(d.cell(0, LayoutFieldGrid::YColumn), QStringLiteral("3"));
        // The size column refuses the separator, so "1" is left, a valid whole number that can be
        // saved.
        d.type(0, LayoutFieldGrid::SizeColumn, "1,");
        QCOMPARE(d.cell(0, LayoutFieldGrid::SizeColumn), QStringLiteral("1"));

        QTest::mouseClick(d.form->Button4, Qt::LeftButton);
        QVERIFY(d.prompter.messages().isEmpty());
        const auto saved = d.savedDiploma();
        QCOMPARE(field(*saved, 0)->left(), 12 * ReportUnits::unitsPerMm);
        QVERIFY(qAbs(field(*saved, 0)->height() - 2.5 * ReportUnits::unitsPerMm) < 1e-6);
        QCOMPARE(field(*saved, 0)->top(), 3 * ReportUnits::unitsPerMm);
        QCOMPARE(field(*saved, 0)->font.pointSize, 1.0);
        QCOMPARE(field(*saved, 1)->text, QStringLiteral("[A]\n[B]"));   // the text itself is not touched
    }

    void spinButtonsStepMarkedOrSelectedRows()
    {
        Dialog d;
        d.open();
        // Both rows start from zero, so that the same click shows the two limits: a selected row
        // stops there, a marked one goes on to -0,1.
        d.type(1, LayoutFieldGrid::XColumn, "0");
        d.type(2, LayoutFieldGrid::XColumn, "0");
        d.grid->setCurrentCell(1, LayoutFieldGrid::XColumn);
        d.step(LayoutFieldGrid::XColumn, false);
        QCOMPARE(d.cell(1, LayoutFieldGrid::XColumn), QStringLiteral("0,0"));   // the selected row stops at zero

        d.press(2, LayoutFieldGrid::MarkColumn);
        // A click on the field's name marks the row just as one on its mark cell does.
        d.press(3, LayoutFieldGrid::FieldColumn);
        QVERIFY(d.grid->isMarked(2) && d.grid->isMarked(3));
        d.step(LayoutFieldGrid::XColumn, false);
        QCOMPARE(d.cell(2, LayoutFieldGrid::XColumn), QStringLiteral("-0,1"));
        // Started at 10,6, so one step down gives 10,5. Each marked row moves from its own value
        // and is not set to a common one.
        QCOMPARE(d.cell(3, LayoutFieldGrid::XColumn), QStringLiteral("10,5"));
        QCOMPARE(d.cell(1, LayoutFieldGrid::XColumn), QStringLiteral("0,0"));   // not marked: left alone
        d.step(LayoutFieldGrid::SizeColumn, true);
        QCOMPARE(d.cell(2, LayoutFieldGrid::SizeColumn), QStringLiteral("9"));

        // The header check box sets every mark to its own state.
        QTest::mouseClick(d.grid->headerCheckBox(), Qt::LeftButton);
        for (int r = 0; r < d.grid->rowCount(); ++r)
            QVERIFY(d.grid->isMarked(r));
        // The first click marked everything, although two rows had been marked by hand. The second
        // clears everything.
        QTest::mouseClick(d.grid->headerCheckBox(), Qt::LeftButton);
        for (int r = 0; r < d.grid->rowCount(); ++r)
            QVERIFY(!d.grid->isMarked(r));
    }

    void wrapCellsToggleAndFontsGoToMarkedRows()
    {
        Dialog d;
        d.open();
        d.press(0, LayoutFieldGrid::WrapColumn);
        QCOMPARE(d.cell(0, LayoutFieldGrid::WrapColumn), QStringLiteral("Нет"));
        // If the cell could become current, choosing it and switching it would be two separate
        // things. Here one click switches it and the current cell stays elsewhere.
        QVERIFY(d.grid->currentColumn() != LayoutFieldGrid::WrapColumn);   // the cell is never selected
        // A click on the header above the wrap cells, 5 pixels into the section and halfway down
        // its 24 pixels. It must not switch any row.
        QTest::mouseClick(d.grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(d.grid->horizontalHeader()->sectionViewportPosition(LayoutFieldGrid::WrapColumn) + 5, 12));
        QCOMPARE(d.cell(0, LayoutFieldGrid::WrapColumn), QStringLiteral("Нет"));

        // For fonts the marks add to the current row: rows 1 and 3 both change below. With the
        // spin buttons, marks leave the current row out.
        d.press(3, LayoutFieldGrid::MarkColumn);
        d.grid->setCurrentCell(1, LayoutFieldGrid::FontColumn);
        QComboBox *fonts = d.grid->fontBox();
        QVERIFY(fonts->isVisible());
        const QRect cell = d.grid->visualItemRect(d.grid->item(1, LayoutFieldGrid::FontColumn));
        // The box lies over the cell itself, one pixel in from its corner.
        QCOMPARE(fonts->geometry().topLeft(), cell.topLeft() + QPoint(1, 1));
        QCOMPARE(fonts->currentText(), QStringLiteral("Courier New"));
        fonts->setCurrentIndex(fonts->findText("Times New Roman"));
        // Setting the index from code does not emit activated(), which Qt sends for a user's
        // choice, so the test sends it itself.
        emit fonts->activated(fonts->currentIndex());
        QCOMPARE(d.cell(1, LayoutFieldGrid::FontColumn), QStringLiteral("Times New Roman"));
        QCOMPARE(d.cell(3, LayoutFieldGrid::FontColumn), QStringLiteral("Times New Roman"));
        QCOMPARE(d.cell(2, LayoutFieldGrid::FontColumn), QStringLiteral("Arial"));
        d.grid->setCurrentCell(1, LayoutFieldGrid::XColumn);
        QVERIFY(!fonts->isVisible());

        QTest::mouseClick(d.form->Button4, Qt::LeftButton);
        const auto saved = d.savedDiploma();
        QVERIFY(!field(*saved, 0)->wordWrap);
        // Two fields with the same text: both take the values of the second row.
        QCOMPARE(field(*saved, 2)->font.family, QStringLiteral("Times New Roman"));
        QCOMPARE(field(*saved, 2)->left(), field(*saved, 3)->left());
        // Row 2 showed 2,6 (10 units) and row 3 showed 10,6. The later row is written last and
        // wins for both fields, even though neither position was edited.
        QCOMPARE(field(*saved, 2)->left(), ReportUnits::fromMm(10.6));
    }

    void closeQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Да saves") << int(QMessageBox::Yes) << true << true;
        QTest::newRow("Нет leaves the file") << int(QMessageBox::No) << true << false;
        QTest::newRow("Отмена stays open") << int(QMessageBox::Cancel) << false << false;
    }
    // The answer is queued, then OK is clicked with one unsaved edit. Yes and No both close the
    // dialog as accepted and differ only in the file; Cancel keeps the dialog open and the file as
    // it was.
    void closeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        Dialog d;
        d.open();
        // Taken after opening, so it would not hide a write done by opening; the comparison covers
        // just the edit and the closing.
        const QByteArray before = d.diplomaFile();
        d.type(0, LayoutFieldGrid::XColumn, "20");
        d.prompter.answer(QMessageBox::StandardButton(answer));
        QTest::mouseClick(d.form->OkButton, Qt::LeftButton);
        QCOMPARE(d.prompter.questions().size(), 1);
        QCOMPARE(d.prompter.questions()[0].text, QStringLiteral("Сохранить изменения в макете «Диплом ФГОС ВПО»?"));
        QCOMPARE(d.prompter.questions()[0].caption, QStringLiteral("Сохранить"));
        QCOMPARE(!d.form->isVisible(), closed);
        if (closed)
            QCOMPARE(d.form->result(), int(QDialog::Accepted));
        if (saved)
            QCOMPARE(field(*d.savedDiploma(), 0)->left(), ReportUnits::fromMm(20));
        else
            QCOMPARE(d.diplomaFile(), before);
    }

    // Asked exactly when closing would lose something.
    void closeAsksOnlyAboutWhatWouldBeLost()
    {
        {   // Nothing changed: "Отмена" and "ОК" close at once.
            Dialog d;
            d.open();
            d.form->reject();
            QVERIFY(!d.form->isVisible());
            // The same form is shown a second time: the clean state must hold for every opening,
            // not for the first alone.
            d.open();
            QTest::mouseClick(d.form->OkButton, Qt::LeftButton);
            QVERIFY(!d.form->isVisible());
            QVERIFY(d.prompter.questions().isEmpty());
        }
        {   // The grid saved with "Сохранить изменения": nothing left to ask.
            Dialog d;
            d.open();
            d.type(0, LayoutFieldGrid::XColumn, "20");
            QTest::mouseClick(d.form->Button4, Qt::LeftButton);
            // Saving has to clear the changed state, or this click would ask about values that are
            // already in the file.
            QTest::mouseClick(d.form->CancelButton, Qt::LeftButton);
            QVERIFY(!d.form->isVisible());
            QVERIFY(d.prompter.questions().isEmpty());
            QCOMPARE(field(*d.savedDiploma(), 0)->left(), ReportUnits::fromMm(20));
        }
        {   // A switch of the main page changed, then "Отмена": asked, and "Да" keeps it.
            Dialog d;
            d.open();
            // The table of switches names each check box by its object name, so a renamed control
            // makes this lookup return null.
            QCheckBox *first = d.form->findChild<QCheckBox *>(SettingsDialogValues::generalSwitches()[0].control);
            QVERIFY(first);
            first->toggle();
            d.prompter.answer(QMessageBox::Yes);
            d.form->reject();
            QCOMPARE(d.prompter.questions().size(), 1);
            QCOMPARE(d.prompter.questions()[0].text, QStringLiteral("Сохранить изменения в основных настройках?"));
            // Saving on the way out turns a cancel into an accept, so the caller learns that the
            // settings changed.
            QCOMPARE(d.form->result(), int(QDialog::Accepted));
        }
    }

    // Under the QR text: how dense it makes the code, told as the text is typed.
    void qrTextShowsHowDenseTheCodeIs()
    {
        Dialog d;
        d.open();
        auto *density = d.form->findChild<QLabel *>(QStringLiteral("QrDensityLabel"));
        QVERIFY(density);
        QTest::mouseClick(d.form->QrDefaultButton, Qt::LeftButton);
        // The expected text gives the module size as a fraction of a millimetre and says that the
        // code can be read.
        QVERIFY2(density->text().contains(QStringLiteral("модулей по 0,")) && density->text().contains(QStringLiteral("читается")),
                 qPrintable(density->text()));
        d.form->QrTextEdit->setPlainText(QStringLiteral("[vuz_full_name]\n[Наименование_документа]\n"
                                                        "Регистрационный номер: [Student.\"Диплом_рег_номер\"]\n"
                                                        "Дата выдачи: [Дата_выдачи] года\n[Student.\"ФИО\"]"));
        // More text needs more modules in the same printed width, so each of them gets smaller,
        // here below half a millimetre.
        QVERIFY2(density->text().contains(QStringLiteral("меньше 0,5 мм")), qPrintable(density->text()));
        // Lower-case letters take a byte each, and the largest QR code holds 2953 bytes, so no
        // code can take 3000 of them.
        d.form->QrTextEdit->setPlainText(QString(3000, QLatin1Char('x')));
        QVERIFY2(density->text().contains(QStringLiteral("не построить")), qPrintable(density->text()));
        d.form->reject();
    }

    void switchingLayoutsOffersToSaveTheGrid()
    {
        Dialog d;
        d.open();
        d.form->BlankBox->setCurrentIndex(1);   // nothing edited: no question
        QCOMPARE(d.prompter.questions().size(), 0);
        // Drops what the first switch left in the record, so the counts below start from zero.
        d.prompter.clearRecords();
        d.form->BlankBox->setCurrentIndex(0);
        d.type(0, LayoutFieldGrid::XColumn, "20");

        // On Cancel the box has already moved to entry 1 and must be put back. Putting it back is
        // a change of entry too, and it must not ask a second time.
        d.prompter.answer(QMessageBox::Cancel);
        d.form->BlankBox->setCurrentIndex(1);
        QCOMPARE(d.prompter.questions().size(), 1);
        QCOMPARE(d.prompter.questions()[0].text, QStringLiteral("Сохранить изменения в макете «Диплом ФГОС ВПО»?"));
        QCOMPARE(d.form->BlankBox->currentIndex(), 0);
        // Still "20" as typed. A reload from a file would show it as "20,0", so the grid was not
        // read again.
        QCOMPARE(d.cell(0, LayoutFieldGrid::XColumn), QStringLiteral("20"));

        // The edit is still pending after the Cancel, so the same switch asks again. This time the
        // diploma is saved first, and only then does the other entry stay chosen.
        d.prompter.answer(QMessageBox::Yes);
        d.form->BlankBox->setCurrentIndex(1);
        QCOMPARE(field(*d.savedDiploma(), 0)->left(), ReportUnits::fromMm(20));
        QCOMPARE(d.form->BlankBox->currentIndex(), 1);
    }

    void sizeThatIsNoNumberKeepsTheDialogOpen()
    {
        Dialog d;
        d.open();
        const QByteArray before = d.diplomaFile();
        // Emptying the size is allowed while typing. The number is checked when the grid is
        // applied.
        d.type(1, LayoutFieldGrid::SizeColumn, "");
        // Yes is not enough to close: the save fails, one message tells why, and the dialog stays
        // open with the edits. The file is not written with the rows that did apply.
        d.prompter.answer(QMessageBox::Yes);
        d.form->reject();
        QVERIFY(d.form->isVisible());
        QCOMPARE(d.prompter.messages().size(), 1);
        QVERIFY(d.prompter.messages()[0].contains("не является целым числом"));
        QCOMPARE(d.diplomaFile(), before);
        // Z-fill keys are written whenever the grid is applied.
        QCOMPARE(d.settings.GetValue("DiscZLW"), QStringLiteral("0"));
    }

    void saveToFileWritesTheLayoutAsSaved()
    {
        Dialog d;
        d.open();
        // An edit that is not saved. The copy must not contain it, since the button copies the
        // layout file and not the grid.
        d.type(0, LayoutFieldGrid::XColumn, "30");
        const QString target = d.folder.data.filePath("copy");
        d.prompter.chooseSaveFile(target);
        QTest::mouseClick(d.form->Button7, Qt::LeftButton);
        QCOMPARE(d.prompter.fileDialogs().size(), 1);
        QCOMPARE(d.prompter.fileDialogs()[0].proposed, QStringLiteral("Диплом ФГОС ВПО.fr3"));
        // The name was chosen without an extension, and ".fr3" is added to it. Comparing bytes
        // shows that the file is copied as it is and not written out anew.
        QCOMPARE(TuningFolder::read(target + ".fr3"), TuningFolder::fixture("fields.fr3"));
        QCOMPARE(d.cell(0, LayoutFieldGrid::XColumn), QStringLiteral("30"));   // the grid keeps its edits
    }

    void factoryLayoutReplacesOnlyAfterTheQuestionAndComesBack()
    {
        Dialog d;
        Report factory;
        factory.load(GRADIX_TEST_DATA "/fields.fr3");
        // Moves one field from 10 to 25 mm, so that the grid shows at a glance which of the two
        // layouts is in use.
        field(factory, 0)->setLeft(ReportUnits::fromMm(25));
        factory.save(d.folder.factory(Diploma));
        d.open();
        const QByteArray tuned = d.diplomaFile();

        // After No nothing was replaced, so there is nothing to undo and that button stays off.
        d.prompter.answer(QMessageBox::No);
        QTest::mouseClick(d.form->Button9, Qt::LeftButton);
        QCOMPARE(d.diplomaFile(), tuned);
        QVERIFY(!d.form->UndoButton->isEnabled());

        d.prompter.answer(QMessageBox::Yes);
        QTest::mouseClick(d.form->Button9, Qt::LeftButton);
        // The factory file is taken over byte for byte, and the grid is then read again from it.
        QCOMPARE(d.diplomaFile(), TuningFolder::read(d.folder.factory(Diploma)));
        QCOMPARE(d.cell(0, LayoutFieldGrid::XColumn), QStringLiteral("25,0"));

        // Undo brings back the exact bytes from before the replacement. It goes one step back and
        // then switches itself off.
        QTest::mouseClick(d.form->UndoButton, Qt::LeftButton);
        QCOMPARE(d.diplomaFile(), tuned);
        QCOMPARE(d.cell(0, LayoutFieldGrid::XColumn), QStringLiteral("10,0"));
        QVERIFY(!d.form->UndoButton->isEnabled());
        QVERIFY(d.prompter.messages().isEmpty());
    }

    void loadFromFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("taken");
        Report other;
        // The simplest layout that can be accepted, a page with no fields.
        other.addPage();
        QTest::newRow("a layout") << other.toXml() << true;
        QTest::newRow("empty") << QByteArray() << false;
        // The beginning of a real layout, cut after 300 bytes: a familiar start is not enough.
        QTest::newRow("damaged") << TuningFolder::fixture("fields.fr3").left(300) << false;
        // Well-formed XML with a foreign root element, so being XML is not enough either.
        QTest::newRow("another program's") << QByteArray("<?xml version=\"1.0\"?><TfrxReport Version=\"4\"/>") << false;
        QTest::newRow("not xml") << QByteArray("ID;FIO\n1;Иванов\n") << false;
    }
    void loadFromFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, taken);
        Dialog d;
        d.open();
        const QByteArray tuned = d.diplomaFile();
        const QString chosen = d.folder.data.filePath("chosen.fr3");
        TuningFolder::write(chosen, content);
        d.prompter.chooseOpenFile(chosen);
        // Answered only for a good file. A bad one has to be refused before the question about
        // replacing is asked, which the count of zero questions checks below.
        if (taken)
            d.prompter.answer(QMessageBox::Yes);
        QTest::mouseClick(d.form->Button8, Qt::LeftButton);
        if (taken) {
            // The chosen file becomes the layout unchanged, byte for byte.
            QCOMPARE(d.diplomaFile(), content);
            QCOMPARE(d.grid->rowCount(), 1);   // no listed fields: one empty row
            // Loading a file can be undone just like taking the factory layout; the four rows come
            // back with the old file.
            QTest::mouseClick(d.form->UndoButton, Qt::LeftButton);
            QCOMPARE(d.grid->rowCount(), 4);
        } else {
            QCOMPARE(d.prompter.questions().size(), 0);
            QCOMPARE(d.prompter.messages().size(), 1);
            QVERIFY(d.prompter.messages()[0].contains("не является макетом или повреждён"));
            QCOMPARE(d.grid->rowCount(), 4);
        }
        QCOMPARE(d.diplomaFile(), taken ? tuned : tuned);
    }

    void designerAndPreviewWorkOnTheGrid()
    {
        Dialog d;
        d.host.graduates = 2;
        // A graduate is already chosen, so opening must leave the choice alone, and the preview is
        // of row 1.
        d.host.selected = 1;
        d.open();
        const QByteArray before = d.diplomaFile();
        d.type(0, LayoutFieldGrid::XColumn, "15");
        QTest::keyClick(d.form.get(), Qt::Key_F3);
        QCOMPARE(d.host.previewedRows, QList<int>{1});
        QCOMPARE(d.host.previewedDocuments, QList<int>{Diploma});
        // The host kept the report as text at the moment of the preview, so later changes to the
        // shared report cannot affect this check.
        Report previewed;
        previewed.loadXml(d.host.previewedLayout);
        QCOMPARE(field(previewed, 0)->left(), ReportUnits::fromMm(15));
        QCOMPARE(d.diplomaFile(), before);   // the preview saves nothing

        // The designer sees the grid's values; what it saves is shown afterwards.
        d.host.designer = [&](Report &report) {
            QCOMPARE(field(report, 0)->left(), ReportUnits::fromMm(15));
            field(report, 1)->setLeft(ReportUnits::fromMm(33));
            report.save(d.folder.layout(Diploma));
        };
        QTest::mouseClick(d.form->Button5, Qt::LeftButton);
        QCOMPARE(d.host.designerRuns, 1);
        // The cell was typed as "15" and now reads "15,0": the grid was filled again from the
        // saved file.
        QCOMPARE(d.cell(0, LayoutFieldGrid::XColumn), QStringLiteral("15,0"));
        QCOMPARE(d.cell(1, LayoutFieldGrid::XColumn), QStringLiteral("33,0"));

        // Closed without saving: the grid shows the file.
        d.host.designer = [](Report &report) { field(report, 0)->setLeft(0); };
        QTest::mouseClick(d.form->Button5, Qt::LeftButton);
        QCOMPARE(d.cell(0, LayoutFieldGrid::XColumn), QStringLiteral("15,0"));
    }

    // Pictures of both pages on the shipped diploma layout, into the folder that
    // GRADIX_SCREENSHOTS names (run under Xvfb).
    void windowPictures()
    {
        const QString folder = qEnvironmentVariable("GRADIX_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("GRADIX_SCREENSHOTS names no folder");
        Dialog d;
        TuningFolder::write(d.folder.layout(Diploma), FactoryLayouts::layout(Diploma));
        d.form->setFonts({});
        d.form->setHints("Отметьте, какие части шаблона загружать в новую карточку.",
                         "Выберите макет, поправьте положение полей в миллиметрах и сохраните изменения.");
        d.host.graduates = 2;
        d.open();
        d.press(1, LayoutFieldGrid::MarkColumn);
        // Makes the font box appear over the cell, so that the picture shows it open for a choice.
        d.grid->setCurrentCell(2, LayoutFieldGrid::FontColumn);
        // Lets pending layout and paint events run before the window is captured.
        QTest::qWait(200);
        QVERIFY(d.form->grab().save(folder + "/settings-layouts.png"));
        d.form->PageControl1->setCurrentWidget(d.form->TabSheet1);
        QTest::qWait(100);
        QVERIFY(d.form->grab().save(folder + "/settings-main.png"));
    }

    void pageHints()
    {
        Dialog d;
        d.form->setHints("Основные", "Макеты");
        d.open();
        // The second hint belongs to the layouts page, and the dialog opens on that page. The
        // first one appears after the change to the main page.
        QCOMPARE(d.form->HintPanel->toPlainText(), QStringLiteral("Макеты"));
        d.form->PageControl1->setCurrentWidget(d.form->TabSheet1);
        QCOMPARE(d.form->HintPanel->toPlainText(), QStringLiteral("Основные"));
    }
};

// Creates the QApplication that the dialog's widgets need.
QTEST_MAIN(TestSettingsForm)
#include "test_settings_form.moc"
