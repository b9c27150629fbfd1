/*
 * Offers one source of graduates to the report as three datasets whose fields are named by aliases
 * from a single table. Two of them follow the current record and the third runs over all records.
 * A value is read by alias, traced back through the table to its column, and replaced by empty
 * text if that column holds the journal's "no date". addTo and removeFrom pass the report the
 * addresses of the member datasets, so both must be called on the same object.
 */
#include "printing/StudentDataSets.h"

#include "core/JournalDate.h"

#include "report/Report.h"

#include <QDate>

namespace {

// Column, then the alias of "Student", "Student_list" and "Учащийся": empty when the
// dataset has no line for the column, "-" when its line is hidden.
struct AliasLine {
    const char *column;
    const char *student;
    const char *list;
    const char *pupil;
};

// Read in both directions: to build the field lists and to find the column behind an alias. The
// search stops at the first matching line, so one alias must not serve two columns.
const AliasLine aliasLines[] = {
    {"id", "-", "-", "-"},
    {"FIO", "ФИО", "ФИО", "ФИО"},
    {"dat_FIO", "ФИО_Дательный", "ФИО_Дательный", "ФИО_Дательный"},
    {"birth_date", "Дата_рождения", "Дата_рождения", "Дата_рождения"},
    {"in_test", "Входные_испытания", "Входные_испытания", "-"},
    {"diplom_sn", "Диплом_номер", "Диплом_номер", "Диплом_номер"},
    {"diplom_otl", "Диплом_с_отличием", "Диплом_с_отличием", "-"},
    {"diplom_regnum", "Диплом_рег_номер", "Диплом_рег_номер", "-"},
    {"diplom_dublikat", "Диплом_дубликат", "Диплом_дубликат", "-"},
    {"diplom_work", "Выпускная_работа", "Выпускная_работа", "-"},
    {"diplom_mark", "Выпускная_работа_оценка", "Выпускная_работа_оценка", "-"},
    {"gak", "ГАК", "ГАК", "-"},
    {"gak_mark", "ГАК_Оценка", "ГАК_Оценка", "-"},
    {"dok_pred", "Документ_пред_обр", "Документ_пред_обр", "-"},
    {"dok_pred_num", "Номер_документа_о_пред_обр", "Номер_документа_о_пред_обр", "-"},
    {"school", "Документ_пред_обр_выдан", "Документ_пред_обр_выдан", "-"},
    {"dok_pred_year", "Документ_пред_обр_год", "Документ_пред_обр_год", "Документ_пред_обр_год"},
    {"uz_postupil", "поступил_в", "поступил_в", "-"},
    {"uz_zakonchil", "закончил_в", "закончил_в", "закончил_в"},
    {"postupil_god", "поступил_год", "поступил_год", "поступил_год"},
    {"zakonchil_god", "закончил_год", "закончил_год", "закончил_год"},
    {"srok_obuch", "срок_обуч", "срок_обуч", "-"},
    {"kvalify", "Квалификация", "Квалификация", "-"},
    {"specialnost", "Специальность", "Специальность", "-"},
    {"specialize", "Специализация", "Специализация", "-"},
    {"prikaz_date", "Дата_приказа_отчисл", "Дата_приказа_отчисл", "Дата_приказа_отчисл"},
    {"prikaz_num", "Номер_приказа_отчисл", "Номер_приказа_отчисл", "Номер_приказа_отчисл"},
    {"resh_date", "Дата_решения", "Дата_решения", "Дата_решения"},
    {"vid_date", "Дата_выдачи", "Дата_выдачи", "Дата_выдачи"},
    {"AllProgrammHours", "Общая_трудоемкость", "", ""},
    {"AllProgrammAudHours", "Общая_трудоемкость_аудиторных", "", ""},
    {"diplomo", "Диплом_О", "", ""},
    {"sex", "", "", "Пол"},
};

// The member pointer picks which alias column to read, so one loop serves all three datasets. For
// "sex" the `student` alias is empty and the field is left out, while `pupil` gives "Пол".
QList<QueryDataSet::Field> fieldsOf(const char *AliasLine::*alias)
{
    QList<QueryDataSet::Field> fields;
    for (const AliasLine &line : aliasLines) {
        const QString text = QString::fromUtf8(line.*alias);
        if (text.isEmpty())
            continue;
        const bool hidden = text == QLatin1String("-");
        // A hidden field goes by its column name, since "-" is only a marker and would repeat
        // across fields.
        fields.append({QString::fromLatin1(line.column), hidden ? QString::fromLatin1(line.column) : text, hidden});
    }
    return fields;
}

} // namespace

bool StudentDataSet::holdsNoDate(const QString &column, const QVariant &value)
{
    static const QStringList dates = {"birth_date", "prikaz_date", "resh_date", "vid_date"};
    static const QStringList years = {"dok_pred_year", "postupil_god", "zakonchil_god"};
    // NULL is not the "no date" value; answering false lets it pass through value() unchanged.
    if (!value.isValid() || value.isNull())
        return false;
    if (dates.contains(column, Qt::CaseInsensitive))
        return JournalDate::readValue(value) == JournalDate::noDate();
    // Years are compared as trimmed text, so the number 1900 and the text " 1900 " both count. A
    // column in neither list is never "no date", whatever it holds.
    return years.contains(column, Qt::CaseInsensitive) && value.toString().trimmed() == QLatin1String("1900");
}

QVariant StudentDataSet::value(const QString &field)
{
    const QVariant v = QueryDataSet::value(field);
    // holdsNoDate() knows columns, not aliases, so the alias is translated first: "поступил_год"
    // leads to "postupil_god", and 1900 there becomes a valid but empty string. All three aliases
    // are tried because the object does not record which dataset it is.
    for (const AliasLine &line : aliasLines) {
        if (field == QString::fromUtf8(line.student) || field == QString::fromUtf8(line.list) ||
            field == QString::fromUtf8(line.pupil))
            return holdsNoDate(QString::fromLatin1(line.column), v) ? QVariant(QString()) : v;
    }
    // Reached by hidden fields, which carry column names and match no alias. No date or year
    // column is hidden in the table, so they need no check.
    return v;
}

QList<QueryDataSet::Field> StudentDataSets::studentFields()
{
    return fieldsOf(&AliasLine::student);
}

QList<QueryDataSet::Field> StudentDataSets::pupilFields()
{
    return fieldsOf(&AliasLine::pupil);
}

QList<QueryDataSet::Field> StudentDataSets::studentListFields()
{
    return fieldsOf(&AliasLine::list);
}

// All three are built on the same source and so share its rows and its cursor.
StudentDataSets::StudentDataSets(ReportRowSource *students)
    : m_student(QStringLiteral("Student"), students, studentFields(), QueryDataSet::Range::CurrentRecord)
    , m_pupil(QStringLiteral("Учащийся"), students, pupilFields(), QueryDataSet::Range::CurrentRecord)
    , m_list(QStringLiteral("Student_list"), students, studentListFields(), QueryDataSet::Range::AllRecords)
{
}

void StudentDataSets::addTo(Report &report)
{
    report.addDataSet(&m_student);
    report.addDataSet(&m_pupil);
    report.addDataSet(&m_list);
}

void StudentDataSets::removeFrom(Report &report)
{
    report.removeDataSet(&m_student);
    report.removeDataSet(&m_pupil);
    report.removeDataSet(&m_list);
}
