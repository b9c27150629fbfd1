/*
 * Tests the layout designer on three levels: LayoutEditor commands called directly, keys and mouse
 * sent to the view, and the whole dialog with ScriptedPrompter standing in for the user's file
 * choices and answers. Before each test the sample layout is saved to a file and loaded back into
 * m_report. A LayoutEditor made by a test edits m_report itself, whereas the dialog edits a
 * working report of its own and passes changes to m_report when saving. Many tests finish by
 * undoing everything and comparing values or the XML with the start, so an edit that bypasses the
 * undo stack shows up there.
 */
#include "SampleLayout.h"

#include "core/ScriptedPrompter.h"
#include "report/ReportBarcode.h"
#include "report/ReportPicture.h"
#include "report/ui/DesignerObjectItem.h"
#include "report/ui/DesignerPropertyPanel.h"
#include "report/ui/DesignerScene.h"
#include "report/ui/DesignerView.h"
#include "report/ui/LayoutEditor.h"
#include "report/ui/ReportDesignerDialog.h"
#include "report/ui/ScanSizeDialog.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using ReportUnits::fromMm;

namespace {
// Gives an empty array if the file cannot be read.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The cast is not checked: the name has to belong to a memo, and for an unknown name the result is
// null, which callers here use without testing.
ReportMemo *memoNamed(Report &report, const QString &name)
{
    return static_cast<ReportMemo *>(report.findObject(name));
}
} // namespace

// One object serves all tests, so the directory, the path and the report are shared; init() is
// what puts them back to the same state.
class TestReportDesigner : public QObject {
    Q_OBJECT

private slots:
    void init();
    void nudgesMoveAndResizeInSteps_data();
    void nudgesMoveAndResizeInSteps();
    void draggingMovesByWholeTenths();
    void bandsKeepTheirPlace();
    void structureEditsUndoToTheSameLayout();
    void renameRefusesTakenNames();
    void pageSetupChangesTheSheet();
    void keysInTheViewMoveTheSelection();
    void mouseDragInTheView();
    void gripResizesInTheView();
    void panelEditsTheSelectedMemos();
    void panelEditsFrameZerosWidthAndVisibility();
    void insertsLinesAndPictures();
    void insertsMovesSizesAndEditsAQrCode();
    void scanOfTheBlankIsEditedAndUndone();
    void objectMovesBetweenPageAndBands_data();
    void objectMovesBetweenPageAndBands();
    void windowLoadsTheScanAndMovesObjects();
    void scanSizeFollowsTheResolution();
    void savingWritesTheLayoutFile();
    void unsavedChangesAreDropped_data();
    void unsavedChangesAreDropped();
    void windowPictures();

private:
    // Lasts as long as the test object and is deleted with it, along with the files written into
    // it.
    QTemporaryDir m_dir;
    QString m_path;
    // Stands for the program's own report, the one a dialog is opened on.
    Report m_report;
};

// QtTest calls this before each test, and before each row of a data-driven one. If a check fails
// here, the test itself is not run.
void TestReportDesigner::init()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("Диплом.fr3"));
    QFile::remove(m_path);
    buildSampleLayout(m_report);
    QVERIFY(m_report.save(m_path));
    // Read back from the file, so that the tests start from what the format keeps and the report
    // knows its file name, which saving relies on.
    QVERIFY(m_report.load(m_path).ok());
}

void TestReportDesigner::nudgesMoveAndResizeInSteps_data()
{
    // dx and dy are the millimetres of one nudge. The test makes three of them, so 0.1 leads from
    // 40 to 40.3.
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<bool>("resize");
    QTest::addColumn<QRectF>("expectedMm");     // FIO starts at 40, 100, 120 x 14 mm

    QTest::newRow("right 0.1 mm") << 0.1 << 0.0 << false << QRectF(40.3, 100, 120, 14);
    QTest::newRow("up 1 mm") << 0.0 << -1.0 << false << QRectF(40, 97, 120, 14);
    QTest::newRow("wider 0.1 mm") << 0.1 << 0.0 << true << QRectF(40, 100, 120.3, 14);
    // With resize on, a negative dy takes from the height, 14 - 3 = 11 mm, and the top stays at
    // 100.
    QTest::newRow("lower 1 mm") << 0.0 << -1.0 << true << QRectF(40, 100, 120, 11);
}

void TestReportDesigner::nudgesMoveAndResizeInSteps()
{
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(bool, resize);
    QFETCH(QRectF, expectedMm);

    LayoutEditor editor(m_report);
    ReportMemo *fio = memoNamed(m_report, QStringLiteral("FIO"));
    const QRectF before = fio->rect();
    for (int i = 0; i < 3; ++i)
        editor.nudge({fio}, dx, dy, resize);

    const QRectF mm = LayoutEditor::rectMm(*fio);
    // Millimetres are converted to layout units and back, with steps added in between, so a tiny
    // tolerance replaces exact equality.
    QVERIFY(qAbs(mm.x() - expectedMm.x()) < 1e-9);
    QVERIFY(qAbs(mm.y() - expectedMm.y()) < 1e-9);
    QVERIFY(qAbs(mm.width() - expectedMm.width()) < 1e-9);
    QVERIFY(qAbs(mm.height() - expectedMm.height()) < 1e-9);
    // Three key presses are one step to undo.
    QCOMPARE(editor.undoStack().count(), 1);
    QVERIFY(editor.isModified());
    editor.undoStack().undo();
    QCOMPARE(fio->rect(), before);
    // Back at the saved state, the editor no longer counts as modified.
    QVERIFY(!editor.isModified());
}

void TestReportDesigner::draggingMovesByWholeTenths()
{
    LayoutEditor editor(m_report);
    ReportMemo *number = memoNamed(m_report, QStringLiteral("Number"));
    ReportMemo *date = memoNamed(m_report, QStringLiteral("IssueDate"));
    // The offset is rounded to tenths of a millimetre: 10.04 becomes 10.0 and -2.96 becomes -3.0.
    // Both memos move by the same rounded offset.
    editor.moveBy({number, date}, QPointF(10.04, -2.96));
    QCOMPARE(number->left(), fromMm(20) + fromMm(10.0));
    QCOMPARE(number->top(), fromMm(60) + fromMm(-3.0));
    QCOMPARE(date->left(), fromMm(110) + fromMm(10.0));
    // Two nudges after a drag stay a separate step.
    editor.nudge({number, date}, 0.1, 0);
    // The nudge is not merged into the drag before it, although the selection is the same.
    QCOMPARE(editor.undoStack().count(), 2);
    editor.undoStack().undo();
    editor.undoStack().undo();
    QCOMPARE(number->left(), fromMm(20));
    QCOMPARE(date->top(), fromMm(60));
}

void TestReportDesigner::bandsKeepTheirPlace()
{
    LayoutEditor editor(m_report);
    auto *band = static_cast<ReportBand *>(m_report.findObject(QStringLiteral("Disciplines")));
    const QRectF before = band->rect();
    // A band's place follows from its order on the page, so moving it does nothing and leaves no
    // step to undo.
    editor.nudge({band}, 5, 5);
    QCOMPARE(band->rect(), before);
    QCOMPARE(editor.undoStack().count(), 0);
    // Of a resize only the height counts: 2 mm are added, while the 5 mm for the width are
    // ignored.
    editor.nudge({band}, 5, 2, true);
    QCOMPARE(band->width(), before.width());
    QCOMPARE(band->height(), before.height() + fromMm(2));
    // No height below zero.
    editor.setField({band}, LayoutEditor::Field::Height, -4);
    QCOMPARE(band->height(), 0.0);
}

void TestReportDesigner::structureEditsUndoToTheSameLayout()
{
    LayoutEditor editor(m_report);
    // Taken before the first edit. Comparing the whole XML later also covers properties, names and
    // the order of objects that no single check looks at.
    const QByteArray original = m_report.toXml();
    ReportPage *first = m_report.page(0);
    auto *band = static_cast<ReportBand *>(m_report.findObject(QStringLiteral("Disciplines")));

    // The position is rounded to tenths, 12.34 to 12.3, and the name is the first free one with
    // the prefix Memo.
    ReportMemo *added = editor.addMemo(first, QPointF(12.34, 50));
    QCOMPARE(added->name(), QStringLiteral("Memo1"));
    QCOMPARE(added->font, ReportFont{});    // Arial 10 pt
    QCOMPARE(added->left(), fromMm(12.3));

    // Copying a band brings its two memos along, but only the band itself is returned.
    const QList<ReportObject *> copies = editor.duplicate({band});
    QCOMPARE(copies.size(), 1);
    auto *copy = static_cast<ReportBand *>(copies.front());
    QCOMPARE(copy->type(), ReportBand::Type::MasterData);
    QCOMPARE(copy->dataSetName, band->dataSetName);
    QCOMPARE(first->children()[2].get(), copy);     // right after the original
    QCOMPARE(copy->children().size(), size_t(2));
    // Every object of the copy is named anew, so names stay unique.
    QCOMPARE(copy->name(), QStringLiteral("MasterData1"));
    QVERIFY(copy->children()[0]->name() != QStringLiteral("DiscName"));
    // Looking the name up must lead to the copy's own memo; with a name used twice, the original
    // could be found instead.
    QCOMPARE(m_report.findObject(copy->children()[1]->name()), copy->children()[1].get());

    // Inserted right after the given band, so the footer takes index 2 and pushes the copy to 3.
    ReportBand *footer = editor.addBand(first, ReportBand::Type::PageFooter, band);
    QCOMPARE(first->children()[2].get(), footer);
    // A heading printed once: its rows go on in the next column without it.
    ReportBand *heading = editor.addBand(first, ReportBand::Type::Header, band);
    QVERIFY(heading->repeatOnNewColumn);
    editor.setHeaderRepeats(heading, false);
    QVERIFY(!heading->repeatOnNewColumn);
    QVERIFY(m_report.toXml().contains("repeat=\"0\""));

    // The list names a band and also one of its own memos. The memo leaves together with its band,
    // so it must not be removed a second time, nor put back twice on undo.
    editor.remove({band, band->children()[0].get(), memoNamed(m_report, QStringLiteral("FIO"))});
    QVERIFY(!m_report.findObject(QStringLiteral("Disciplines")));
    QVERIFY(!m_report.findObject(QStringLiteral("DiscName")));
    QVERIFY(!m_report.findObject(QStringLiteral("FIO")));

    const QByteArray edited = m_report.toXml();
    // Undoing to the bottom has to give the original XML, and redoing to the top the edited one.
    // Both directions must bring back the names and the places among the siblings.
    while (editor.undoStack().canUndo())
        editor.undoStack().undo();
    QCOMPARE(m_report.toXml(), original);
    while (editor.undoStack().canRedo())
        editor.undoStack().redo();
    QCOMPARE(m_report.toXml(), edited);
}

void TestReportDesigner::renameRefusesTakenNames()
{
    LayoutEditor editor(m_report);
    ReportMemo *fio = memoNamed(m_report, QStringLiteral("FIO"));
    // Refused because another object has the name; the blank name below is refused as well.
    QVERIFY(!editor.rename(fio, QStringLiteral("Number")));
    QVERIFY(!editor.rename(fio, QStringLiteral("  ")));
    QCOMPARE(fio->name(), QStringLiteral("FIO"));
    // Spaces around the name are trimmed before it is stored.
    QVERIFY(editor.rename(fio, QStringLiteral(" ФИО ")));
    QCOMPARE(fio->name(), QStringLiteral("ФИО"));
    editor.undoStack().undo();
    QCOMPARE(fio->name(), QStringLiteral("FIO"));
}

void TestReportDesigner::pageSetupChangesTheSheet()
{
    ScriptedPrompter prompter;
    ReportDesignerDialog dialog(m_report, prompter);
    // The page comes from the dialog's working report, not from m_report.
    ReportPage *second = dialog.editor().report().page(1);
    PageSetup setup;
    setup.paperSizeMm = QSizeF(297, 420);
    setup.orientation = ReportPage::Orientation::Landscape;
    setup.marginsMm = QMarginsF(15, 12.5, 5, 7);
    dialog.editor().setPageSetup(second, setup);
    // The paper size is kept as entered and the orientation swaps its sides: 297 x 420 in
    // landscape gives a sheet of 420 x 297.
    QCOMPARE(second->sheetSizeMm(), QSizeF(420, 297));
    QCOMPARE(second->marginsMm, setup.marginsMm);
    // Free-standing objects follow the new margins on screen.
    const DesignerObjectItem *back = dialog.scene().itemFor(second->find(QStringLiteral("Back")));
    // On screen a free-standing object sits at margin plus its own place: 15 + 10 across and 12.5
    // + 20 down. The object's rectangle itself does not change.
    QCOMPARE(back->pos(), QPointF(fromMm(15) + fromMm(10), fromMm(12.5) + fromMm(20)));
    dialog.action(QStringLiteral("Отменить"))->trigger();
    QCOMPARE(PageSetup::of(*second), PageSetup{});  // A4 portrait, 10 mm margins

    // Actions are looked up by their visible caption, so rewording a caption means changing the
    // tests too.
    QAction *background = dialog.action(QStringLiteral("Фон бланка"));
    QVERIFY(background->isChecked());
    // Switches only the display in the scene; unlike backgroundVisible on the page, it is not read
    // from the layout here.
    background->trigger();
    QVERIFY(!dialog.scene().showBackground());
}

void TestReportDesigner::keysInTheViewMoveTheSelection()
{
    ScriptedPrompter prompter;
    ReportDesignerDialog dialog(m_report, prompter);
    Report &working = dialog.editor().report();
    ReportMemo *fio = memoNamed(working, QStringLiteral("FIO"));
    dialog.scene().selectObjects({fio});

    // A plain arrow key moves by 0.1 mm and Shift makes it 1 mm. With Ctrl the key changes the
    // size instead, so Left makes the memo narrower.
    QTest::keyClick(&dialog.view(), Qt::Key_Right);
    QCOMPARE(fio->left(), fromMm(40) + fromMm(0.1));
    QTest::keyClick(&dialog.view(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(fio->top(), fromMm(100) + fromMm(1));
    QTest::keyClick(&dialog.view(), Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(fio->width(), fromMm(120) - fromMm(0.1));
    // The scene follows the model, and the panel shows the new place.
    QCOMPARE(dialog.scene().itemFor(fio)->pos().y(), dialog.scene().itemFor(fio)->modelPos().y());
    QCOMPARE(dialog.panel().geometryBox(LayoutEditor::Field::Y)->value(), 101.0);
    // The program's report is untouched until saved.
    QCOMPARE(memoNamed(m_report, QStringLiteral("FIO"))->left(), fromMm(40));

    dialog.action(QStringLiteral("Удалить"))->trigger();
    QVERIFY(!working.findObject(QStringLiteral("FIO")));
    // The scene must drop a removed object from its selection, or later commands would act on
    // something no longer in the layout.
    QVERIFY(dialog.scene().selectedObjects().isEmpty());
    dialog.action(QStringLiteral("Отменить"))->trigger();
    // Undo brings the object back into the report under its old name.
    QVERIFY(working.findObject(QStringLiteral("FIO")));
}

void TestReportDesigner::mouseDragInTheView()
{
    ScriptedPrompter prompter;
    ReportDesignerDialog dialog(m_report, prompter);
    dialog.show();
    // The view needs its real size before scene points can be mapped to pixels, so the test waits
    // until the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    ReportMemo *number = memoNamed(dialog.editor().report(), QStringLiteral("Number"));
    DesignerObjectItem *item = dialog.scene().itemFor(number);
    DesignerView &view = dialog.view();
    // A fixed zoom makes the size of a pixel known, which the tolerance below depends on.
    view.setZoom(1.0);
    view.ensureVisible(item);
    QWidget *viewport = view.viewport();

    // A point inside the memo, away from its bottom-right corner, where a press would grab the
    // grip and resize.
    const QPoint start = view.mapFromScene(item->mapToScene(QPointF(20, 10)));
    // Pixels per millimetre: the view's scale in pixels per scene unit, times the scene units in a
    // millimetre.
    const QPointF perMm = QPointF(view.transform().m11(), view.transform().m22()) * fromMm(1);
    const QPoint end = start + QPoint(qRound(perMm.x() * 10), qRound(perMm.y() * 5));
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // The path is cut into five moves, as a real drag would deliver it. Each event names the left
    // button as held down, otherwise the scene would not see a drag; the button that caused a move
    // event is none.
    for (int i = 1; i <= 5; ++i) {
        QMouseEvent move(QEvent::MouseMove, start + (end - start) * i / 5, viewport->mapToGlobal(start + (end - start) * i / 5),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);

    const QRectF mm = LayoutEditor::rectMm(*number);
    // Started at 20, 60 and dragged by 10, 5. The target is rounded to whole pixels of about 0.26
    // mm, so up to half a pixel, 0.13 mm, can be missing or added.
    QVERIFY2(qAbs(mm.x() - 30) <= 0.15 && qAbs(mm.y() - 65) <= 0.15,
             qPrintable(QStringLiteral("%1, %2").arg(mm.x()).arg(mm.y())));
    // Whole tenths of a millimetre, whatever the zoom made of the mouse's pixels.
    QCOMPARE(qRound(mm.x() * 10) / 10.0, std::round(mm.x() * 1e6) / 1e6);
    // The moves of one drag make a single step to undo.
    QCOMPARE(dialog.editor().undoStack().count(), 1);
}

void TestReportDesigner::gripResizesInTheView()
{
    ScriptedPrompter prompter;
    ReportDesignerDialog dialog(m_report, prompter);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    ReportMemo *date = memoNamed(dialog.editor().report(), QStringLiteral("IssueDate"));
    // Selected first, because the grip belongs to a selected object.
    dialog.scene().selectObjects({date});
    DesignerObjectItem *item = dialog.scene().itemFor(date);
    DesignerView &view = dialog.view();
    view.ensureVisible(item);
    QWidget *viewport = view.viewport();

    // The grip sits on the bottom-right corner: 70 x 7 mm.
    const QPoint start = view.mapFromScene(item->mapToScene(QPointF(fromMm(70), fromMm(7))));
    const double perMm = view.transform().m11() * fromMm(1);
    // 20 mm to the left and 3 mm down, so the size should go from 70 x 7 to 50 x 10.
    const QPoint end = start + QPoint(qRound(perMm * -20), qRound(perMm * 3));
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // Sent by hand with the left button held, so that the scene takes it as part of a drag.
    QMouseEvent move(QEvent::MouseMove, end, viewport->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);

    const QRectF mm = LayoutEditor::rectMm(*date);
    // Within one screen pixel at 100 % (0.26 mm), in whole tenths.
    QCOMPARE(std::round(mm.width() * 1e6) / 1e6, qRound(mm.width() * 10) / 10.0);
    QVERIFY2(qAbs(mm.width() - 50) <= 0.3 && qAbs(mm.height() - 10) <= 0.3,
             qPrintable(QStringLiteral("%1 x %2").arg(mm.width()).arg(mm.height())));
    QCOMPARE(mm.topLeft(), QPointF(110, 60));   // resizing leaves the corner where it was
    dialog.action(QStringLiteral("Отменить"))->trigger();
    QCOMPARE(LayoutEditor::rectMm(*date).size(), QSizeF(70, 7));
}

void TestReportDesigner::panelEditsTheSelectedMemos()
{
    ScriptedPrompter prompter;
    ReportDesignerDialog dialog(m_report, prompter);
    Report &working = dialog.editor().report();
    ReportMemo *number = memoNamed(working, QStringLiteral("Number"));
    ReportMemo *date = memoNamed(working, QStringLiteral("IssueDate"));
    DesignerPropertyPanel &panel = dialog.panel();
    // Keeps the style as a value to compare with after undoing.
    const MemoStyle numberBefore = MemoStyle::of(*number);

    dialog.scene().selectObjects({number, date});
    QVERIFY(!panel.textEdit()->isEnabled());    // one text for several memos makes no sense
    // Setting the widgets from code sends the same change signals as a user's edit, so the values
    // reach both selected memos.
    panel.sizeBox()->setValue(9.5);
    panel.boldButton()->click();
    // Index 2 of the list is alignment to the right.
    panel.hAlignBox()->setCurrentIndex(2);
    panel.wordWrapBox()->setChecked(false);
    // The field gives both memos the same left edge, not the same shift: they started at 20 and
    // 110 mm.
    panel.geometryBox(LayoutEditor::Field::X)->setValue(15.5);
    for (ReportMemo *m : {number, date}) {
        QCOMPARE(m->font.pointSize, 9.5);
        QVERIFY(m->font.bold);
        QCOMPARE(m->hAlign, ReportMemo::HAlign::Right);
        QVERIFY(!m->wordWrap);
        QCOMPARE(m->left(), fromMm(15.5));
    }

    dialog.scene().selectObjects({number});
    QVERIFY(panel.textEdit()->isEnabled());
    // Without this the text would go in where the cursor happens to stand.
    panel.textEdit()->moveCursor(QTextCursor::End);
    panel.textEdit()->insertPlainText(QStringLiteral(" серия"));
    // A second insertion directly after the first has to join it in one step.
    panel.textEdit()->insertPlainText(QStringLiteral(" АБ"));
    QCOMPARE(number->text, QStringLiteral("[Student.\"Диплом_номер\"] серия АБ"));
    const int steps = dialog.editor().undoStack().count();
    QCOMPARE(steps, 6);     // size, bold, alignment, wrap, X, and the typing as one step

    while (dialog.editor().undoStack().canUndo())
        dialog.editor().undoStack().undo();
    QCOMPARE(MemoStyle::of(*number), numberBefore);
    QCOMPARE(number->left(), fromMm(20));
    // The panel follows the undo too and does not go on showing 9.5.
    QCOMPARE(panel.sizeBox()->value(), numberBefore.font.pointSize);
}

void TestReportDesigner::panelEditsFrameZerosWidthAndVisibility()
{
    ScriptedPrompter prompter;
    ReportDesignerDialog dialog(m_report, prompter);
    Report &working = dialog.editor().report();
    ReportMemo *number = memoNamed(working, QStringLiteral("Number"));
    ReportMemo *date = memoNamed(working, QStringLiteral("IssueDate"));
    DesignerPropertyPanel &panel = dialog.panel();
    const MemoStyle before = MemoStyle::of(*number);
    QCOMPARE(before.frame, int(ReportMemo::NoFrame));

    dialog.scene().selectObjects({number, date});
    // The sides are bit flags. Ticking the second side has to add to the first and not replace it.
    panel.frameBox(ReportMemo::FrameLeft)->setChecked(true);
    panel.frameBox(ReportMemo::FrameBottom)->setChecked(true);
    panel.hideZerosBox()->setChecked(true);
    panel.autoWidthBox()->setChecked(true);
    panel.visibleBox()->setChecked(false);
    for (ReportMemo *m : {number, date}) {
        QCOMPARE(m->frame, ReportMemo::FrameLeft | ReportMemo::FrameBottom);
        QVERIFY(m->hideZeros);
        QVERIFY(m->autoWidth);
        QVERIFY(!m->isVisible());
    }
    // What the panel shows follows the model.
    dialog.scene().selectObjects({date});
    QVERIFY(panel.frameBox(ReportMemo::FrameBottom)->isChecked());
    QVERIFY(!panel.frameBox(ReportMemo::FrameTop)->isChecked());
    QVERIFY(!panel.visibleBox()->isChecked());

    // The layout file keeps them.
    Report reread;
    // Writes and reads the XML without a file, which is enough to show that the format keeps these
    // properties.
    QVERIFY(reread.loadXml(working.toXml()).ok());
    const ReportMemo *saved = memoNamed(reread, QStringLiteral("Number"));
    QCOMPARE(saved->frame, ReportMemo::FrameLeft | ReportMemo::FrameBottom);
    QVERIFY(saved->hideZeros && saved->autoWidth && !saved->isVisible());

    // Two frame sides, hidden zeros, automatic width and visibility: five steps, each covering
    // both memos.
    QCOMPARE(dialog.editor().undoStack().count(), 5);
    while (dialog.editor().undoStack().canUndo())
        dialog.editor().undoStack().undo();
    QCOMPARE(MemoStyle::of(*number), before);
    // Visibility is checked on its own, as a property of the object that is changed through the
    // panel like the style.
    QVERIFY(number->isVisible());
}

void TestReportDesigner::insertsLinesAndPictures()
{
    ScriptedPrompter prompter;
    ReportDesignerDialog dialog(m_report, prompter);
    Report &working = dialog.editor().report();
    // The number of objects at the start, so that additions can be counted without knowing the
    // sample.
    const int before = int(working.allObjects().size());

    dialog.action(QStringLiteral("Линия"))->trigger();
    // A newly inserted object becomes the only selected one, which is how the test gets hold of
    // it.
    QCOMPARE(dialog.scene().selectedObjects().size(), 1);
    const ReportObject *line = dialog.scene().selectedObjects().first();
    QCOMPARE(line->kind(), ReportObject::Kind::Line);
    QCOMPARE(line->width(), fromMm(50));
    // A new line is horizontal: 50 mm long and without height.
    QCOMPARE(line->height(), 0.0);

    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("печать.png"));
    QImage stamp(200, 100, QImage::Format_RGB32);
    stamp.fill(Qt::blue);
    QVERIFY(stamp.save(image));
    // The choice has to be in place before the action runs, because the action asks for the file
    // while it is being triggered.
    prompter.chooseOpenFile(image);
    dialog.action(QStringLiteral("Рисунок…"))->trigger();
    // The cast itself checks nothing; the kind is confirmed in the next line, before anything of
    // the picture is used.
    const auto *picture = static_cast<const ReportPicture *>(dialog.scene().selectedObjects().first());
    QCOMPARE(picture->kind(), ReportObject::Kind::Picture);
    QCOMPARE(picture->image().size(), QSize(200, 100));
    // The width is 40 mm, and 200 x 100 pixels make the height half of it.
    QCOMPARE(picture->width(), fromMm(40));
    QCOMPARE(picture->height(), fromMm(20));     // the image's proportions

    // A file that is no image adds nothing and says so.
    const QString text = dir.filePath(QStringLiteral("не рисунок.png"));
    QFile notImage(text);
    QVERIFY(notImage.open(QIODevice::WriteOnly));
    // The name ends in .png but the content is plain text, so the refusal has to come from reading
    // the content.
    notImage.write("просто текст");
    notImage.close();
    prompter.chooseOpenFile(text);
    dialog.action(QStringLiteral("Рисунок…"))->trigger();
    QCOMPARE(prompter.messages().size(), 1);
    QVERIFY(prompter.messages().first().contains(QStringLiteral("не удалось прочитать как рисунок")));
    // The line and the picture only; the failed attempt added no object.
    QCOMPARE(int(working.allObjects().size()), before + 2);

    dialog.editor().undoStack().undo();
    dialog.editor().undoStack().undo();
    QCOMPARE(int(working.allObjects().size()), before);
}

void TestReportDesigner::insertsMovesSizesAndEditsAQrCode()
{
    ScriptedPrompter prompter;
    ReportDesignerDialog dialog(m_report, prompter);
    LayoutEditor &editor = dialog.editor();
    const QByteArray original = editor.report().toXml();

    dialog.action(QStringLiteral("QR-код"))->trigger();
    QCOMPARE(dialog.scene().selectedObjects().size(), 1);
    // A checked cast, so an object of another type ends the test at the next line.
    auto *code = dynamic_cast<ReportBarcode *>(dialog.scene().selectedObjects().first());
    QVERIFY(code);
    // A new code is a square of 30 mm with error correction level M.
    QCOMPARE(LayoutEditor::rectMm(*code).size(), QSizeF(30, 30));
    QCOMPARE(code->level, QrCode::Level::M);
    QVERIFY(dialog.scene().itemFor(code));

    // The panel shows the code's own group and edits it; typing is one step.
    DesignerPropertyPanel &panel = dialog.panel();
    // The label is found by its object name, so that name is part of what the test relies on.
    QCOMPARE(panel.findChild<QLabel *>("PanelTitle")->text(), QStringLiteral("Объект: QR-код"));
    // The dialog is never shown in this test, so isVisible would be false for everything.
    // isVisibleTo asks whether the field would appear if the panel did.
    QVERIFY(panel.barcodeTextEdit()->isVisibleTo(&panel));
    QVERIFY(!panel.textEdit()->isVisibleTo(&panel));
    const int steps = editor.undoStack().count();
    panel.barcodeTextEdit()->setPlainText(QStringLiteral("[Student.\"ФИО\"]"));
    // The second change replaces the whole text again but still joins the first in one step.
    panel.barcodeTextEdit()->setPlainText(QStringLiteral("[Student.\"ФИО\"]\n[Дата_выдачи]"));
    QCOMPARE(code->text, QStringLiteral("[Student.\"ФИО\"]\n[Дата_выдачи]"));
    QCOMPARE(editor.undoStack().count(), steps + 1);
    // Picked by the stored level and not by its place in the list, so the order of the entries may
    // change.
    panel.barcodeLevelBox()->setCurrentIndex(panel.barcodeLevelBox()->findData(int(QrCode::Level::H)));
    QCOMPARE(code->level, QrCode::Level::H);

    // Moved and sized like any object, in millimetres.
    const QPointF at = LayoutEditor::rectMm(*code).topLeft();
    // The offset is rounded as for other objects: 5.04 becomes 5.
    editor.moveBy({code}, QPointF(5.04, -2));
    QCOMPARE(LayoutEditor::rectMm(*code).topLeft(), at + QPointF(5, -2));
    editor.setField({code}, LayoutEditor::Field::Width, 25);
    // Setting the width to 25 left the height at 30; the resizing nudge takes off 5 and makes the
    // code square again.
    editor.nudge({code}, 0, -5, true);
    QCOMPARE(LayoutEditor::rectMm(*code).size(), QSizeF(25, 25));

    const QByteArray xml = editor.report().toXml();
    // The file holds the type, the automatic name and, below, the level as a letter.
    QVERIFY2(xml.contains("<barcode type=\"qr\" name=\"QR_код1\""), xml.constData());
    QVERIFY(xml.contains("level=\"H\""));
    while (editor.undoStack().canUndo())
        editor.undoStack().undo();
    QCOMPARE(editor.report().toXml(), original);
}

void TestReportDesigner::scanOfTheBlankIsEditedAndUndone()
{
    LayoutEditor editor(m_report);
    ReportPage *page = m_report.page(0);
    const QByteArray original = m_report.toXml();
    // A copy of the sample's scan, needed to show that a refusal and the last undo lead back to
    // it.
    const QByteArray sampleScan = page->backgroundImage;
    QVERIFY(!sampleScan.isEmpty());

    // A file that is no image leaves the scan there is.
    QString error;
    QVERIFY(!editor.setBackground(page, QByteArray("просто текст"), &error));
    QVERIFY(error.contains(QStringLiteral("не является изображением")));
    // The refusal must not leave an empty step on the undo stack.
    QCOMPARE(editor.undoStack().count(), 0);
    QCOMPARE(page->backgroundImage, sampleScan);

    QImage scan(200, 100, QImage::Format_RGB32);
    scan.fill(Qt::yellow);
    QByteArray png;
    QBuffer buffer(&png);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && scan.save(&buffer, "PNG"));

    QVERIFY(editor.setBackground(page, png, &error));
    // The page keeps the bytes exactly as given; the image is not encoded anew.
    QCOMPARE(page->backgroundImage, png);
    // Without a size of its own, the scan covers the whole sheet.
    QCOMPARE(page->backgroundRectMm(), QRectF(QPointF(0, 0), page->sheetSizeMm()));
    QVERIFY(editor.setBackgroundDpi(page, 254));    // 10 dots a millimetre
    // 200 x 100 pixels at 10 dots a millimetre make 20 x 10 mm.
    QCOMPARE(page->backgroundSizeMm, QSizeF(20, 10));
    // A resolution of zero would mean dividing by zero when the size is worked out. It is refused
    // and adds no step, as the count of undos below confirms.
    QVERIFY(!editor.setBackgroundDpi(page, 0));
    editor.setBackgroundSizeMm(page, QSizeF(210.04, 297));
    // The size is rounded to tenths of a millimetre, 210.04 to 210.
    QCOMPARE(page->backgroundSizeMm, QSizeF(210, 297));
    editor.setBackgroundVisible(page, false);
    QVERIFY(!page->backgroundVisible);

    // The layout file keeps the scan, its size and that it is hidden.
    const QString path = m_dir.filePath(QStringLiteral("с фоном.fr3"));
    QVERIFY(editor.save(path, &error));
    Report reread;
    QVERIFY(reread.load(path).ok());
    QCOMPARE(reread.page(0)->backgroundImage, png);
    QCOMPARE(reread.page(0)->backgroundSizeMm, QSizeF(210, 297));
    QVERIFY(!reread.page(0)->backgroundVisible);
    // Equal XML shows that nothing else in the layout was lost on the way through the file.
    QCOMPARE(reread.toXml(), m_report.toXml());

    // Clears the image and the size together, so that a later scan does not inherit the old size.
    editor.removeBackground(page);
    QVERIFY(page->backgroundImage.isEmpty());
    QVERIFY(page->backgroundSizeMm.isEmpty());

    // Each step undoes on its own.
    editor.undoStack().undo();
    QCOMPARE(page->backgroundImage, png);
    QVERIFY(!page->backgroundVisible);
    // The undos run backwards through removal, hiding, size, resolution and loading. Each is
    // followed by a check of the value that its edit had changed.
    editor.undoStack().undo();
    QVERIFY(page->backgroundVisible);
    editor.undoStack().undo();
    QCOMPARE(page->backgroundSizeMm, QSizeF(20, 10));
    editor.undoStack().undo();
    QVERIFY(page->backgroundSizeMm.isEmpty());
    editor.undoStack().undo();
    QCOMPARE(page->backgroundImage, sampleScan);
    QCOMPARE(m_report.toXml(), original);
}

void TestReportDesigner::objectMovesBetweenPageAndBands_data()
{
    // The object to move and its new parent, both by name; a page can be a target as well as a
    // band.
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QRectF>("movedMm");    // relative to the target

    // The page header is 12 mm high, so the data band starts 12 mm down the area.
    QTest::newRow("page to band") << "FIO" << "Disciplines" << QRectF(40, 88, 120, 14);
    // The opposite direction: the band's 12 mm are added to the memo's own 0.
    QTest::newRow("band to page") << "DiscMark" << "Page1" << QRectF(150, 12, 45, 6);
    // The title lies 2 mm into the header, above the data band, so relative to that band it gets 2
    // - 12 = -10. A negative place is kept and not pulled to 0, or the object would jump.
    QTest::newRow("band to band") << "Title" << "Disciplines" << QRectF(60, -10, 75, 8);
}

void TestReportDesigner::objectMovesBetweenPageAndBands()
{
    QFETCH(QString, object);
    QFETCH(QString, target);
    QFETCH(QRectF, movedMm);

    ScriptedPrompter prompter;
    ReportDesignerDialog dialog(m_report, prompter);
    LayoutEditor &editor = dialog.editor();
    Report &working = editor.report();
    ReportObject *moving = working.findObject(object);
    ReportObject *from = moving->parent();
    ReportObject *to = working.findObject(target);
    const QByteArray original = working.toXml();
    // The place in the scene before the move. A change of parent alters the coordinates in the
    // model but must not shift what the user sees.
    const QPointF onSheet = dialog.scene().itemFor(moving)->scenePos();

    QVERIFY(editor.moveInto(moving, to));
    QCOMPARE(moving->parent(), to);
    // The object goes to the end of its new parent's children.
    QCOMPARE(to->children().back().get(), moving);
    QCOMPARE(LayoutEditor::rectMm(*moving), movedMm);
    QCOMPARE(dialog.scene().itemFor(moving)->scenePos(), onSheet);

    editor.undoStack().undo();
    // The pointers stay valid through undo and redo, because the same object is moved and no new
    // one is created.
    QCOMPARE(moving->parent(), from);
    QCOMPARE(working.toXml(), original);
    QCOMPARE(dialog.scene().itemFor(moving)->scenePos(), onSheet);
    editor.undoStack().redo();
    QCOMPARE(moving->parent(), to);

    // Nonsense moves change nothing.
    const int steps = editor.undoStack().count();
    // Refused in turn: a parent it already has, the target into the object's former parent, and a
    // move to another page.
    QVERIFY(!editor.moveInto(moving, to));
    QVERIFY(!editor.moveInto(to, from));
    QVERIFY(!editor.moveInto(moving, working.page(1)));
    QCOMPARE(editor.undoStack().count(), steps);
}

void TestReportDesigner::windowLoadsTheScanAndMovesObjects()
{
    ScriptedPrompter prompter;
    ReportDesignerDialog dialog(m_report, prompter);
    Report &working = dialog.editor().report();
    ReportPage *page = working.page(0);
    const QByteArray sampleScan = page->backgroundImage;

    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("не скан.png"));
    QFile notImage(text);
    QVERIFY(notImage.open(QIODevice::WriteOnly));
    notImage.write("просто текст");
    notImage.close();
    prompter.chooseOpenFile(text);
    dialog.action(QStringLiteral("Загрузить скан бланка"))->trigger();
    QCOMPARE(prompter.messages().size(), 1);
    QVERIFY(prompter.messages().first().contains(QStringLiteral("не является изображением")));
    QCOMPARE(page->backgroundImage, sampleScan);
    // A file that is refused must not make the layout count as changed, or closing would ask about
    // saving.
    QVERIFY(!dialog.editor().isModified());

    const QString image = dir.filePath(QStringLiteral("бланк.png"));
    QImage scan(50, 70, QImage::Format_RGB32);
    scan.fill(Qt::green);
    QVERIFY(scan.save(image));
    prompter.chooseOpenFile(image);
    dialog.action(QStringLiteral("Загрузить скан бланка"))->trigger();
    // background() gives the decoded image, so its size proves that the new file was read.
    QCOMPARE(page->background().size(), QSize(50, 70));
    // Unlike the switch for the display in the scene, this action changes the page itself and can
    // be undone.
    dialog.action(QStringLiteral("Скрыть или показать скан бланка"))->trigger();
    QVERIFY(!page->backgroundVisible);
    dialog.action(QStringLiteral("Убрать скан бланка"))->trigger();
    QVERIFY(page->backgroundImage.isEmpty());

    ReportObject *mark = working.findObject(QStringLiteral("DiscMark"));
    ReportObject *band = mark->parent();
    const QPointF onSheet = dialog.scene().itemFor(mark)->scenePos();
    dialog.scene().selectObjects({mark});
    // The memo lay 12 mm down the area, in the data band, and keeps that place as a free-standing
    // object.
    dialog.action(QStringLiteral("Перенести на страницу"))->trigger();
    QCOMPARE(mark->parent(), page);
    QCOMPARE(dialog.scene().itemFor(mark)->scenePos(), onSheet);
    // No target is given, so the band is found by the memo's place on the sheet; it still lies
    // over the data band and returns there.
    dialog.action(QStringLiteral("Перенести в бэнд"))->trigger();
    QCOMPARE(mark->parent(), band);     // the band under it
    QCOMPARE(dialog.scene().itemFor(mark)->scenePos(), onSheet);
    // The move must keep the selection, so that the next command acts on the same object.
    QCOMPARE(dialog.scene().selectedObjects(), QList<ReportObject *>{mark});
    const int steps = dialog.editor().undoStack().count();
    dialog.action(QStringLiteral("Перенести в бэнд"))->trigger();   // already there: no step
    QCOMPARE(dialog.editor().undoStack().count(), steps);

    while (dialog.editor().undoStack().canUndo())
        dialog.editor().undoStack().undo();
    QCOMPARE(page->backgroundImage, sampleScan);
    // m_report has not been saved to and still holds the starting layout, so it can serve as the
    // reference.
    QCOMPARE(working.toXml(), m_report.toXml());
}

void TestReportDesigner::scanSizeFollowsTheResolution()
{
    // An image in pixels and the size it now has in millimetres: 2480 pixels over 210 mm are 2480
    // / 210 * 25.4, about 299.96, shown as 300.
    ScanSizeDialog dialog(QSize(2480, 3508), QSizeF(210, 297));
    QCOMPARE(dialog.findChild<QDoubleSpinBox *>()->value(), 300.0);    // A4 at 300 dpi
    dialog.setDpi(200);
    // 2480 / 200 * 25.4 = 314.96 and 3508 / 200 * 25.4 = 445.52, rounded to tenths. The height
    // comes from its own pixel count and not from the width.
    QCOMPARE(dialog.sizeMm(), QSizeF(315, 445.5));
}

void TestReportDesigner::savingWritesTheLayoutFile()
{
    ScriptedPrompter prompter;
    ReportDesignerDialog dialog(m_report, prompter);
    ReportMemo *fio = memoNamed(dialog.editor().report(), QStringLiteral("FIO"));
    // Moves the memo from 40 to 41 mm, the value looked for in the file and in the program's
    // report.
    dialog.editor().nudge({fio}, 1, 0);
    // The asterisk at the end of the title marks unsaved changes and has to vanish after saving.
    QVERIFY(dialog.windowTitle().endsWith(QStringLiteral("*")));
    dialog.action(QStringLiteral("Сохранить"))->trigger();
    QVERIFY(prompter.messages().isEmpty());
    QVERIFY(!dialog.editor().isModified());
    QVERIFY(!dialog.windowTitle().endsWith(QStringLiteral("*")));

    Report reread;
    QVERIFY(reread.load(m_path).ok());
    QCOMPARE(memoNamed(reread, QStringLiteral("FIO"))->left(), fromMm(41));
    // The program's report follows the saved file.
    QCOMPARE(memoNamed(m_report, QStringLiteral("FIO"))->left(), fromMm(41));
    QCOMPARE(m_report.fileName(), m_path);

    // Closing after saving asks nothing.
    QSignalSpy finished(&dialog, &QDialog::finished);
    // The same way out that Escape takes. With nothing left to save, it must finish without a
    // question.
    dialog.reject();
    QCOMPARE(finished.count(), 1);
    QVERIFY(prompter.questions().isEmpty());
}

void TestReportDesigner::unsavedChangesAreDropped_data()
{
    // Held as int, so that the column needs no metatype for the button enum; the test turns it
    // back.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("fileChanged");
    QTest::newRow("Нет drops the change") << int(QMessageBox::No) << true << false;
    QTest::newRow("Отмена keeps the window") << int(QMessageBox::Cancel) << false << false;
    QTest::newRow("Да saves, then closes") << int(QMessageBox::Yes) << true << true;
}

void TestReportDesigner::unsavedChangesAreDropped()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, fileChanged);

    const QByteArray before = fileBytes(m_path);
    const QByteArray reportBefore = m_report.toXml();
    ScriptedPrompter prompter;
    // Given in advance, because reject() asks its question and needs the reply before it returns.
    prompter.answer(QMessageBox::StandardButton(answer));
    ReportDesignerDialog dialog(m_report, prompter);
    // Changes the text through the editor, so the layout counts as modified when the window is
    // told to close.
    dialog.editor().changeMemos({memoNamed(dialog.editor().report(), QStringLiteral("Number"))}, QStringLiteral("Текст"),
                                [](MemoStyle &s) { s.text = QStringLiteral("изменено"); });
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.reject();

    QCOMPARE(prompter.questions().size(), 1);
    QCOMPARE(prompter.questions().front().text, QStringLiteral("Сохранить изменения в макете?"));
    // finished is emitted only when the dialog really closes. After Отмена it stays open and the
    // count is 0.
    QCOMPARE(finished.count(), closes ? 1 : 0);
    // The file, the program's report and the memo's text have to agree: all changed after Да, none
    // after the other answers.
    QCOMPARE(fileBytes(m_path) != before, fileChanged);
    QCOMPARE(m_report.toXml() != reportBefore, fileChanged);
    QCOMPARE(memoNamed(m_report, QStringLiteral("Number"))->text == QStringLiteral("изменено"), fileChanged);
}

// Under Xvfb, with GRADIX_SCREENSHOTS set, writes what a user sees.
void TestReportDesigner::windowPictures()
{
    const QString dir = qEnvironmentVariable("GRADIX_SCREENSHOTS");
    // An ordinary run has nowhere to put the pictures, so the test reports itself as skipped and
    // not as passed.
    if (dir.isEmpty())
        QSKIP("GRADIX_SCREENSHOTS not set");
    ScriptedPrompter prompter;
    ReportDesignerDialog dialog(m_report, prompter);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.scene().selectObjects({dialog.editor().report().findObject(QStringLiteral("FIO"))});
    dialog.view().setZoom(0.75);
    // Lets pending events and repaints run before the window is grabbed.
    QTest::qWait(200);
    QVERIFY(dialog.grab().save(dir + QStringLiteral("/designer.png")));

    // A QR code placed in the lower-left corner of the sheet, selected.
    ReportPage *page = dialog.editor().report().page(0);
    // Placed at the left edge, 40 mm above the lower end of the area within the margins.
    ReportBarcode *code = dialog.editor().addBarcode(page, QPointF(0, page->areaMm().height() - 40),
                                                     QStringLiteral("[Student.\"ФИО\"]\n[Дата_выдачи] года"));
    dialog.scene().selectObjects({code});
    // The corner may lie outside the visible part of the view, so it is scrolled into sight before
    // the picture is taken.
    dialog.view().ensureVisible(dialog.scene().itemFor(code));
    QTest::qWait(200);
    QVERIFY(dialog.grab().save(dir + QStringLiteral("/designer-qr.png")));
}

QTEST_MAIN(TestReportDesigner)
#include "test_report_designer.moc"
