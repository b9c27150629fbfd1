// The card editor's rules without its window: tabs and fields by journal kind and mode,
// the captions that follow the kind, what a template keeps, what a new card loads.
#include "cards/CardEditorRules.h"
#include "core/TSettings.h"

#include <QtTest>

using Mode = CardEditorRules::Mode;
// Lets QTest::addColumn and QFETCH carry a Mode, since Qt stores test data by registered
// meta-type.
Q_DECLARE_METATYPE(CardEditorRules::Mode)

class TestCardEditorRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt runs a slot ending in _data first and then calls the slot of the same name once per row
    // it added. The pairs must keep matching names, or the test runs without its table.
    void tabs_data();
    void tabs();
    void fields_data();
    void fields();
    void captions_data();
    void captions();
    void templateKeeps_data();
    void templateKeeps();
    void listsAndNotes();
    void partsToLoad();
};

// Each row names tabs that must be shown and tabs that must be hidden for one mode and kind. A tab
// in neither list is left unchecked: FacDiscTab, for example, is stated only for the kind 3 card.
void TestCardEditorRules::tabs_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    // These four go together: shown in the rows for kinds 2 and 3, hidden in both rows for kind 1.
    const QStringList lists{"KursTab", "GosTab", "PractTab", "PrimTab"};
    QTest::newRow("kind 2 card") << Mode::Card << 2 << lists + QStringList{"StudentTab", "DiscTab", "FrdoTab"}
                                 << QStringList{"DopSvTab", "MarkTab"};
    QTest::newRow("kind 3 card") << Mode::Card << 3 << lists + QStringList{"FacDiscTab", "FrdoTab"}
                                 << QStringList{"DopSvTab", "MarkTab"};
    // Compared with the kind 3 card above, the template swaps FrdoTab for MarkTab; the class rows
    // below make the same swap.
    QTest::newRow("kind 3 template") << Mode::Template << 3 << lists + QStringList{"MarkTab"}
                                     << QStringList{"DopSvTab", "FrdoTab"};
    QTest::newRow("class card") << Mode::Card << 1 << QStringList{"DopSvTab", "DiscTab", "FrdoTab"}
                                << lists + QStringList{"MarkTab"};
    QTest::newRow("class template") << Mode::Template << 1 << QStringList{"DopSvTab", "MarkTab"}
                                    << lists + QStringList{"FrdoTab"};
}

void TestCardEditorRules::tabs()
{
    QFETCH(Mode, mode);
    QFETCH(int, kind);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    const CardEditorRules rules(mode, kind);
    // The tab name is passed as the failure message, because every pass of the loop fails on the
    // same source line.
    for (const QString &tab : shown)
        QVERIFY2(rules.showsTab(tab), qPrintable(tab));
    for (const QString &tab : hidden)
        QVERIFY2(!rules.showsTab(tab), qPrintable(tab));
    // The expectations from here on are worked out from mode and kind instead of coming from
    // columns, so each row of the table checks them too. A new row needs no extra data for them.
    QCOMPARE(rules.offersTemplateButtons(), mode == Mode::Card);
    QCOMPARE(rules.showsDisciplineVolumes(), kind != 1);
    QCOMPARE(rules.notesAsMemo(), kind == 1);
    QCOMPARE(rules.studentTabCaption(), kind == 1 ? QStringLiteral("Выпускник") : QStringLiteral("Студент"));
    QCOMPARE(rules.windowCaption(),
             kind == 1 ? QStringLiteral("Карточка учащегося") : QStringLiteral("Карточка студента"));
}

// Visibility and editability are separate columns because a template can show a field and still
// lock it. For a card, the rows here have both equal.
void TestCardEditorRules::fields_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("edited");
    // The dative, the birthplace and the speciality code belong to the 2023 diplomas, the
    // "подготовки" line to the academic certificates; a template shows personal fields
    // without letting them be edited.
    QTest::newRow("kind 2: no dative") << Mode::Card << 2 << "DFIOEdit" << false << false;
    QTest::newRow("kind 3: dative") << Mode::Card << 3 << "DFIOEdit" << true << true;
    QTest::newRow("kind 2: no birthplace") << Mode::Card << 2 << "BirthPlaceEdit" << false << false;
    QTest::newRow("kind 3: speciality code") << Mode::Card << 3 << "SpecKodEdit" << true << true;
    QTest::newRow("kind 2: подготовки") << Mode::Card << 2 << "PodgotovkaEdit" << true << true;
    QTest::newRow("kind 3: no подготовки") << Mode::Card << 3 << "PodgotovkaEdit" << false << false;
    QTest::newRow("kind 2 and 3: no attestation units") << Mode::Card << 3 << "ZEGosEdit" << false << false;
    // The two template rows with true and false are the locked case: the field stays visible but
    // takes no input.
    QTest::newRow("template: name shown, not edited") << Mode::Template << 3 << "FIOEdit" << true << false;
    QTest::newRow("template: registration number") << Mode::Template << 2 << "DiplomRegNumEdit" << true << false;
    QTest::newRow("template: speciality edited") << Mode::Template << 2 << "SpecialnostEdit" << true << true;
    // Hiding by kind also applies in a template, and a hidden field must not count as editable
    // either.
    QTest::newRow("template: hidden stays hidden") << Mode::Template << 2 << "DFIOEdit" << false << false;
}

void TestCardEditorRules::fields()
{
    QFETCH(Mode, mode);
    QFETCH(int, kind);
    QFETCH(QString, key);
    QFETCH(bool, shown);
    QFETCH(bool, edited);
    const CardEditorRules rules(mode, kind);
    const CardKeys::StudentField *field = CardKeys::studentField(key);
    // Stops on an unknown key before the pointer is dereferenced below.
    QVERIFY(field);
    QCOMPARE(rules.showsField(*field), shown);
    QCOMPARE(rules.editsField(*field), edited);
}

void TestCardEditorRules::captions_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("caption");
    QTest::newRow("kind 2: total in weeks") << 2 << "AllProgrammEdit"
                                            << "Общая трудоемкость образовательной программы, недель";
    // The expected text is built with the same helper that supplies the wording, so this row
    // checks the choice of the hours caption and the added colon, not the wording itself. Kind 2
    // above spells its caption out in full.
    QTest::newRow("kind 3: total in hours")
        << 3 << "AllProgrammEdit" << CardKeys::hoursCaption(QStringLiteral("AllProgrammEdit")) + ':';
    QTest::newRow("kind 3: attestation in hours")
        << 3 << "SrokGosEdit" << CardKeys::hoursCaption(QStringLiteral("SrokGosEdit")) + ':';
    // The same field changes its abbreviation with the kind: kind 1 gets ГАК, while kinds 2 and 3
    // get ГЭК.
    QTest::newRow("class: ГАК") << 1 << "ReshDateEdit" << "Дата протокола ГАК:";
    QTest::newRow("kind 2: ГЭК") << 2 << "ReshDateEdit" << "Дата протокола ГЭК:";
    QTest::newRow("kind 3: ГЭК number") << 3 << "ReshNumEdit" << "№ протокола ГЭК:";
    QTest::newRow("other fields as designed") << 3 << "FIOEdit" << "Фамилия, имя и отчество:";
}

void TestCardEditorRules::captions()
{
    QFETCH(int, kind);
    QFETCH(QString, key);
    QFETCH(QString, caption);
    // The lookup result is dereferenced directly, so every key in the table must be an existing
    // student field.
    QCOMPARE(CardEditorRules(Mode::Card, kind).fieldCaption(*CardKeys::studentField(key)), caption);
}

// Decides whether a field's value is written on saving. A card writes even empty values, so
// clearing a field takes effect; a template leaves out what should not be passed on to new cards.
void TestCardEditorRules::templateKeeps_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("kept");
    QTest::newRow("template: filled in") << Mode::Template << "SpecialnostEdit" << "Экономика" << true;
    QTest::newRow("template: empty") << Mode::Template << "SpecialnostEdit" << "" << false;
    QTest::newRow("template: no mark chosen") << Mode::Template << "VKRBallEdit" << "-1" << false;
    // Together with the row above, this shows that a template drops this field both for "-1" and
    // for a real choice such as "0", so the value alone does not decide.
    QTest::newRow("template: a mark is the card's own") << Mode::Template << "VKRBallEdit" << "0" << false;
    QTest::newRow("template: personal") << Mode::Template << "FIOEdit" << "Иванов Иван Иванович" << false;
    // The value is not empty; it is dropped because the test runs with kind 3, which does not show
    // this field.
    QTest::newRow("template: hidden for the kind") << Mode::Template << "PodgotovkaEdit" << "специалиста" << false;
    QTest::newRow("card: empty is written") << Mode::Card << "SpecialnostEdit" << "" << true;
    QTest::newRow("card: no mark chosen") << Mode::Card << "VKRBallEdit" << "-1" << true;
}

void TestCardEditorRules::templateKeeps()
{
    QFETCH(Mode, mode);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, kept);
    // The kind is fixed at 3, so the rows that depend on visibility hold for that kind only.
    QCOMPARE(CardEditorRules(mode, 3).keepsField(*CardKeys::studentField(key), value), kept);
}

void TestCardEditorRules::listsAndNotes()
{
    const CardEditorRules templ(Mode::Template, 2), card(Mode::Card, 2);
    // The arguments are the row count and the name in the first row. A template keeps a list only
    // when both are present: 0 rows fails, 3 rows with an empty first name fails, 1 row named
    // "Экономика" passes.
    QVERIFY(!templ.keepsList(0, QString()));
    QVERIFY(!templ.keepsList(3, QString()));   // a first row without a name: an empty list
    QVERIFY(templ.keepsList(1, QStringLiteral("Экономика")));
    QVERIFY(card.keepsList(0, QString()));     // saving clears what the user emptied
    // Notes are judged by their count alone: a template drops 0 and keeps 2, a card keeps even 0.
    QVERIFY(!templ.keepsNotes(0));
    QVERIFY(templ.keepsNotes(2));
    QVERIFY(card.keepsNotes(0));
    QCOMPARE(CardEditorRules::noEntryYear, QStringLiteral("1900"));
}

void TestCardEditorRules::partsToLoad()
{
    // Opening a card loads all of it, whatever the flags.
    const CardEditorRules::Parts all = CardEditorRules::partsToLoad(nullptr, false);
    // The settings pointer is null here and must not matter, since the second argument says this
    // is not a new card.
    QVERIFY(all.student && all.courseWorks && all.practices && all.examinations && all.disciplines && all.notes);
    // A new card from the template takes what the main settings' flags name.
    TSettings settings;
    // Two flags are on and one is "0"; the remaining flags are absent. The checks below expect "0"
    // and absent to mean the same, so an unset flag loads nothing.
    settings.SetValue(QStringLiteral("AutoLoadStudent"), QStringLiteral("1"));
    settings.SetValue(QStringLiteral("AutoDisc"), QStringLiteral("1"));
    settings.SetValue(QStringLiteral("AutoKurs"), QStringLiteral("0"));
    const CardEditorRules::Parts some = CardEditorRules::partsToLoad(&settings, true);
    QVERIFY(some.student && some.disciplines);
    QVERIFY(!some.courseWorks && !some.practices && !some.examinations && !some.notes);
    // Without settings a new card takes nothing from the template. The same null pointer gave all
    // parts above, so the second argument decides which way null is read.
    const CardEditorRules::Parts none = CardEditorRules::partsToLoad(nullptr, true);
    QVERIFY(!none.student && !none.disciplines && !none.notes);
}

// No application object is created, so the tests here must not need widgets or an event loop.
QTEST_APPLESS_MAIN(TestCardEditorRules)
#include "test_card_editor_rules.moc"
