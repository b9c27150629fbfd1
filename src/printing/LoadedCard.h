#pragma once

#include "core/TSettings.h"

#include <functional>

class StudentsRowSource;

// The graduate card loaded for printing and the number of the record it was loaded
// from. The variables and list sources read it; the variables reload it whenever the
// engine has moved to another record.
class LoadedCard {
public:
    // Loads the card of the record at `position` (from 1, as the main list counts).
    using Loader = std::function<TSettings(int position)>;

    LoadedCard(StudentsRowSource &students, Loader loader);

    // Makes record `position` current and loads its card; the card stands for that record
    // until another is loaded or reset() is called.
    void load(int position);
    // Loads the card of the current record unless it is the one loaded already.
    void refresh();
    // Forgets which record was loaded, so the next refresh loads again.
    void reset() { m_loadedRecord = -1; }

    int loadedRecord() const { return m_loadedRecord; }
    const TSettings &card() const { return m_card; }
    // The card's value of `key`; keys compare without regard to case.
    QString value(const QString &key) const { return m_card.GetValue(key); }

private:
    StudentsRowSource &m_students;
    Loader m_loader;
    TSettings m_card;
    int m_loadedRecord = -1;
};
