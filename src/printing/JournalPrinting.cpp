/*
 * Runs a print from an open journal. Each print first rereads the graduates and the field-type
 * map, then holds a BatchReading on the work query while the DocumentPrinter works, fetching cards
 * through a loader that calls loadCardAt. The printer is made at the first print and reused, so
 * the row source and the map it refers to are refilled in place and never replaced by other
 * objects. Faults collect in m_errors and in the printer until takeErrors() merges them.
 */
#include "printing/JournalPrinting.h"

#include "cards/CardStore.h"
#include "cards/JournalMarkLists.h"
#include "core/Prompter.h"
#include "journal/JournalError.h"
#include "journal/JournalStore.h"
#include "journal/BatchReading.h"
#include "journal/RecordWriter.h"
#include "printing/DocumentKinds.h"
#include "printing/RegisterBookOrder.h"
#include "printing/StudentsRowSource.h"
#include "templates/TemplateFolder.h"

// The journal, settings, marks, report and prompter are kept by reference and must outlive this
// object.
JournalPrinting::JournalPrinting(JournalStore &journal, const TSettings &mainSettings, const JournalMarkLists &marks,
                                 Report &report, Prompter &prompter)
    : m_journal(journal)
    , m_settings(mainSettings)
    , m_marks(marks)
    , m_report(report)
    , m_prompter(prompter)
    , m_students(std::make_unique<StudentsRowSource>())
{
}

// Defined here because the header only forward-declares StudentsRowSource, and unique_ptr needs
// the complete type to delete it.
JournalPrinting::~JournalPrinting() = default;

JournalMarkLists JournalPrinting::journalMarkLists(const TSettings &mainSettings, const TSettings &journalProperties)
{
    JournalMarkLists lists;
    lists.LoadJournalMarkLists(TemplateFolder::readJournalTemplate(mainSettings, journalProperties));
    return lists;
}

int JournalPrinting::graduateCount() const
{
    return m_students->rowCount();
}

// A closed journal gives false silently, while a JournalError is shown at once and is not kept for
// takeErrors().
bool JournalPrinting::readGraduates(const QString &selectSql)
{
    if (!m_journal.isOpen())
        return false;
    try {
        m_students->load(m_journal.workQuery(), selectSql);
        m_fieldTypeMap = RecordWriter::readFieldTypeMap();
    } catch (const JournalError &e) {
        m_prompter.message(e.text());
        return false;
    }
    return true;
}

TSettings JournalPrinting::loadCardAt(JournalStore &journal, StudentsRowSource &students, int position,
                                      const TSettings &fieldTypeMap)
{
    // The cursor is moved only to read the id and is put back before LoadCard, so it is already
    // restored if that call raises. Position 1 reads row 0.
    const int previous = students.currentRow();
    students.setCurrentRow(position - 1);
    const QString id = students.value(QStringLiteral("id")).toString();
    students.setCurrentRow(previous);
    return CardStore(journal.workQuery(), fieldTypeMap).LoadCard(id);
}

DocumentPrinter &JournalPrinting::printer()
{
    // The loader holds references to members, so it sees the field-type map that readGraduates()
    // assigns for each later print. The mark lists are different: Inputs stores them by value, as
    // they stood when the printer was made.
    if (!m_printer) {
        JournalStore &journal = m_journal;
        StudentsRowSource &students = *m_students;
        QStringList &errors = m_errors;
        const TSettings &fieldTypeMap = m_fieldTypeMap;
        auto loader = [&journal, &students, &errors, &fieldTypeMap](int position) {
            // A card that cannot be read becomes an empty one and its message is kept once, so the
            // exception does not leave the loader and end the whole print.
            try {
                return loadCardAt(journal, students, position, fieldTypeMap);
            } catch (const JournalError &e) {
                if (!errors.contains(e.text()))
                    errors << e.text();
                return TSettings();
            }
        };
        m_printer = std::make_unique<DocumentPrinter>(
            m_report,
            DocumentPrinter::Inputs{students, loader, m_journal.properties(), m_settings, m_marks.markList(),
                                    m_marks.entranceList()},
            m_prompter);
    }
    return *m_printer;
}

bool JournalPrinting::printSelected(int number, const QList<int> &rows, const QString &selectSql,
                                    const DocumentPrinter::Progress &progress, const QString &layoutPath)
{
    if (!readGraduates(selectSql))
        return false;
    const BatchReading reading(m_journal.workQuery());
    return printer().PrintSelected(layoutPath.isEmpty() ? DocumentKinds::LayoutPath(number) : layoutPath, rows,
                                   progress);
}

bool JournalPrinting::printJournal(int number, const QString &selectSql, const QString &layoutPath)
{
    if (!readGraduates(selectSql))
        return false;
    // Must follow readGraduates(), which loads the rows afresh, and precede the print that walks
    // them.
    if (number == DocumentKinds::RegisterBook)
        putInRegisterOrder(*m_students);
    const BatchReading reading(m_journal.workQuery());
    return printer().PrintJournal(layoutPath.isEmpty() ? DocumentKinds::LayoutPath(number) : layoutPath);
}

bool JournalPrinting::printEveryGraduate(int number, const QString &selectSql,
                                         const DocumentPrinter::Progress &progress, const QString &layoutPath)
{
    if (!readGraduates(selectSql))
        return false;
    // Rows are listed after the read because rowCount() depends on it.
    QList<int> rows;
    for (int r = 0; r < m_students->rowCount(); ++r)
        rows << r;
    const BatchReading reading(m_journal.workQuery());
    return printer().PrintSelected(layoutPath.isEmpty() ? DocumentKinds::LayoutPath(number) : layoutPath, rows,
                                   progress);
}

void JournalPrinting::putInRegisterOrder(StudentsRowSource &students)
{
    QStringList numbers;
    for (int r = 0; r < students.rowCount(); ++r) {
        students.setCurrentRow(r);
        const QVariant v = students.value(QStringLiteral("diplom_regnum"));
        // Each row adds an entry, even an empty one for null, so that index r in numbers stays row
        // r for the reordering.
        numbers << (v.isNull() ? QString() : v.toString());
    }
    students.reorder(RegisterBookOrder::order(numbers));
}

QStringList JournalPrinting::takeErrors()
{
    QStringList errors = std::exchange(m_errors, {});
    // There is no printer until a first read of the graduates succeeds. A message found in both
    // places is returned once, those of the card loader coming first.
    if (m_printer)
        for (const QString &e : m_printer->takeErrors())
            if (!errors.contains(e))
                errors << e;
    return errors;
}

QString JournalPrinting::errorsMessage(const QStringList &errors)
{
    if (errors.size() == 1)
        return errors.first();
    // A long list is cut: the preview lists every fault under its tool bar.
    constexpr int shown = 20;
    QStringList lines{QStringLiteral("При подготовке документов найдены ошибки (%1):").arg(errors.size())};
    lines << errors.mid(0, shown);
    // With 23 faults the message has the heading, 20 faults and a line telling of 3 more.
    if (errors.size() > shown)
        lines << QStringLiteral("… и ещё %1 (весь список — в окне просмотра).").arg(errors.size() - shown);
    return lines.join(QLatin1Char('\n'));
}

void JournalPrinting::tellErrors()
{
    const QStringList errors = takeErrors();
    if (!errors.isEmpty())
        m_prompter.message(errorsMessage(errors));
}
