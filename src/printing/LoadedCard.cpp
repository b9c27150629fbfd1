/*
 * Keeps one card in step with the students row source, loading again only when the current record
 * number differs.
 */
#include "printing/LoadedCard.h"

#include "printing/StudentsRowSource.h"

LoadedCard::LoadedCard(StudentsRowSource &students, Loader loader)
    : m_students(students), m_loader(std::move(loader))
{
}

void LoadedCard::load(int position)
{
    m_loadedRecord = position;
    if (position < 1 || position > m_students.rowCount()) {
        m_card.Clear();
        return;
    }
    // Positions count from 1 and rows from 0, so position 1 selects row 0.
    m_students.setCurrentRow(position - 1);
    m_card = m_loader ? m_loader(position) : TSettings();
}

void LoadedCard::refresh()
{
    if (m_students.currentRecordNumber() != m_loadedRecord)
        load(m_students.currentRecordNumber());
}
