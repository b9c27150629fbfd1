#include "print_check/JournalCheck.h"

#include "cards/JournalMarkLists.h"
#include "journal/JournalError.h"
#include "journal/JournalFile.h"
#include "journal/BatchReading.h"
#include "journal/JournalProperties.h"
#include "journal/RecordWriter.h"
#include "print_check/PrintCheck.h"
#include "print_check/RegisterBookCheck.h"

#include <QFileInfo>
#include "printing/DocumentKinds.h"
#include "printing/JournalPrinting.h"
#include "printing/StudentsRowSource.h"

JournalCheck::JournalCheck(JournalFile &journal, const TSettings &mainSettings)
    : m_journal(journal), m_settings(mainSettings)
{
}

bool JournalCheck::run(int number, const QList<int> &rows, const QString &selectSql, const QString &layoutPath)
{
    m_findings.clear();
    m_error.clear();
    m_checked = 0;
    if (!m_journal.isOpen()) {
        m_error = QStringLiteral("Журнал не открыт.");
        return false;
    }
    StudentsRowSource students;
    try {
        students.load(m_journal.workQuery(), selectSql);
    } catch (const JournalError &e) {
        m_error = e.text();
        return false;
    }

    if (number == DocumentKinds::RegisterBook) {
        // Without its layout the book cannot be printed; printing itself says so.
        const QString layout = layoutPath.isEmpty() ? DocumentKinds::LayoutPath(number) : layoutPath;
        if (!QFileInfo::exists(layout)) {
            m_error = QStringLiteral("Файл \"%1\" не найден, переустановите приложение").arg(layout);
            return false;
        }
        // The book is the whole journal: its lines against the registration numbers.
        QList<RegisterBookCheck::Graduate> graduates;
        for (int r = 0; r < students.rowCount(); ++r) {
            students.setCurrentRow(r);
            auto text = [&students](const char *column) {
                const QVariant v = students.value(QString::fromLatin1(column));
                return v.isNull() ? QString() : v.toString();
            };
            graduates.append({r, text("FIO"), text("diplom_regnum")});
        }
        const int firstLine = m_journal.properties().GetValue(QString::fromLatin1(JournalProperties::firstNumber)).toInt();
        m_findings = RegisterBookCheck::find(graduates, firstLine > 0 ? firstLine : 1);
        PrintFindingOrder::sort(m_findings);
        m_checked = students.rowCount();
        return true;
    }

    const JournalMarkLists marks = JournalPrinting::journalMarkLists(m_settings, m_journal.properties());

    QString loadError;
    JournalFile &journal = m_journal;
    const TSettings fieldTypeMap = RecordWriter::readFieldTypeMap();
    auto loader = [&journal, &students, &loadError, &fieldTypeMap](int position) {
        try {
            return JournalPrinting::loadCardAt(journal, students, position, fieldTypeMap);
        } catch (const JournalError &e) {
            if (loadError.isEmpty())
                loadError = e.text();
            return TSettings();
        }
    };

    QList<int> chosen = rows;
    if (chosen.isEmpty())
        for (int r = 0; r < students.rowCount(); ++r)
            chosen << r;

    PrintCheck check({students, loader, m_journal.properties(), m_settings, marks.markList(), marks.entranceList()});
    const BatchReading reading(m_journal.workQuery());
    const bool ok = check.run(layoutPath.isEmpty() ? DocumentKinds::LayoutPath(number) : layoutPath, chosen);
    if (!ok) {
        m_error = check.error();
        return false;
    }
    if (!loadError.isEmpty()) {
        m_error = loadError;
        return false;
    }
    m_findings = check.findings();
    for (int r : std::as_const(chosen))
        if (r >= 0 && r < students.rowCount())
            ++m_checked;
    return true;
}
