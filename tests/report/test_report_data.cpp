/*
 * Checks how report text is evaluated and how data sets walk their rows, without preparing any
 * pages. Expressions go through a resolver that is given its line, page and date by hand and takes
 * names from the variable callback, the layout variables and the registered data sets. The data
 * set tests drive `first`, `eof`, `next` and `value` directly and watch the callbacks or the
 * source's cursor. An in-memory table of three students stands behind the query data sets.
 */
#include "report/QueryDataSet.h"
#include "report/Report.h"
#include "report/ReportText.h"
#include "report/ReportValueResolver.h"
#include "report/TableRowSource.h"
#include "report/UserDataSet.h"

#include <QtTest>

class TestReportData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void expressions_data();
    void expressions();
    void callbackLeavingSlotFallsBackToLayoutVariable();
    void selfReferringLayoutVariableIsEmpty();
    void userDataSetCallsItsCallbacks();
    void currentRecordDataSetYieldsOneRowInPlace();
    void allRecordsDataSetMovesTheSourceCursor();
};

namespace {

// The third student has no qualification, so a null value passes through the data set too.
TableRowSource students()
{
    return TableRowSource({QStringLiteral("id"), QStringLiteral("FIO"), QStringLiteral("kvalify")},
                          {{1, QStringLiteral("Иванов Иван"), QStringLiteral("Инженер")},
                           {2, QStringLiteral("Петров Пётр"), QStringLiteral("Техник")},
                           {3, QStringLiteral("Сидоров Сидор"), QVariant()}});
}

// Each entry pairs a source column with the name that expressions use. The `true` on "id" hides
// it: it is missing from the field names and its value reads as invalid.
const QList<QueryDataSet::Field> studentFields = {
    {QStringLiteral("id"), QStringLiteral("id"), true},
    {QStringLiteral("FIO"), QStringLiteral("ФИО")},
    {QStringLiteral("kvalify"), QStringLiteral("Квалификация")},
};

// Starts from `first`, so it can be called again on a set that has already run to its end.
QList<QVariantList> rowsOf(QueryDataSet &set)
{
    QList<QVariantList> rows;
    for (set.first(); !set.eof(); set.next())
        rows.append({set.value(QStringLiteral("ФИО")), set.value(QStringLiteral("Квалификация"))});
    return rows;
}

} // namespace

// Each row holds a text, the zero-hiding switch, the expected output and the expected errors
// joined by line breaks. The values come from the callback, layout variables and resolver fields
// set in `expressions`.
void TestReportData::expressions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hideZeros");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("error");

    QTest::newRow("callback variable") << "Выдан [Фамилия] [Имя]" << false << "Выдан Иванову Ивану" << "";
    // The callback gives 10 and the line is 3, so 10 + 3 - 1 = 12.
    QTest::newRow("register line number") << "[first_line_number + <Line#> - 1]" << false << "12" << "";
    QTest::newRow("system variables") << "Стр. [Page#] из [TotalPages#], [Date]" << false
                                      << "Стр. 2 из 5, 30.06.2012" << "";
    QTest::newRow("line number plain") << "[Line#]." << false << "3." << "";
    QTest::newRow("dataset field") << "[Student.\"ФИО\"]: [Student.\"Квалификация\"]" << false
                                   << "Иванов Иван: Инженер" << "";
    // Angle brackets mark a name inside a larger expression; a name alone in square brackets does
    // not need them.
    QTest::newRow("field in angle brackets") << "[<Student.\"ФИО\"> + '!']" << false << "Иванов Иван!" << "";
    QTest::newRow("hidden field is empty") << "<[Student.\"id\"]>" << false << "<>" << "";
    QTest::newRow("unregistered dataset is empty") << "[Нет.\"ФИО\"]" << false << "" << "";
    // Either kind of quote delimits text, and a doubled quote inside stands for one.
    QTest::newRow("text joining") << "['a' + \"b\" + 'it''s']" << false << "abit's" << "";
    // Plus joins as soon as one side is text that is not a number.
    QTest::newRow("number and text join") << "['№' + 5]" << false << "№5" << "";
    // 2 * 7 is 14, and subtracting the signed -1 makes 15.
    QTest::newRow("arithmetic") << "[2 * (3 + 4) - -1]" << false << "15" << "";
    QTest::newRow("division") << "[7 / 2] [7 div 2] [7 mod 2] [1.25 * 2]" << false << "3.5 3 1 2.5" << "";
    // The callback returns the text "2,5". It is read as a number despite the comma, and doubled.
    QTest::newRow("numeric text in arithmetic") << "[Число_текстом * 2]" << false << "5" << "";
    // In the last expression `not` applies to the bracketed comparison first, giving False, and
    // `or` then takes True from 2 >= 2.
    QTest::newRow("comparisons") << "[1 < 2] [2 <= 1] ['б' > 'а'] [1 <> 1] [not (1 = 1) or 2 >= 2]" << false
                                 << "True False True False True" << "";
    QTest::newRow("layout variable") << "[Заголовок]" << false << "Список" << "";
    // A layout variable whose content does not parse is printed as plain text, with no error.
    QTest::newRow("layout variable plain text") << "[Подпись]" << false << "не выражение ]" << "";
    QTest::newRow("layout variable using system one") << "[Следующая]" << false << "3" << "";
    QTest::newRow("callback wins over layout variable") << "[Фамилия]" << false << "Иванову" << "";
    QTest::newRow("unknown name is empty") << "a[Неизвестно]b" << false << "ab" << "";
    // Broken expressions stay visible in the output and are reported. A bracket that is never
    // closed counts as ordinary text, so "[x" brings no message.
    QTest::newRow("unparsable stays as written") << "[a +] [ ] [x" << false << "[a +] [ ] [x"
                                                 << "[a +]: выражение оборвано\n[ ]: выражение оборвано";
    QTest::newRow("bracket inside quotes") << "['[x]']" << false << "[x]" << "";
    QTest::newRow("zero shown") << "[Ноль]" << false << "0" << "";
    // Only the zero disappears; the line number beside it is printed as usual.
    QTest::newRow("zero hidden") << "[Ноль]|[Line#]" << true << "|3" << "";
    // An expression that parses but fails in calculation prints nothing, unlike a broken one, and
    // the text around it remains.
    QTest::newRow("division by zero") << "x[1 / 0]y" << false << "xy" << "[1 / 0]: деление на ноль";
    QTest::newRow("text as number") << "[Фамилия * 2]" << false << "" << "[Фамилия * 2]: «Иванову» не число";
    QTest::newRow("CR stays in the value") << "[Список]" << false << "a\rb" << "";
}

void TestReportData::expressions()
{
    QFETCH(QString, text);
    QFETCH(bool, hideZeros);
    QFETCH(QString, expected);
    QFETCH(QString, error);

    Report report;
    report.variables = {{QStringLiteral("Заголовок"), QStringLiteral("'Список'")},
                        {QStringLiteral("Подпись"), QStringLiteral("не выражение ]")},
                        {QStringLiteral("Следующая"), QStringLiteral("<Page#> + 1")},
                        {QStringLiteral("Фамилия"), QStringLiteral("'из макета'")}};
    // Names not listed here leave `value` untouched, which tells the resolver to look further.
    report.setVariableCallback([](const QString &name, QVariant &value) {
        if (name == QStringLiteral("Фамилия"))
            value = QStringLiteral("Иванову");
        else if (name == QStringLiteral("Имя"))
            value = QStringLiteral("Ивану");
        else if (name == QLatin1String("first_line_number"))
            value = 10;
        else if (name == QStringLiteral("Число_текстом"))
            value = QStringLiteral("2,5");
        else if (name == QStringLiteral("Ноль"))
            value = 0.0;
        else if (name == QStringLiteral("Список"))
            value = QStringLiteral("a\rb");
    });
    TableRowSource rows = students();
    // The source has not been moved, so the current record is the first student.
    QueryDataSet student(QStringLiteral("Student"), &rows, studentFields, QueryDataSet::Range::CurrentRecord);
    report.addDataSet(&student);

    ReportValueResolver resolver(report);
    resolver.line = 3;
    resolver.page = 2;
    resolver.totalPages = 5;
    resolver.date = QDate(2012, 6, 30);
    QStringList errors;
    QCOMPARE(ReportText(text).evaluate(resolver, hideZeros, &errors), expected);
    QCOMPARE(errors.join(QLatin1Char('\n')), error);
}

// The callback is asked first for both names and sets neither. X is then found among the layout
// variables, while Y is found nowhere and adds nothing to the output.
void TestReportData::callbackLeavingSlotFallsBackToLayoutVariable()
{
    Report report;
    report.variables = {{QStringLiteral("X"), QStringLiteral("'макет'")}};
    QStringList asked;
    report.setVariableCallback([&](const QString &name, QVariant &) { asked << name; });
    ReportValueResolver resolver(report);
    QCOMPARE(ReportText(QStringLiteral("[X][Y]")).evaluate(resolver, false, nullptr), QStringLiteral("макет"));
    QCOMPARE(asked, (QStringList{QStringLiteral("X"), QStringLiteral("Y")}));
}

// A needs B, and B needs A again. The inner A is cut off as empty and counts as zero, so B is 1
// and A is 2. The loop is reported instead of recursing without end.
void TestReportData::selfReferringLayoutVariableIsEmpty()
{
    Report report;
    report.variables = {{QStringLiteral("A"), QStringLiteral("B + 1")}, {QStringLiteral("B"), QStringLiteral("A + 1")}};
    ReportValueResolver resolver(report);
    QCOMPARE(ReportText(QStringLiteral("[A]")).evaluate(resolver, false, nullptr), QStringLiteral("2"));
    QVERIFY(resolver.errors.join(' ').contains(QStringLiteral("ссылается на саму себя")));
}

void TestReportData::userDataSetCallsItsCallbacks()
{
    const QStringList names{QStringLiteral("История"), QStringLiteral("Физика")};
    // Counts from 1, so with two names the set is at its end when this reaches 3.
    int cursor = 0;
    QStringList calls;
    UserDataSet set(QStringLiteral("Дисциплины"), {QStringLiteral("Название_дисциплины")});
    set.onFirst = [&] { cursor = 1; calls << "First"; };
    set.onNext = [&] { ++cursor; calls << "Next"; };
    set.onPrior = [&] { if (cursor > 1) --cursor; calls << "Prior"; };
    // Only ever sets `eof` to true, so the data set must pass it in as false.
    set.onCheckEOF = [&](bool &eof) { if (cursor > names.size()) eof = true; };
    set.onGetValue = [&](const QString &field, QVariant &value) {
        if (field == QStringLiteral("Название_дисциплины"))
            value = names.value(cursor - 1);
    };
    QStringList seen;
    for (set.first(); !set.eof(); set.next())
        seen << set.value(QStringLiteral("Название_дисциплины")).toString();
    QCOMPARE(seen, names);
    // Reading values and testing for the end must not move the cursor: two rows cost one First and
    // two Nexts.
    QCOMPARE(calls, (QStringList{"First", "Next", "Next"}));
    // Steps back from past the end, 3 to 2, onto the second name.
    set.prior();
    QCOMPARE(set.value(QStringLiteral("Название_дисциплины")).toString(), QStringLiteral("Физика"));
    QVERIFY(!set.value(QStringLiteral("Нет_такого")).isValid());
    QVERIFY(set.hasField(QStringLiteral("Название_дисциплины")));

    // Without callbacks the set must report its end at once, or a loop over it would never stop.
    UserDataSet bare(QStringLiteral("Пусто"), {});
    bare.first();
    QVERIFY(bare.eof());
}

// The set yields just the row where the source stands, and the source's cursor must be on the same
// row afterwards.
void TestReportData::currentRecordDataSetYieldsOneRowInPlace()
{
    TableRowSource rows = students();
    rows.setCurrentRow(1);
    QueryDataSet set(QStringLiteral("Student"), &rows, studentFields, QueryDataSet::Range::CurrentRecord);
    QCOMPARE(set.fieldNames(), (QStringList{QStringLiteral("ФИО"), QStringLiteral("Квалификация")}));
    QCOMPARE(rowsOf(set), (QList<QVariantList>{{QStringLiteral("Петров Пётр"), QStringLiteral("Техник")}}));
    QCOMPARE(rows.currentRow(), 1);
    QVERIFY(!set.value(QStringLiteral("id")).isValid());

    // With no rows in the source there is no current record, so not even one row may come out.
    TableRowSource none({QStringLiteral("FIO")}, {});
    QueryDataSet empty(QStringLiteral("Student"), &none, studentFields, QueryDataSet::Range::CurrentRecord);
    QVERIFY(rowsOf(empty).isEmpty());
}

// The walk begins at row 0 although the source stood on row 2, and it carries the source's cursor
// along, so other readers of that source see it move.
void TestReportData::allRecordsDataSetMovesTheSourceCursor()
{
    TableRowSource rows = students();
    rows.setCurrentRow(2);
    QueryDataSet set(QStringLiteral("Student_list"), &rows, studentFields, QueryDataSet::Range::AllRecords);
    QList<int> cursorSeen;
    set.first();
    while (!set.eof()) {
        cursorSeen << rows.currentRow();
        set.next();
    }
    QCOMPARE(cursorSeen, (QList<int>{0, 1, 2}));
    QCOMPARE(rowsOf(set).size(), 3);
    // The missing qualification comes back as an invalid value, not as empty text.
    QCOMPARE(rowsOf(set).at(2).at(1), QVariant());
}

QTEST_GUILESS_MAIN(TestReportData)
#include "test_report_data.moc"
