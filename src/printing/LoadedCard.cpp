#include "printing/LoadedCard.h"

#include "printing/StudentsRowSource.h"

LoadedCard::LoadedCard(StudentsRowSource &students, Loader loader)
    : m_students(students), m_loader(std::move(loader))
{
}

void LoadedCard::load(int position)
{
    if (position < 1 || position > m_students.rowCount()) {
        m_card.Clear();
        return;
    }
    m_students.setCurrentRow(position - 1);
    m_card = m_loader ? m_loader(position) : TSettings();
}

void LoadedCard::refresh()
{
    const int current = m_students.currentRecordNumber();
    if (current == m_loadedRecord)
        return;
    load(current);
    m_loadedRecord = current;
}
