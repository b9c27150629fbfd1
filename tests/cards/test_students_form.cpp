/*
 * Drives the card editor window TStudentsForm the way a user does, by typing, clicking, pasting
 * and shortcuts, and checks what it shows, refuses and writes out. A card travels as a TSettings
 * of key=value lines: CardToEditor puts one into the window and EditorToCard reads the window
 * back. The mode (card or template) and the kind number passed to SetEditorMode decide which
 * fields, tabs and columns appear. Each test starts with a new window from init(), wired to a
 * prompter, mark lists and settings that outlive it. Questions are answered from a script, so an
 * answer has to be queued before the action that asks.
 */
#include "CardSamples.h"
#include "EditorDriver.h"

#include "cards/CardDateEdit.h"
#include "cards/CardKeys.h"
#include "cards/GrowingMemo.h"
#include "cards/TemplateMerge.h"
#include "cards/CardStore.h"
#include "cards/JournalMarkLists.h"
#include "core/ScriptedPrompter.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QScreen>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QClipboard>
#include <QtTest>

using namespace CardKeys;
using namespace EditorDriver;
using Mode = TStudentsForm::Mode;

Q_DECLARE_METATYPE(CardKeys::ListId)

class TestStudentsForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void fullCardTypedSavedAndReloaded();
    void cardBNeverShowsCardA();
    void visibilityByKind_data();
    void visibilityByKind();
    void classKindTemplateLayout();
    void templateModeGreysPersonalFields();
    void fromTemplateKeepsMarksOfMatchingNames();
    void dativeFollowsTheTypedCase();
    void studentTabHelpers();
    void tabOrderFollowsTheRows();
    void collegeGroupCaptions_data();
    void collegeGroupCaptions();
    void cellKeys();
    void rowCommands();
    void rowShortcutsBelongToTheCellWhileEditing();
    void closingWithACellOpenIsSafe();
    void tabStaysInTheRowJustTyped();
    void markGrids();
    void autoLoadOnlyTheSwitchedSections();
    void pastedNameOfANewCardGetsItsOwnSex_data();
    void pastedNameOfANewCardGetsItsOwnSex();
    void hiddenDativeIsShownBesideTheName();
    void pasteTakesOneCleanLine_data();
    void pasteTakesOneCleanLine();
    void datesAreTypedWhole_data();
    void datesAreTypedWhole();
    void storedDatesAreNeverReplaced();
    void impossibleDateRefusesOkByName();
    void calendarStillPicksADate();
    void templateHoldsOnlyWhatWasFilled();
    void changedCardAsksBeforeClosing();
    void textsOutsideTheCodePageAreNotSaved();
    void focusedMemoDoesNotMoveTheFieldClicked();
    void templateFromCardHandsTheCardOver();
    void markCodesStandBesideTheMarkColumns();
    void windowPictures();

private:
    // The window is handed pointers to prompter_ and settings_. As the first member it would be
    // destroyed after them, so cleanup() has to reset it while they still exist.
    std::unique_ptr<TStudentsForm> form_;
    ScriptedPrompter prompter_;
    JournalMarkLists marks_;
    TSettings settings_;
};

// Runs before each test function and each data row. The prompter is kept between tests, so its
// recorded messages and questions are dropped here; otherwise the counts checked below would
// include those of earlier tests.
void TestStudentsForm::init()
{
    prompter_.clearRecords();
    form_ = std::make_unique<TStudentsForm>();
    form_->setPrompter(&prompter_);
    form_->setMarkListItems(marks_);
    form_->setMainSettings(&settings_);
}

// The window goes first because it refers to the settings. Clearing those keeps a switch such as
// AutoDisc, set by one test, from changing what the next one loads.
void TestStudentsForm::cleanup()
{
    form_.reset();
    settings_.Clear();
}

// A whole card typed into the editor, saved, loaded again and compared field by field
// and cell by cell; also what `show` prints agrees with it.
void TestStudentsForm::fullCardTypedSavedAndReloaded()
{
    TStudentsForm &f = *form_;
    f.ResetEditor();
    f.SetEditorMode(Mode::Card, 3);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));

    type(f, "FIOEdit", "Иванова Анна Сергеевна");
    // Typing the name is enough to fill two other fields: the dative form and the sex, which is
    // recognised from the name.
    QCOMPARE(lineEdit(f, "DFIOEdit")->text(), QString("Ивановой Анне Сергеевне"));
    QCOMPARE(f.fieldValue("SexBox"), QString("Ж"));
    type(f, "BirthDayEdit", "02.03.1991");
    type(f, "BirthPlaceEdit", "г. Тверь");
    type(f, "DiplomSNEdit", "аб 1234567");
    QCOMPARE(f.fieldValue("DiplomSNEdit"), QString("АБ 1234567"));
    type(f, "DiplomRegNumEdit", "12-к");
    type(f, "VidDateEdit", "30.06.2011");
    type(f, "DiplomOEdit", "с отличием");
    type(f, "PredDocStrEdit", "2");
    type(f, "ExcellentCB", "1");
    type(f, "DocMemo", "Аттестат о среднем\nобщем образовании");
    type(f, "DocSEdit", "А");
    // The number sign and the hash here, and the quotes and apostrophe in the next value, have to
    // come back from the journal unchanged.
    type(f, "DocNEdit", "№ 5 # 7");
    type(f, "SchoolMemo", "Школа \"№ 1\" им. О'Нила");
    type(f, "DYearEdit", "2007");
    type(f, "UzEMemo", "Школа № 1");
    type(f, "UzEndYear", "2007");
    type(f, "VstIspEdit", "1");
    type(f, "UzPMemo", "Колледж экономики");
    type(f, "UzInYear", "2007");
    type(f, "SrokEdit", "3 года 10 месяцев");
    type(f, "SpecialnostEdit", "Экономика и бухгалтерский учёт");
    type(f, "SpecializyEdit", "");
    type(f, "KvalifyEdit", "Бухгалтер");
    type(f, "KvalifyLevelEdit", "базового уровня");
    type(f, "AllProgrammEdit", "199");
    type(f, "AllProgrammAudEdit", "4000");
    type(f, "PrikazDateEdit", "01.07.2011");
    type(f, "PrikazNumEdit", "15-у");
    type(f, "VKRMemo", "Учёт затрат");
    type(f, "VKRBallEdit", "3");
    type(f, "GakMemo", "Экономика");
    type(f, "GAKBallEdit", "2");
    type(f, "ReshDateEdit", "25.06.2011");
    type(f, "ReshNumEdit", "7");
    type(f, "SrokGosEdit", "6 недель");
    type(f, "ZEGosEdit", "9");
    // These values are set with setText because a hidden field cannot receive typed keys. In card
    // mode hidden fields are saved along with the visible ones.
    lineEdit(f, "PodgotovkaEdit")->setText("базовой"); // hidden in kind 3, still carried
    lineEdit(f, "SpecKodEdit")->setText("080110");
    lineEdit(f, "SpecSpravEdit")->setText("К");

    f.tabs()->setCurrentWidget(f.tab("DiscTab"));
    CardGrid *disc = f.grid(ListId::Disc);
    QCOMPARE(f.currentGrid(), disc);
    QCOMPARE(typeIntoCell(disc, 1, 1, "Математика"), QString("Математика"));
    QCOMPARE(typeIntoCell(disc, 1, 2, "2,5"), QString("2,5"));
    QCOMPARE(typeIntoCell(disc, 1, 3, "90"), QString("90"));
    QCOMPARE(typeIntoCell(disc, 1, 4, "36"), QString("36"));
    QCOMPARE(typeIntoCell(disc, 1, 5, "4"), QString("4"));
    // The command inserts a row below the selected one, so the next discipline goes into row 2.
    // Only its name is typed; the other cells keep what a new row starts with.
    f.rowAction("AddItem")->trigger();
    QCOMPARE(typeIntoCell(disc, 2, 1, "Право"), QString("Право"));
    f.tabs()->setCurrentWidget(f.tab("PractTab"));
    CardGrid *pract = f.grid(ListId::Pract);
    typeIntoCell(pract, 1, 1, "Производственная");
    typeIntoCell(pract, 1, 2, "6");
    QCOMPARE(typeIntoCell(pract, 1, 3, "1,5"), QString("1,5"));
    typeIntoCell(pract, 1, 4, "5");
    f.tabs()->setCurrentWidget(f.tab("KursTab"));
    typeIntoCell(f.grid(ListId::Kurs), 1, 1, "Курсовая");
    f.tabs()->setCurrentWidget(f.tab("PrimTab"));
    typeIntoCell(f.grid(ListId::Prim), 1, 1, "Примечание; с \"кавычками\"");

    // This snapshot of the window is the expected value for everything that follows. The card that
    // comes back from the store is compared with it and not with the literals typed above.
    TSettings typed;
    f.EditorToCard(typed);
    ScratchJournal j;
    CardStore store(*j.q);
    const QString id = store.SaveCard({}, typed);

    // Emptying the window first proves that the values seen later come from the journal and are
    // not left over from the typing.
    f.ResetEditor();
    QCOMPARE(f.fieldValue("FIOEdit"), QString());
    const TSettings loaded = store.LoadCard(id);
    f.CardToEditor(loaded, false);
    TSettings again;
    f.EditorToCard(again);
    // The key is put into both sides of the comparison so that a failure names the field. The
    // comparison of all lines after the loop also covers the list cells, the counts and the order
    // of the lines.
    for (const StudentField &field : studentFields())
        QCOMPARE(QString(field.key) + "=" + again.GetValue(field.key), QString(field.key) + "=" + typed.GetValue(field.key));
    QCOMPARE(again.lines(), typed.lines());
    QCOMPARE(f.grid(ListId::Disc)->cellText(1, 2), QString("2,5"));
    QCOMPARE(f.grid(ListId::Pract)->cellText(1, 3), QString("1,5"));
    // No mark was typed in row 2. A new row starts with 5, and that default was stored and loaded
    // like a typed mark.
    QCOMPARE(f.grid(ListId::Disc)->cellText(2, 5), QString("5"));
    QCOMPARE(f.grid(ListId::Gos)->dataRows(), 1); // no state examinations: one new row
    // An empty list shows one blank row to type into, but that row is not counted when the card is
    // written, so the stored number is 0.
    QCOMPARE(again.GetValue(gosCount), QString("0"));
}

void TestStudentsForm::cardBNeverShowsCardA()
{
    TStudentsForm &f = *form_;
    f.SetEditorMode(Mode::Card, 3);
    f.ResetEditor();
    // Card A fills the window first. The date check below makes sure that it really arrived, since
    // otherwise the later checks for empty fields would prove nothing.
    f.CardToEditor(CardSamples::fullCard(0), false);
    QCOMPARE(f.fieldValue("VidDateEdit"), QString("25.06.2011"));

    // Card B holds just a name and two zero counts. Whatever else the window shows after loading
    // it must be an empty value and not a remainder of card A.
    TSettings b;
    b.SetValue("FIOEdit", "Петров Пётр");
    b.SetValue("DiscCount", "0");
    b.SetValue("FacDiscCount", "0");
    f.ResetEditor();
    f.CardToEditor(b, false);
    QCOMPARE(f.fieldValue("FIOEdit"), QString("Петров Пётр"));
    for (const char *key : {"SpecialnostEdit", "VKRMemo", "DiplomSNEdit", "UzInYear", "BirthPlaceEdit"})
        QCOMPARE(QString(key) + "=" + f.fieldValue(key), QString(key) + "=");
    QCOMPARE(f.fieldValue("VidDateEdit"), QString("01.01.1900")); // no date, not today's
    // A mark field without a choice reads as -1, not as an empty text, and a cleared check box
    // reads as 0.
    QCOMPARE(f.fieldValue("VKRBallEdit"), QString("-1"));
    QCOMPARE(f.fieldValue("ExcellentCB"), QString("0"));
    QCOMPARE(f.grid(ListId::Disc)->dataRows(), 1);
    QCOMPARE(f.grid(ListId::Disc)->cellText(1, 1), QString());
    QCOMPARE(f.grid(ListId::FacDisc)->cellText(1, 1), QString());
    QCOMPARE(f.grid(ListId::Kurs)->cellText(1, 1), QString());
}

void TestStudentsForm::visibilityByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("dativeShown");
    QTest::addColumn<bool>("trainingShown");
    // The two rows are opposites: kind 2 hides the dative and the birthplace and shows the
    // training field, kind 3 does the reverse.
    QTest::newRow("kind 2") << 2 << false << true;
    QTest::newRow("kind 3") << 3 << true << false;
}

void TestStudentsForm::visibilityByKind()
{
    QFETCH(int, kind);
    QFETCH(bool, dativeShown);
    QFETCH(bool, trainingShown);
    TStudentsForm &f = *form_;
    f.SetEditorMode(Mode::Card, kind);
    for (const char *key : {"DFIOEdit", "BirthPlaceEdit"}) {
        // The window is not shown in this test, so isVisible() would be false for each field.
        // isHidden() tells whether the field itself was hidden.
        QCOMPARE(!f.field(key)->isHidden(), dativeShown);
        // A hidden field is disabled as well, and its labels are hidden with it, so that no
        // caption is left standing beside an empty place.
        QCOMPARE(f.field(key)->isEnabled(), dativeShown);
        for (QWidget *l : f.fieldLabels(key))
            QCOMPARE(!l->isHidden(), dativeShown);
    }
    QCOMPARE(!f.field("PodgotovkaEdit")->isHidden(), trainingShown);
    QCOMPARE(!f.fieldLabels("PodgotovkaEdit").first()->isHidden(), trainingShown);
    QCOMPARE(f.fieldLabels("PodgotovkaEdit").first()->property("text").toString(), QString("подготовки:"));
    // The speciality code is printed on the 2023 college documents, which kind 3 prints.
    QCOMPARE(!f.field("SpecKodEdit")->isHidden(), kind == 3);
    // Kind 3 prints the 2023 documents, whose volumes are academic hours.
    QCOMPARE(f.fieldLabels("AllProgrammEdit").first()->property("text").toString().contains("академических часов"),
             kind == 3);
    QCOMPARE(f.fieldLabels("SrokGosEdit").first()->property("text").toString().contains("академических часов"),
             kind == 3);
    QVERIFY(f.field("SpecSpravEdit")->isHidden());
    // isVisibleTo(&f) asks whether the button would be seen if the window were shown, so it works
    // without opening the window.
    QVERIFY(f.fromTemplateButton()->isVisibleTo(&f));
    QVERIFY(!f.isTabShown("MarkTab"));
    QVERIFY(f.isTabShown("PrimTab") && !f.isTabShown("DopSvTab"));
    QCOMPARE(f.windowTitle(), QString("Карточка студента"));
    // Hidden fields are still written in card mode.
    TSettings card;
    f.EditorToCard(card);
    QVERIFY(card.lines().contains("DFIOEdit=") && card.lines().contains("PodgotovkaEdit="));
}

// Tab goes through the student tab's fields as the form shows them: the left column top
// to bottom, then the right one; fields of one row left to right.
void TestStudentsForm::tabOrderFollowsTheRows()
{
    TStudentsForm &f = *form_;
    f.SetEditorMode(Mode::Card, 3);
    // The size is fixed because the comparison below divides the content into two halves and
    // depends on where the layout puts the fields.
    f.resize(1366, 768);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QWidget *content = f.findChild<QWidget *>(QStringLiteral("StudentTabContent"));
    QVERIFY(content);
    QList<QWidget *> fields;
    // Takes the fields that lie on the student tab and are shown in this kind. Hidden ones stay in
    // Qt's focus chain but would have no meaningful position to compare.
    for (const StudentField &sf : studentFields())
        if (QWidget *w = f.field(QLatin1String(sf.key)); w && content->isAncestorOf(w) && w->isVisibleTo(&f))
            fields << w;
    QList<QWidget *> chain;
    // The focus chain is a ring that also passes through widgets that are not card fields, which
    // are skipped. The walk ends when each field has been met once; the limit of 1000 steps stops
    // it if one is missing from the ring, and the size check then fails.
    QWidget *w = f.field(QStringLiteral("FIOEdit"));
    for (int step = 0; step < 1000 && chain.size() < fields.size(); ++step, w = w->nextInFocusChain())
        if (fields.contains(w) && !chain.contains(w))
            chain << w;
    QCOMPARE(chain.size(), fields.size());
    const int middle = content->width() / 2;
    // Before: in the left column, or a row above (controls of one row stand a few pixels
    // apart in height), or further left in the same row.
    auto before = [&](QWidget *a, QWidget *b) {
        // Positions are mapped to the common content widget, because the fields may sit in
        // different containers and their own coordinates would not be comparable.
        const QPoint p = a->mapTo(content, QPoint(0, 0)), q = b->mapTo(content, QPoint(0, 0));
        if ((p.x() >= middle) != (q.x() >= middle))
            return p.x() < middle;
        // Up to 8 pixels of difference still count as one row. Fields at heights 100 and 106 are
        // ordered by their horizontal position, while 100 and 110 are separate rows.
        if (qAbs(p.y() - q.y()) > 8)
            return p.y() < q.y();
        return p.x() < q.x();
    };
    // Comparing neighbours is enough to check the order, and a failure names the two fields that
    // stand the wrong way round.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QVERIFY2(before(chain[i - 1], chain[i]),
                 qPrintable(chain[i - 1]->objectName() + QStringLiteral(" before ") + chain[i]->objectName()));
}

void TestStudentsForm::classKindTemplateLayout()
{
    TStudentsForm &f = *form_;
    f.SetEditorMode(Mode::Template, 1);
    QStringList shown;
    for (int i = 0; i < f.tabs()->count(); ++i)
        if (f.tabs()->isTabVisible(i))
            shown << f.tabs()->tabText(i);
    QCOMPARE(shown, QStringList({"Выпускник", "Дисциплины", "Факультативные дисциплины", "Дополнительные сведения",
                                 "Настройки шаблона"}));
    // Kind 1 does without columns 2 and 3 of the disciplines. The grid hides them but keeps them,
    // so the later columns hold their numbers in the cell keys.
    QVERIFY(f.grid(ListId::Disc)->isColumnHidden(2) && f.grid(ListId::Disc)->isColumnHidden(3));
    QCOMPARE(f.windowTitle(), QString("Карточка учащегося"));

    // Kind-1 notes are the memo's lines, empty ones included.
    f.notesMemo()->setPlainText("первое\n\nтретье");
    TSettings templ;
    f.EditorToCard(templ);
    // Three lines in the memo give a count of 3. The blank second line keeps its own key with an
    // empty value, so the third stays Prim_3_1.
    QCOMPARE(templ.GetValue(primCount), QString("3"));
    QVERIFY(templ.lines().contains("Prim_2_1="));
    QCOMPARE(templ.GetValue("Prim_3_1"), QString("третье"));

    f.SetEditorMode(Mode::Card, 2);
    QVERIFY(!f.grid(ListId::Disc)->isColumnHidden(2) && !f.grid(ListId::Disc)->isColumnHidden(3));
    // Switching the same window to another kind has to bring the columns back at a usable width,
    // not merely mark them as shown.
    QVERIFY(f.grid(ListId::Disc)->columnWidth(2) >= 80);
    QVERIFY(f.grid(ListId::Disc)->columnWidth(3) >= 45);
    QCOMPARE(f.tabs()->tabText(0), QString("Студент"));
}

void TestStudentsForm::templateModeGreysPersonalFields()
{
    TStudentsForm &f = *form_;
    f.ResetEditor();
    f.CardToEditor(CardSamples::fullCard(), false);
    // The mode changes after a full card was loaded, so the personal fields still hold that
    // student's data. Their absence from the template below is therefore the work of template mode
    // and not of empty fields.
    f.SetEditorMode(Mode::Template, 2);
    QVERIFY(f.templateNameEdit()->isVisibleTo(&f));
    QVERIFY(!f.fromTemplateButton()->isVisibleTo(&f));
    // In a template the personal fields stay in sight but cannot be edited.
    for (const char *key : {"FIOEdit", "BirthDayEdit", "DiplomSNEdit", "SexBox"}) {
        QVERIFY2(!f.field(key)->isHidden(), key);
        QVERIFY2(!f.field(key)->isEnabled(), key);
    }
    TSettings templ;
    f.EditorToCard(templ);
    // The keys are left out altogether instead of being written empty. That includes DFIOEdit,
    // which this kind hides.
    for (const char *key : {"FIOEdit", "BirthDayEdit", "DiplomSNEdit", "SexBox", "DFIOEdit", "ExcellentCB", "VKRMemo"})
        QVERIFY2(!templ.contains(key), key);
    // The mark lists belong to the template as well: m2 and ii3 are lines of the two grids on the
    // marks tab.
    for (const char *key : {"SpecialnostEdit", "KvalifyEdit", "PodgotovkaEdit", "VidDateEdit", "m2", "ii3"})
        QVERIFY2(templ.contains(key), key);
    QCOMPARE(templ.GetValue("DiscCount"), QString("2"));
}

void TestStudentsForm::fromTemplateKeepsMarksOfMatchingNames()
{
    TStudentsForm &f = *form_;
    TSettings templ;
    templ.SetValue("SpecialnostEdit", "Право");
    templ.SetValue("DiscCount", "3");
    templ.SetValue("Disc_1_1", "Математика");
    templ.SetValue("Disc_1_5", "5");
    templ.SetValue("Disc_2_1", "физика");
    templ.SetValue("Disc_2_5", "5");
    templ.SetValue("Disc_3_1", "История");
    templ.SetValue("Disc_3_5", "5");
    // The window calls this function when the button is clicked, so the template can be replaced
    // later by setting another source.
    f.setJournalTemplateSource([&] { return templ; });
    f.ResetEditor();
    f.SetEditorMode(Mode::Card, 3);
    TSettings card = CardSamples::fullCard(); // Математика 5, Физика 6
    // The card's mark is made to differ from the template's 5; with equal marks the test could not
    // tell whose mark was kept.
    card.SetValue("Disc_1_5", "4");
    f.CardToEditor(card, false);
    QTest::mouseClick(f.fromTemplateButton(), Qt::LeftButton);

    CardGrid *disc = f.grid(ListId::Disc);
    // The rows come from the template and the marks are matched by name. Математика keeps the
    // card's 4, физика does not match Физика and takes 5 instead of the card's 6, and История is
    // new and also takes 5.
    QCOMPARE(disc->dataRows(), 3);
    QCOMPARE(disc->cellText(1, 5), QString("4"));  // same name: the card's mark
    QCOMPARE(disc->cellText(2, 5), QString("5"));  // other letter case: the template's mark
    QCOMPARE(disc->cellText(3, 5), QString("5"));
    QCOMPARE(f.fieldValue("SpecialnostEdit"), QString("Право"));
    // The name and the check boxes are not in the template, so they keep the card's values.
    QCOMPARE(f.fieldValue("FIOEdit"), card.GetValue("FIOEdit"));
    QCOMPARE(f.fieldValue("ExcellentCB"), QString("1"));
    QCOMPARE(f.fieldValue("DublicatCB"), QString("1"));
    // Lists the template does not hold stay the card's.
    QCOMPARE(f.grid(ListId::Kurs)->dataRows(), 2);

    // A missing template changes nothing.
    f.setJournalTemplateSource([] { return TSettings(); });
    // An empty TSettings is how the source says that there is no template. The whole card is read
    // before and after the click, so a change in any field or list would show.
    TSettings before, after;
    f.EditorToCard(before);
    QTest::mouseClick(f.fromTemplateButton(), Qt::LeftButton);
    f.EditorToCard(after);
    QCOMPARE(after, before);
}

void TestStudentsForm::dativeFollowsTheTypedCase()
{
    TStudentsForm &f = *form_;
    f.SetEditorMode(Mode::Card, 3);
    type(f, "FIOEdit", "обломов илья ильич");
    // The dative copies the lower case of the typed name, and the sex is still recognised without
    // capital letters.
    QCOMPARE(f.fieldValue("DFIOEdit"), QString("обломову илье ильичу"));
    QCOMPARE(f.fieldValue("SexBox"), QString("М"));
    // Choosing the sex by hand declines again with it, without the case rule.
    type(f, "FIOEdit", "Ким Саша");
    type(f, "SexBox", "Ж");
    QCOMPARE(f.fieldValue("DFIOEdit"), QString("Ким Саше"));
    type(f, "SexBox", "М");
    QCOMPARE(f.fieldValue("DFIOEdit"), QString("Киму Саше"));

    // None of these declensions may have raised a message, as an invalid case would.
    QVERIFY(prompter_.messages().isEmpty());
}

void TestStudentsForm::collegeGroupCaptions_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("college, certificates") << 2;
    QTest::newRow("college, diplomas") << 3;
}

// A college group's card: its commission is the ГЭК, there are no credit units, and the
// length of the final attestation is asked in the unit the check reads.
void TestStudentsForm::collegeGroupCaptions()
{
    QFETCH(int, kind);
    TStudentsForm &f = *form_;
    f.ResetEditor();
    f.SetEditorMode(Mode::Card, kind);
    // Returns an empty text when the field has no label or the label is not a QLabel, so a missing
    // caption fails the comparison instead of crashing the test.
    const auto caption = [&](const char *key) {
        const QList<QWidget *> labels = f.fieldLabels(key);
        auto *label = labels.isEmpty() ? nullptr : qobject_cast<QLabel *>(labels.first());
        return label ? label->text() : QString();
    };
    QCOMPARE(caption("ReshDateEdit"), QString("Дата протокола ГЭК:"));
    QCOMPARE(caption("ReshNumEdit"), QString("№ протокола ГЭК:"));
    QVERIFY(!f.field("ZEGosEdit")->isVisibleTo(&f));
    QVERIFY(!caption("SrokGosEdit").contains("дней"));
    // The unit follows the kind: hours for kind 3 and weeks for kind 2. Days appear in neither.
    QVERIFY(caption("SrokGosEdit").contains(kind == 3 ? "часов" : "недель"));
}

void TestStudentsForm::studentTabHelpers()
{
    TStudentsForm &f = *form_;
    f.ResetEditor();
    f.SetEditorMode(Mode::Card, 3);
    f.show();
    // The checks below depend on focus entering and leaving fields, which needs an active window
    // and not just an exposed one.
    QVERIFY(QTest::qWaitForWindowActive(&f));

    // Digit-only fields drop other keys.
    type(f, "DYearEdit", "20a07");
    // Only the wrong key is dropped and the typing goes on: 20a07 gives 2007.
    QCOMPARE(f.fieldValue("DYearEdit"), QString("2007"));
    type(f, "PredDocStrEdit", "x3");
    QCOMPARE(f.fieldValue("PredDocStrEdit"), QString("3"));

    // UzInYear left empty becomes 1900.
    QLineEdit *inYear = lineEdit(f, "UzInYear");
    // The order matters. The field must have the focus, be emptied and then lose the focus, since
    // 1900 is filled in on leaving and not while the user is still deleting. QTRY_COMPARE gives
    // the event loop time for the focus change.
    inYear->setFocus();
    type(f, "UzInYear", "");
    lineEdit(f, "SrokEdit")->setFocus();
    QTRY_COMPARE(inYear->text(), QString("1900"));

    // ZEGosEdit (a university group's field): pink with a hint until it holds a whole number.
    f.SetEditorMode(Mode::Card, 5);
    QLineEdit *ze = lineEdit(f, "ZEGosEdit");
    // A fraction does not count as a whole number, so 3,5 brings the colour and the hint. Typing
    // 12 must remove both.
    type(f, "ZEGosEdit", "3,5");
    QCOMPARE(ze->palette().color(QPalette::Base), QColor(255, 240, 240));
    QCOMPARE(ze->toolTip(), QString("Введите в данное поле числовое значение"));
    type(f, "ZEGosEdit", "12");
    QVERIFY(ze->palette().color(QPalette::Base) != QColor(255, 240, 240));
    QVERIFY(ze->toolTip().isEmpty());
    // Back to the college kind for the rest of the test; kind 5 was needed just to bring up this
    // field.
    f.SetEditorMode(Mode::Card, 3);

    // Memos grow while they have the focus.
    QWidget *memo = f.field("UzPMemo");
    // The height without focus is noted before the memo grows, so that shrinking can be compared
    // with the real starting value. The last check asks that it still has room for a line of text.
    const int collapsed = memo->height();
    memo->setFocus();
    QTRY_COMPARE(memo->height(), 64);
    lineEdit(f, "SrokEdit")->setFocus();
    QTRY_COMPARE(memo->height(), collapsed);
    QVERIFY(collapsed >= memo->fontMetrics().height() && collapsed < 64);

    // Ctrl+Enter is OK, Esc is Cancel.
    QTest::keyClick(lineEdit(f, "SrokEdit"), Qt::Key_Return, Qt::ControlModifier);
    // The dialog's result stays readable after the window has closed. Showing the window again
    // makes it usable for the Esc check.
    QCOMPARE(f.result(), int(QDialog::Accepted));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Nothing is typed after the window is shown again and no answer is queued, so this Esc must
    // close it without a question.
    QTest::keyClick(lineEdit(f, "SrokEdit"), Qt::Key_Escape);
    QCOMPARE(f.result(), int(QDialog::Rejected));
    QVERIFY(!f.isVisible());
}

void TestStudentsForm::cellKeys()
{
    TStudentsForm &f = *form_;
    f.SetEditorMode(Mode::Card, 3);
    CardGrid *disc = f.grid(ListId::Disc);
    // The blank first row already carries the default mark 5, which the next key replaces.
    QCOMPARE(disc->cellText(1, 5), QString("5"));
    QCOMPARE(keysIntoCell(disc, 1, 5, "4"), QString("4"));   // a digit replaces the mark
    QCOMPARE(keysIntoCell(disc, 1, 5, "0"), QString("4"));   // 0 is no mark
    disc->setCellText(1, 2, "1,5");
    QCOMPARE(keysIntoCell(disc, 1, 2, ","), QString("1,5")); // one comma only
    disc->setCellText(1, 2, "");
    // A leading comma is dropped here, so ,5 becomes 5. Column 3 of the practices treats the same
    // keys differently and completes them to 0,5.
    QCOMPARE(keysIntoCell(disc, 1, 2, ",5"), QString("5"));  // no comma first
    QCOMPARE(typeIntoCell(disc, 1, 3, "1x2"), QString("12"));

    // Pasting a number with a letter into the hours gives the text back.
    disc->setCellText(1, 3, "36");
    QLineEdit *editor = editCell(disc, 1, 3);
    QVERIFY(editor);
    // insert() delivers the text in one piece, as a paste does. While typing loses just the wrong
    // key, a piece with a wrong character is refused as a whole and the earlier 36 returns.
    editor->insert("12а");
    QCOMPARE(editor->text(), QString("36"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(disc->cellText(1, 3), QString("36"));

    CardGrid *kurs = f.grid(ListId::Kurs);
    // Keys that are no mark, such as a letter or 9, leave the default 5 in place; 3 is accepted
    // and replaces it.
    QCOMPARE(keysIntoCell(kurs, 1, 2, "б"), QString("5"));
    QCOMPARE(keysIntoCell(kurs, 1, 2, "9"), QString("5"));
    QCOMPARE(keysIntoCell(kurs, 1, 2, "3"), QString("3"));
    CardGrid *pract = f.grid(ListId::Pract);
    pract->setCellText(1, 2, "");
    // Column 2 of the practices takes whole numbers, so the comma is dropped and 2 remains.
    QCOMPARE(keysIntoCell(pract, 1, 2, "2,"), QString("2"));
    QCOMPARE(keysIntoCell(pract, 1, 3, ",5"), QString("0,5"));
}

// Practices typed row after row: Tab out of the last cell does not wrap to row 1, so
// Ins adds the next row after the one just typed; a cell still being typed is kept by
// the row command.
void TestStudentsForm::tabStaysInTheRowJustTyped()
{
    TStudentsForm &f = *form_;
    f.ResetEditor();
    f.SetEditorMode(Mode::Card, 3);
    TSettings card;
    // The count alone makes the rows: row 2 has no keys in the card and appears empty, ready to be
    // typed into.
    card.SetValue("PractCount", "2");
    card.SetValue(cellKey(ListId::Pract, 1, 1), "Учебная");
    f.CardToEditor(card, false);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.tabs()->setCurrentWidget(f.tab("PractTab"));
    CardGrid *pract = f.grid(ListId::Pract);
    QCOMPARE(pract->dataRows(), 2);
    typeIntoCell(pract, 2, 1, "Производственная");
    const int lastColumn = pract->columnCount() - 1;
    QLineEdit *cell = editCell(pract, 2, lastColumn);
    QVERIFY(cell);
    keys(cell, "5");
    QTest::keyClick(cell, Qt::Key_Tab);
    QCoreApplication::processEvents();
    // currentRow() counts from 0, while the rows given to cellText() and editCell() count from 1.
    // The value 1 therefore means that row 2 is still current after Tab.
    QCOMPARE(pract->currentRow(), 1);
    QCOMPARE(pract->cellText(2, lastColumn), QString("5"));
    f.rowAction("AddItem")->trigger();
    QCOMPARE(pract->dataRows(), 3);
    QCOMPARE(pract->cellText(2, 1), QString("Производственная"));
    QCOMPARE(pract->cellText(3, 1), QString());
    // The new row is selected after it is added, so another Ins continues below it. Had Tab
    // wrapped to row 1, the new row would have landed between the two practices.
    QCOMPARE(pract->firstSelectedRow(), 3);
    // The new row's last cell is still being typed when Ins comes: it is kept.
    typeIntoCell(pract, 3, 1, "Преддипломная");
    // This cell is left open on purpose. The row command has to store the 4 into row 3 before it
    // inserts row 4, or the mark would be lost or end up in the wrong row.
    cell = editCell(pract, 3, lastColumn);
    keys(cell, "4");
    f.rowAction("AddItem")->trigger();
    QCOMPARE(pract->dataRows(), 4);
    QCOMPARE(pract->cellText(3, 1), QString("Преддипломная"));
    QCOMPARE(pract->cellText(3, lastColumn), QString("4"));
    QCOMPARE(pract->firstSelectedRow(), 4);
}

void TestStudentsForm::rowCommands()
{
    TStudentsForm &f = *form_;
    f.SetEditorMode(Mode::Card, 3);
    TSettings card;
    card.SetValue("KursCount", "5");
    for (int r = 1; r <= 5; ++r)
        card.SetValue(cellKey(ListId::Kurs, r, 1), QString("Работа %1").arg(r));
    f.CardToEditor(card, false);
    f.tabs()->setCurrentWidget(f.tab("KursTab"));
    CardGrid *kurs = f.grid(ListId::Kurs);
    // With row 3 selected the new row becomes number 4, and Работа 4 and Работа 5 move down to
    // rows 5 and 6.
    kurs->selectDataRow(3, 1, 1);
    f.rowAction("AddItem")->trigger();
    QCOMPARE(kurs->dataRows(), 6);
    QCOMPARE(kurs->cellText(4, 1), QString());
    QCOMPARE(kurs->cellText(4, 2), QString("5"));
    QCOMPARE(kurs->firstSelectedRow(), 4);
    // Column 0 holds the running numbers. They must be counted anew after an insertion, so they
    // read 1 to 6 without a gap or a repeat.
    QStringList numbers;
    for (int r = 1; r <= 6; ++r)
        numbers << kurs->cellText(r, 0);
    QCOMPARE(numbers, QStringList({"1", "2", "3", "4", "5", "6"}));

    // Moving the first row up changes nothing, and the same holds for moving the last row down.
    kurs->selectDataRow(1, 1, 1);
    f.rowAction("UpItem")->trigger();
    QCOMPARE(kurs->cellText(1, 1), QString("Работа 1"));
    kurs->selectDataRow(6, 1, 1);
    f.rowAction("DownItem")->trigger();
    QCOMPARE(kurs->cellText(6, 1), QString("Работа 5"));
    // Now the last row does move: Работа 5 goes from row 6 to row 5, and the selection goes with
    // it, so repeating the command would carry the same row further.
    f.rowAction("UpItem")->trigger();
    QCOMPARE(kurs->cellText(5, 1), QString("Работа 5"));
    QCOMPARE(kurs->firstSelectedRow(), 5);

    // Deleting asks; "Нет" keeps the row.
    prompter_.answer(QMessageBox::No);
    f.rowAction("DeleteItem")->trigger();
    QCOMPARE(kurs->dataRows(), 6);
    QCOMPARE(prompter_.questions().last().text, QString("Вы действительно хотите удалить данную строку?"));
    QCOMPARE(prompter_.questions().last().caption, QString("Удаление"));

    // The only row is emptied, mark included.
    f.tabs()->setCurrentWidget(f.tab("DiscTab"));
    CardGrid *disc = f.grid(ListId::Disc);
    disc->setCellText(1, 1, "Математика");
    prompter_.answer(QMessageBox::Yes);
    f.rowAction("DeleteItem")->trigger();
    // A list keeps at least one row. Deleting the last one clears its cells, and the mark becomes
    // empty too instead of returning to the default 5.
    QCOMPARE(disc->dataRows(), 1);
    QCOMPARE(disc->cellText(1, 1), QString());
    QCOMPARE(disc->cellText(1, 5), QString());

    // The student tab has no current grid: the row commands are off.
    f.tabs()->setCurrentWidget(f.tab("StudentTab"));
    // The row commands act on the grid of the current tab. Where there is none they are disabled,
    // and they come back as soon as a tab with a list is chosen.
    QVERIFY(!f.currentGrid());
    QVERIFY(!f.rowAction("AddItem")->isEnabled());
    QVERIFY(!f.rowAction("DeleteItem")->isEnabled());
    f.tabs()->setCurrentWidget(f.tab("GosTab"));
    QVERIFY(f.rowAction("AddItem")->isEnabled());
}

void TestStudentsForm::rowShortcutsBelongToTheCellWhileEditing()
{
    TStudentsForm &f = *form_;
    f.SetEditorMode(Mode::Card, 3);
    f.tabs()->setCurrentWidget(f.tab("DiscTab"));
    QCOMPARE(f.rowAction("AddItem")->shortcut(), QKeySequence(Qt::Key_Insert));
    QLineEdit *editor = editCell(f.grid(ListId::Disc), 1, 1);
    QVERIFY(editor);
    // While a cell is open both actions give up their keys, so that Ins and Del work on the text
    // being typed and do not reach the rows.
    QVERIFY(f.rowAction("AddItem")->shortcut().isEmpty());
    QVERIFY(f.rowAction("DeleteItem")->shortcut().isEmpty());
    // No row is deleted while a cell is edited.
    f.rowAction("DeleteItem")->trigger();
    QVERIFY(prompter_.questions().isEmpty());
    QTest::keyClick(editor, Qt::Key_Return);
    // The cell editor closes through the event loop. Until the events are processed the shortcuts
    // are not back.
    QCoreApplication::processEvents();
    QCOMPARE(f.rowAction("DeleteItem")->shortcut(), QKeySequence(Qt::Key_Delete));
}

// The editor is destroyed while a list cell is being edited: closing the cell editor
// must not reach back into the half-destroyed window.
void TestStudentsForm::closingWithACellOpenIsSafe()
{
    TStudentsForm &f = *form_;
    f.SetEditorMode(Mode::Card, 3);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.tabs()->setCurrentWidget(f.tab("DiscTab"));
    QLineEdit *editor = editCell(f.grid(ListId::Disc), 1, 1);
    QVERIFY(editor);
    QTest::keyClicks(editor, "Physics");
    // Makes sure that the cell is really open at this point; with a closed one the destruction
    // below would test nothing.
    QVERIFY(f.grid(ListId::Disc)->isEditing());
    // Destroys the window directly, without closing it first. The event loop then runs once more
    // to deliver anything the cell editor left queued, and the later reset in cleanup() finds an
    // empty pointer and does nothing.
    form_.reset();
    QCoreApplication::processEvents();
}

void TestStudentsForm::markGrids()
{
    TStudentsForm &f = *form_;
    f.SetEditorMode(Mode::Template, 2);
    QVERIFY(f.isTabShown("MarkTab"));
    // Row r of this grid stands for mark r + 1: row 1 is mark 2, row 4 is mark 5 and row 8 is mark
    // 9, which makes eight rows.
    QCOMPARE(f.markListGrid()->dataRows(), 8);
    QCOMPARE(f.markListGrid()->cellText(1, 0), QString("2."));
    QCOMPARE(f.markListGrid()->cellText(8, 0), QString("9."));
    QCOMPARE(f.markListGrid()->cellText(4, 1), QString("отлично"));
    QCOMPARE(f.entranceGrid()->dataRows(), 3);
    QCOMPARE(f.entranceGrid()->cellText(3, 1), QString("не предусмотрены"));

    TSettings card;
    card.SetValue("m5", "5. превосходно");
    // The stored text carries its number, as in "5. превосходно", and the grid shows the words
    // alone. Marks the card does not hold become blank instead of keeping the default words.
    f.LoadMarkGrids(card);
    QCOMPARE(f.markListGrid()->cellText(4, 1), QString("превосходно"));
    QCOMPARE(f.markListGrid()->cellText(1, 1), QString());
    f.markListGrid()->setCellText(1, 1, "незачёт");
    TSettings stored;
    // Storing puts the number back in front of the words, so row 1 is written as m2 with the text
    // "2. незачёт".
    f.StoreMarkGrids(stored);
    QCOMPARE(stored.GetValue("m2"), QString("2. незачёт"));
    QCOMPARE(stored.GetValue("m5"), QString("5. превосходно"));
    // The button brings back the default words for the whole list and discards what was typed or
    // loaded.
    QTest::mouseClick(f.findChild<QPushButton *>("MarkListGridDefaultButton"), Qt::LeftButton);
    QCOMPARE(f.markListGrid()->cellText(1, 1), QString("неудовлетворительно"));
    QCOMPARE(f.markListGrid()->dataRows(), 8);
}

// AutoDisc on, AutoKurs absent: disciplines from the template, course works as reset.
void TestStudentsForm::autoLoadOnlyTheSwitchedSections()
{
    TStudentsForm &f = *form_;
    // A different card fills the window beforehand, so that anything which is not reset would be
    // noticed in the sections that stay switched off.
    f.CardToEditor(CardSamples::fullCard(1), false); // the previous card
    // The window sees this change because it was given the address of settings_ in init().
    settings_.SetValue("AutoDisc", "1");
    f.ResetEditor();
    f.SetEditorMode(Mode::Card, 3);
    TSettings templ = CardSamples::fullCard(0);
    templ.SetValue("SexBox", "-");
    // The second argument makes this an automatic load from a template, where the switches in the
    // settings decide which sections are taken over.
    f.CardToEditor(templ, true);
    QCOMPARE(f.grid(ListId::Disc)->cellText(1, 1), QString("Математика"));
    // The one switch AutoDisc covers the optional disciplines as well as the main ones.
    QCOMPARE(f.grid(ListId::FacDisc)->cellText(1, 1), QString("Логика"));
    QCOMPARE(f.grid(ListId::Kurs)->dataRows(), 1);
    QCOMPARE(f.grid(ListId::Kurs)->cellText(1, 1), QString());
    // A field whose section is not switched on stays empty, although the template has a value for
    // it.
    QCOMPARE(f.fieldValue("SpecialnostEdit"), QString());
    TSettings out;
    f.EditorToCard(out);
    QCOMPARE(out.GetValue(kursCount), QString("0"));
}

void TestStudentsForm::pastedNameOfANewCardGetsItsOwnSex_data()
{
    QTest::addColumn<QString>("previousSex");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("dative");
    QTest::newRow("woman after a man") << "М" << "Иванова Мария Петровна" << "Ж" << "Ивановой Марии Петровне";
    QTest::newRow("man after a woman") << "Ж" << "Кузьмин Илья Сергеевич" << "М" << "Кузьмину Илье Сергеевичу";
}

// The name is pasted at once into the card that follows another graduate's card.
void TestStudentsForm::pastedNameOfANewCardGetsItsOwnSex()
{
    QFETCH(QString, previousSex);
    QFETCH(QString, pasted);
    QFETCH(QString, sex);
    QFETCH(QString, dative);
    TStudentsForm &f = *form_;
    f.SetEditorMode(Mode::Card, 2);
    TSettings previous = CardSamples::fullCard(1);
    previous.SetValue("SexBox", previousSex);
    f.CardToEditor(previous, false);
    QCOMPARE(f.fieldValue("SexBox"), previousSex);

    f.ResetEditor();
    // The reset has to return the sex to undecided. With the previous student's sex still chosen,
    // the new name would be declined by it.
    QCOMPARE(f.fieldValue("SexBox"), QString("-"));
    // insert() puts the whole name in with one change, as a paste does, so sex and dative must be
    // worked out from a single event and not letter by letter.
    lineEdit(f, "FIOEdit")->insert(pasted);
    QCOMPARE(f.fieldValue("SexBox"), sex);
    QCOMPARE(f.fieldValue("DFIOEdit"), dative);
    TSettings card;
    f.EditorToCard(card);
    // Kind 2 does not show the dative field, yet the value has to reach the card.
    QCOMPARE(card.GetValue("DFIOEdit"), dative);
}

void TestStudentsForm::hiddenDativeIsShownBesideTheName()
{
    TStudentsForm &f = *form_;
    f.ResetEditor();
    f.SetEditorMode(Mode::Card, 2); // the dative field is hidden in this kind
    QVERIFY(f.field("DFIOEdit")->isHidden());
    // The note takes the place of the field: it appears where the field is hidden and disappears
    // where the field itself can be edited.
    QVERIFY(!f.dativeNote()->isHidden());
    type(f, "FIOEdit", "Иванова Мария Петровна");
    QCOMPARE(f.dativeNote()->text(), QString("Дательный падеж: Ивановой Марии Петровне"));
    // A card's stored dative is what is shown, and it cannot be changed there.
    TSettings card;
    card.SetValue("FIOEdit", "Ким Саша");
    card.SetValue("DFIOEdit", "Ким Саше");
    f.CardToEditor(card, false);
    QCOMPARE(f.dativeNote()->text(), QString("Дательный падеж: Ким Саше"));
    QVERIFY(!(f.dativeNote()->textInteractionFlags() & Qt::TextEditable));

    f.SetEditorMode(Mode::Card, 3); // the field itself is shown
    QVERIFY(f.dativeNote()->isHidden());
    f.SetEditorMode(Mode::Template, 2);
    QVERIFY(f.dativeNote()->isHidden());
}

void TestStudentsForm::datesAreTypedWhole_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("red");
    // Eight digits are read as day, month and year, so 29022004 becomes 29.02.2004, which exists
    // because 2004 is a leap year.
    QTest::newRow("without dots") << "29022004" << "29.02.2004" << false;
    QTest::newRow("end of a year") << "31122025" << "31.12.2025" << false;
    QTest::newRow("with dots") << "15.06.2011" << "15.06.2011" << false;
    // Single digits are padded with a zero once the parts are separated by dots.
    QTest::newRow("short parts") << "1.2.2004" << "01.02.2004" << false;
    // An empty field reads as 01.01.1900, the value that stands for no date.
    QTest::newRow("empty") << "" << "01.01.1900" << false;
    QTest::newRow("no such day") << "31.02.2020" << "31.02.2020" << true;
    // What is not a date stays as it was typed, without dots being added, so the user can see and
    // correct it. 2005 has no 29 February.
    QTest::newRow("no leap year") << "29022005" << "29022005" << true;
    QTest::newRow("no such month") << "15135062" << "15135062" << true;
    QTest::newRow("too few digits") << "0102" << "0102" << true;
    // Letters are dropped on entry and the remaining digits 01022003 are read as a whole date.
    QTest::newRow("letters are not taken") << "01a02b2003" << "01.02.2003" << false;
}

void TestStudentsForm::datesAreTypedWhole()
{
    QFETCH(QString, keys);
    QFETCH(QString, value);
    QFETCH(bool, red);
    TStudentsForm &f = *form_;
    f.ResetEditor();
    f.SetEditorMode(Mode::Card, 3);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QLineEdit *date = lineEdit(f, "VidDateEdit");
    QVERIFY(date);
    date->setText("17.06.2025"); // a date there before: typing replaces it whole
    date->setFocus();
    type(f, "VidDateEdit", keys);
    // Moving to another field ends the entry; the typed text is judged and brought into its final
    // form then.
    lineEdit(f, "PrikazNumEdit")->setFocus();
    QCOMPARE(f.fieldValue("VidDateEdit"), value);
    QCOMPARE(date->property("impossibleDate").toBool(), red);
    // Compares two truth values, so the test also fails if a good date is coloured or an
    // impossible one is not.
    QCOMPARE(date->palette().color(QPalette::Base) == QColor(255, 200, 200), red);
}

void TestStudentsForm::storedDatesAreNeverReplaced()
{
    TStudentsForm &f = *form_;
    f.ResetEditor();
    f.SetEditorMode(Mode::Card, 3);
    TSettings card = CardSamples::fullCard(0);
    card.SetValue("VidDateEdit", "01.01.1900");  // no date in the journal
    card.SetValue("ReshDateEdit", "");            // a NULL column
    card.SetValue("PrikazDateEdit", "31.02.2020"); // stored impossible
    f.ResetEditor();
    f.CardToEditor(card, false);
    // The placeholder 01.01.1900 is shown as an empty field, so the user does not take it for a
    // real date. An empty stored value looks the same.
    QCOMPARE(lineEdit(f, "VidDateEdit")->text(), QString());
    QCOMPARE(lineEdit(f, "ReshDateEdit")->text(), QString());
    QCOMPARE(lineEdit(f, "PrikazDateEdit")->text(), QString("31.02.2020"));
    QVERIFY(lineEdit(f, "PrikazDateEdit")->property("impossibleDate").toBool());
    TSettings out;
    f.EditorToCard(out);
    // Both kinds of missing date are written back as 01.01.1900. The impossible date goes back
    // letter for letter, so opening and saving a card does not alter it.
    QCOMPARE(out.GetValue("VidDateEdit"), QString("01.01.1900"));
    QCOMPARE(out.GetValue("ReshDateEdit"), QString("01.01.1900"));
    QCOMPARE(out.GetValue("PrikazDateEdit"), QString("31.02.2020"));
    QCOMPARE(out.GetValue("BirthDayEdit"), QString("25.06.2011"));
}

void TestStudentsForm::impossibleDateRefusesOkByName()
{
    TStudentsForm &f = *form_;
    f.ResetEditor();
    f.SetEditorMode(Mode::Card, 3);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    type(f, "FIOEdit", "Иванова Анна Сергеевна");
    // The faulty field is on another tab. OK must therefore switch back to the student tab and put
    // the focus into the field, as checked below.
    f.tabs()->setCurrentWidget(f.tab("DiscTab"));
    // setText plants the impossible date without visiting the field, so OK cannot rely on an
    // earlier check made on leaving it.
    lineEdit(f, "ReshDateEdit")->setText("30.02.2021");
    QTest::mouseClick(f.okButton(), Qt::LeftButton);
    QVERIFY(f.isVisible());
    QCOMPARE(prompter_.messages(), QStringList({"В поле «Дата протокола ГАК» стоит невозможная дата «30.02.2021». "
                                                "Введите дату в виде дд.мм.гггг или оставьте поле пустым."}));
    QCOMPARE(f.tabs()->currentWidget(), f.tab("StudentTab"));
    QCOMPARE(f.focusWidget(), f.field("ReshDateEdit"));
    // An empty date is acceptable, so clearing the field is enough for OK to close the window.
    lineEdit(f, "ReshDateEdit")->clear();
    QTest::mouseClick(f.okButton(), Qt::LeftButton);
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QVERIFY(!f.isVisible());
}

void TestStudentsForm::calendarStillPicksADate()
{
    TStudentsForm &f = *form_;
    f.ResetEditor();
    f.SetEditorMode(Mode::Card, 3);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    auto *date = qobject_cast<CardDateEdit *>(f.field("BirthDayEdit"));
    QVERIFY(date);
    date->setText("02.03.1991");
    date->calendarAction()->trigger();
    QCalendarWidget *calendar = date->calendar();
    QVERIFY(calendar && calendar->isVisible());
    // The calendar opens on the date already in the field, and its weeks begin on Monday.
    QCOMPARE(calendar->selectedDate(), QDate(1991, 3, 2));
    QCOMPARE(calendar->firstDayOfWeek(), Qt::Monday);
    // The signal is sent directly, which spares the test from finding the day's cell on the
    // screen. Choosing a day has to close the calendar and write the date into the field.
    emit calendar->clicked(QDate(1991, 3, 12));
    QVERIFY(!calendar->isVisible());
    QCOMPARE(f.fieldValue("BirthDayEdit"), QString("12.03.1991"));
}

void TestStudentsForm::templateHoldsOnlyWhatWasFilled()
{
    TStudentsForm &f = *form_;
    f.ResetEditor();
    f.SetEditorMode(Mode::Template, 3);
    type(f, "SpecialnostEdit", "Экономика");
    f.grid(ListId::Disc)->setCellText(1, 1, "Математика");
    TSettings templ;
    f.EditorToCard(templ);
    QCOMPARE(templ.GetValue("SpecialnostEdit"), QString("Экономика"));
    QCOMPARE(templ.GetValue("DiscCount"), QString("1"));
    // Fields and lists that were left alone must be missing from the template, not empty in it, so
    // that there is nothing that could overwrite a card. A list with just its blank row counts as
    // left alone.
    for (const char *key : {"VidDateEdit", "ReshDateEdit", "PrikazDateEdit", "KvalifyEdit", "ReshNumEdit", "KursCount",
                            "GosCount", "PractCount", "FacDiscCount", "PrimCount"})
        QVERIFY2(!templ.contains(key), key);

    // Applied to a filled card it changes the speciality and the disciplines only.
    f.SetEditorMode(Mode::Card, 3);
    const TSettings card = CardSamples::fullCard(1);
    // Such a template does hold keys, but their values mean that nothing was filled in:
    // 01.01.1900, an empty text, a count of 0 and a mark of -1. They must not wipe out the card's
    // values.
    TSettings oldTemplate = templ;  // a template written before: empty values and dates of its day
    oldTemplate.SetValue("ReshDateEdit", "01.01.1900");
    oldTemplate.SetValue("KvalifyEdit", "");
    oldTemplate.SetValue("KursCount", "0");
    oldTemplate.SetValue("VKRBallEdit", "-1");
    for (const TSettings &t : {templ, oldTemplate}) {
        f.ResetEditor();
        f.CardToEditor(card, false);
        // The template is copied into the function because the window keeps that function after
        // this pass of the loop, when the reference t no longer exists.
        f.setJournalTemplateSource([t] { return t; });
        QTest::mouseClick(f.fromTemplateButton(), Qt::LeftButton);
        TSettings result;
        f.EditorToCard(result);
        QCOMPARE(result.GetValue("SpecialnostEdit"), QString("Экономика"));
        QCOMPARE(result.GetValue("DiscCount"), QString("1"));
        for (const char *key : {"VidDateEdit", "ReshDateEdit", "PrikazDateEdit", "KvalifyEdit", "VKRBallEdit", "KursCount",
                                "Kurs_1_1"})
            QCOMPARE(QString(key) + "=" + result.GetValue(key), QString(key) + "=" + card.GetValue(key));
        // Merging without the window has to protect the same card values as the button does, so
        // both ways are tested with the same templates.
        const TSettings merged = TemplateMerge::applyTemplate(card, t);
        for (const char *key : {"VidDateEdit", "ReshDateEdit", "KvalifyEdit", "VKRBallEdit", "KursCount", "Kurs_1_1"})
            QCOMPARE(QString(key) + "=" + merged.GetValue(key), QString(key) + "=" + card.GetValue(key));
    }
}

void TestStudentsForm::changedCardAsksBeforeClosing()
{
    TStudentsForm &f = *form_;
    f.ResetEditor();
    f.SetEditorMode(Mode::Card, 3);
    f.CardToEditor(CardSamples::fullCard(0), false);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Nothing changed: Esc closes without a question.
    QTest::keyClick(lineEdit(f, "SrokEdit"), Qt::Key_Escape);
    QVERIFY(!f.isVisible());
    QVERIFY(prompter_.questions().isEmpty());

    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    type(f, "SrokEdit", "4 года");
    // Cancel must leave the window open with the typed text, so the next attempt to close it asks
    // again.
    prompter_.answer(QMessageBox::Cancel);
    QTest::keyClick(lineEdit(f, "SrokEdit"), Qt::Key_Escape);
    QVERIFY(f.isVisible()); // "Отмена": the editing goes on
    QCOMPARE(prompter_.questions().size(), 1);
    QCOMPARE(prompter_.questions().first().text, QString("Сохранить изменения карточки?"));
    QCOMPARE(prompter_.questions().first().buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);

    prompter_.answer(QMessageBox::Yes);
    // The Cancel button takes the same path as Esc. Answering Yes there ends the dialog as
    // accepted, so the caller saves as it would after OK.
    QTest::mouseClick(f.cancelButton(), Qt::LeftButton);
    QVERIFY(!f.isVisible());
    QCOMPARE(f.result(), int(QDialog::Accepted)); // "Да" saves

    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.tabs()->setCurrentWidget(f.tab("DiscTab"));
    // A changed list cell counts as a change of the card just like a field.
    typeIntoCell(f.grid(ListId::Disc), 1, 1, "Химия");
    prompter_.answer(QMessageBox::No);
    f.reject();
    QVERIFY(!f.isVisible());
    QCOMPARE(f.result(), int(QDialog::Rejected)); // "Нет" throws the change away
    // Three questions for four closings: the first one, with nothing changed, did not ask.
    QCOMPARE(prompter_.questions().size(), 3);
    QVERIFY(prompter_.allAnswersUsed());
}

void TestStudentsForm::textsOutsideTheCodePageAreNotSaved()
{
    TStudentsForm &f = *form_;
    f.ResetEditor();
    f.SetEditorMode(Mode::Card, 3);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    lineEdit(f, "FIOEdit")->insert("Zoë Müller");
    // Cells of the lists are checked together with the fields, and both finds are reported in one
    // question.
    f.grid(ListId::Disc)->setCellText(1, 1, "Łódź");
    lineEdit(f, "SrokEdit")->setText("3 года");

    prompter_.answer(QMessageBox::No);
    QTest::mouseClick(f.okButton(), Qt::LeftButton);
    QVERIFY(f.isVisible());
    QCOMPARE(prompter_.questions().size(), 1);
    const QString question = prompter_.questions().first().text;
    QVERIFY2(question.startsWith("В карточке выпускника «Zoë Müller» есть знаки, которых нет в кодировке журнала"),
             qPrintable(question));
    // Each find names the place, the characters that cannot be stored, the whole text and the
    // proposed replacement. For a list cell the place is the list, the row and the column.
    QVERIFY2(question.contains("Фамилия, имя и отчество: «ë», «ü» в «Zoë Müller» (замена: «Zoe Muller»)"),
             qPrintable(question));
    QVERIFY2(question.contains("Дисциплины, строка 1, «Наименование»: «Ł», «ó», «ź» в «Łódź» (замена: «Lodz»)"),
             qPrintable(question));
    // The duration can be stored as it is, so it must not be mentioned.
    QVERIFY(!question.contains("Срок"));
    QCOMPARE(f.fieldValue("FIOEdit"), QString("Zoë Müller")); // "Нет": nothing replaced, nothing saved

    prompter_.answer(QMessageBox::Yes);
    // Yes replaces the texts but does not close the window. The next OK finds nothing left to ask
    // and accepts, so the number of questions stays at two.
    QTest::mouseClick(f.okButton(), Qt::LeftButton);
    QVERIFY(f.isVisible()); // replaced, shown to be checked
    QCOMPARE(f.fieldValue("FIOEdit"), QString("Zoe Muller"));
    QCOMPARE(f.grid(ListId::Disc)->cellText(1, 1), QString("Lodz"));
    QTest::mouseClick(f.okButton(), Qt::LeftButton);
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(prompter_.questions().size(), 2);

    // A template's name is checked with its fields.
    f.ResetEditor();
    f.SetEditorMode(Mode::Template, 3);
    // The sign № exists in Windows-1251 and stays, while ① does not and becomes a plain 1.
    f.templateNameEdit()->setText("Право №1 ①"); // a circled digit: the digit
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    prompter_.answer(QMessageBox::Yes);
    QTest::mouseClick(f.okButton(), Qt::LeftButton);
    QVERIFY(prompter_.questions().last().text.contains("Имя шаблона: «①»"));
    QCOMPARE(f.templateNameEdit()->text(), QString("Право №1 1"));
}

// A memo grows over the fields below it; leaving it moves nothing, so the click that
// leaves it lands on the field aimed at.
void TestStudentsForm::focusedMemoDoesNotMoveTheFieldClicked()
{
    TStudentsForm &f = *form_;
    f.ResetEditor();
    f.SetEditorMode(Mode::Card, 3);
    f.resize(1300, 740);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    auto *memo = qobject_cast<GrowingMemo *>(f.field("DocMemo"));
    memo->setFocus();
    QTRY_COMPARE(memo->height(), 64);
    // place() is a separate widget that follows the memo's height, so the fields below make room
    // for it instead of being covered.
    QTRY_COMPARE(memo->place()->height(), 64);
    QTest::qWait(50); // the fields below take their new places
    // Grown, the memo covers no field: the series and number below it, and the year two
    // rows down, are what lies under the pointer at their places.
    for (const char *key : {"DocSEdit", "DocNEdit", "DYearEdit"}) {
        QLineEdit *below = lineEdit(f, key);
        // childAt() returns the topmost widget at that point. If the grown memo covered the field,
        // it would be returned instead.
        QCOMPARE(f.childAt(below->mapTo(&f, below->rect().center())), below);
        // Both heights are taken in the coordinates of the memo's parent, so they can be compared
        // directly.
        QVERIFY2(memo->geometry().bottom() < below->mapTo(memo->parentWidget(), QPoint(0, 0)).y(), key);
    }
    // A click on the series field types into it, not into the memo.
    QLineEdit *series = lineEdit(f, "DocSEdit");
    // The press takes the focus from the memo, which makes it shrink. The field must get the click
    // although the layout changes as a consequence.
    QTest::mouseClick(series, Qt::LeftButton, {}, series->rect().center());
    QTRY_COMPARE(f.focusWidget(), series);
    keys(series, "530240");
    QCOMPARE(series->text(), QString("530240"));
    QCOMPARE(memo->toPlainText(), QString());
    QTRY_COMPARE(memo->height(), memo->collapsedHeight());
    QTRY_COMPARE(memo->place()->height(), memo->collapsedHeight());
    // The thesis's memo above its mark behaves the same.
    auto *work = qobject_cast<GrowingMemo *>(f.field("VKRMemo"));
    work->setFocus();
    QTRY_COMPARE(work->height(), 64);
    QWidget *mark = f.field("VKRBallEdit");
    // The comparison makes sense only when the mark field is shown and has been given a position
    // by the layout.
    if (mark->isVisible() && mark->y() > 0)
        QCOMPARE(f.childAt(mark->mapTo(&f, mark->rect().center())) == work, false);
}

void TestStudentsForm::templateFromCardHandsTheCardOver()
{
    TStudentsForm &f = *form_;
    QVERIFY(!f.templateFromCardButton()->isVisibleTo(&f)); // no handler: no button
    TSettings handed;
    // Setting a handler is what makes the button appear in card mode. It receives the card as the
    // editor holds it, so nothing has to be saved first.
    f.setTemplateFromCardHandler([&](const TSettings &card) { handed = card; });
    f.ResetEditor();
    f.SetEditorMode(Mode::Card, 3);
    QVERIFY(f.templateFromCardButton()->isVisibleTo(&f));
    QCOMPARE(f.templateFromCardButton()->text(), QString("Создать шаблон из карточки"));
    f.CardToEditor(CardSamples::fullCard(0), false);
    QTest::mouseClick(f.templateFromCardButton(), Qt::LeftButton);
    QCOMPARE(handed.GetValue("SpecialnostEdit"), CardSamples::fullCard(0).GetValue("SpecialnostEdit"));
    QCOMPARE(handed.GetValue("Disc_2_1"), QString("Физика"));
    f.SetEditorMode(Mode::Template, 3);
    // The button disappears in template mode although the handler is still set.
    QVERIFY(!f.templateFromCardButton()->isVisibleTo(&f));
}

void TestStudentsForm::pasteTakesOneCleanLine_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("value");
    QTest::newRow("name from a spreadsheet") << "FIOEdit" << "Кузьмин  Дмитрий Алексеевич\r\n"
                                             << "Кузьмин Дмитрий Алексеевич";
    // Tabs, line breaks and runs of spaces become single spaces, and those at the two ends are
    // removed.
    QTest::newRow("text with tabs and breaks") << "DiplomRegNumEdit" << "  12\t34 \n" << "12 34";
    QTest::newRow("digits with a break") << "DYearEdit" << "2019\r\n" << "2019";
    QTest::newRow("date with a break") << "BirthDayEdit" << "30.06.2026\n" << "30.06.2026";
    QTest::newRow("date with slashes") << "VidDateEdit" << "30/06/2026" << "30.06.2026";
    // The year may come first, and the time of day is dropped, so the field gets the same text as
    // for a typed date.
    QTest::newRow("date and time of a sheet") << "ReshDateEdit" << "2026-06-30 00:00:00" << "30.06.2026";
    QTest::newRow("no date stays to be seen") << "PrikazDateEdit" << "вчера\n" << "вчера";
}

// Pasted into a one-line field, text loses its breaks and runs of spaces; a date field
// reads a pasted date as a typed one and never drops what it cannot read.
void TestStudentsForm::pasteTakesOneCleanLine()
{
    QFETCH(QString, key);
    QFETCH(QString, pasted);
    QFETCH(QString, value);
    TStudentsForm &f = *form_;
    f.ResetEditor();
    f.SetEditorMode(Mode::Card, 3);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    auto *edit = lineEdit(f, key.toLatin1().constData());
    QVERIFY(edit);
    edit->clear();
    edit->setFocus();
    QGuiApplication::clipboard()->setText(pasted);
    // Pasting by the shortcut goes through the field's own handling of the clipboard, which
    // setText would bypass.
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), value);
    if (key == "FIOEdit") {
        QCOMPARE(f.fieldValue("DFIOEdit"), QString("Кузьмину Дмитрию Алексеевичу"));
        // The picture is an extra for looking at the window; without the variable the test runs
        // the same checks and saves nothing.
        const QString pictures = qEnvironmentVariable("GRADIX_SCREENSHOTS");
        if (!pictures.isEmpty()) {
            f.resize(1280, 720);
            QTest::qWait(150);
            QVERIFY(f.grab().save(QDir(pictures).filePath("card-after-paste.png")));
        }
    }
    // A field may still count as being edited while it has the focus, so the mark of an impossible
    // date is required only if the focus is gone.
    if (key == "PrikazDateEdit")
        QVERIFY(f.field(key)->property("impossibleDate").toBool() || f.field(key)->hasFocus());

    // A list's cell is one line too.
    f.tabs()->setCurrentWidget(f.tab("DiscTab"));
    QLineEdit *cell = editCell(f.grid(ListId::Disc), 1, 1);
    QVERIFY(cell);
    QGuiApplication::clipboard()->setText("Математика \r\n");
    QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(cell->text(), QString("Математика"));
    QTest::keyClick(cell, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits on a queued call
    QCOMPARE(f.grid(ListId::Disc)->cellText(1, 1), QString("Математика"));
}

// Pictures of the editor for looking at it as a user would (GRADIX_SCREENSHOTS, Xvfb).
// Marks are typed as codes: each table with a mark column says what the codes mean.
void TestStudentsForm::markCodesStandBesideTheMarkColumns()
{
    for (const char *name : {"KursMarkCodes", "DiscMarkCodes", "PractMarkCodes", "GosMarkCodes"}) {
        const auto *codes = form_->findChild<QLabel *>(QLatin1String(name));
        QVERIFY2(codes, name);
        // The expected words come from the same mark lists that init() gave to the window, so the
        // test follows if their wording changes.
        QVERIFY2(codes->text().contains(QStringLiteral("5 — ") + marks_.markWords(5)), qPrintable(codes->text()));
    }
    // Notes have no mark column, so their tab must not carry a legend.
    QVERIFY(!form_->findChild<QLabel *>(QStringLiteral("PrimMarkCodes")));
}

void TestStudentsForm::windowPictures()
{
    const QString folder = qEnvironmentVariable("GRADIX_SCREENSHOTS");
    // Without the variable the test is reported as skipped rather than passed, which shows that no
    // pictures were made.
    if (folder.isEmpty())
        QSKIP("GRADIX_SCREENSHOTS names no folder");
    TStudentsForm &f = *form_;
    // The empty handler is there so that the button for making a template appears in the pictures.
    f.setTemplateFromCardHandler([](const TSettings &) {});
    f.ResetEditor();
    f.SetEditorMode(Mode::Card, 3);
    f.CardToEditor(CardSamples::fullCard(0), false);
    type(f, "FIOEdit", "Иванова Анна Сергеевна");
    f.SetEditorMode(Mode::Card, 3);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Layout and painting finish in the event loop. Grabbing at once could catch the window half
    // arranged.
    QTest::qWait(200);
    QVERIFY(f.grab().save(QDir(folder).filePath("card-student-kind3.png")));
    f.SetEditorMode(Mode::Card, 2);
    QTest::qWait(100);
    QVERIFY(f.grab().save(QDir(folder).filePath("card-student-kind2.png")));
    f.field("UzPMemo")->setFocus();
    QTest::qWait(100);
    QVERIFY(f.grab().save(QDir(folder).filePath("card-student-memo-focus.png")));
    // Dates typed whole: an empty one, an impossible one in red, the calendar open.
    lineEdit(f, "VidDateEdit")->clear();
    lineEdit(f, "PrikazDateEdit")->setText("31.02.2020");
    f.move(0, 0);
    auto *birthDay = qobject_cast<CardDateEdit *>(f.field("BirthDayEdit"));
    birthDay->calendarAction()->trigger();
    QTest::qWait(200);
    // The open calendar has to be in the picture beside the window, so the whole screen is taken
    // instead of the form alone. Moving the window to the corner beforehand leaves room for it.
    QVERIFY(f.screen()->grabWindow(0).save(QDir(folder).filePath("card-student-dates.png")));
    // The calendar is closed before the window is hidden and reused for the template pictures.
    birthDay->calendar()->hide();

    f.hide();
    f.ResetEditor();
    f.SetEditorMode(Mode::Template, 3);
    f.templateNameEdit()->setText("Экономика и бухгалтерский учёт");
    TSettings templ = CardSamples::fullCard(0);
    f.CardToEditor(templ, false);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.tabs()->setCurrentWidget(f.tab("DiscTab"));
    f.grid(ListId::Disc)->selectDataRow(2, 1, 1);
    QTest::qWait(150);
    QVERIFY(f.grab().save(QDir(folder).filePath("template-disciplines.png")));
    f.tabs()->setCurrentWidget(f.tab("StudentTab"));
    QTest::qWait(150);
    QVERIFY(f.grab().save(QDir(folder).filePath("template-student.png")));
    f.tabs()->setCurrentWidget(f.tab("MarkTab"));
    QTest::qWait(150);
    QVERIFY(f.grab().save(QDir(folder).filePath("template-marks.png")));
}

// Widgets need a full QApplication, which this macro creates; the two tests of declension get by
// with the variant that has no GUI.
QTEST_MAIN(TestStudentsForm)
#include "test_students_form.moc"
