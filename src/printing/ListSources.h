#pragma once

#include "report/UserDataSet.h"

#include <QStringList>

#include <array>
#include <memory>

class LoadedCard;
class Report;
class TSettings;

// The lists of the loaded card as user datasets of the report engine: "Дисциплины",
// "Факультативные_Дисциплины", "Курсовые", "Госэкзамены", "Практика" and "Примечания",
// and "Экзамены_ГИА": the examinations of the state final attestation, that is the
// card's own examination (the demonstration or interdisciplinary state examination, when
// the card names one) followed by the state examinations' list. Each keeps its own row
// cursor (from 1). They read the card that is loaded for printing and never load one
// themselves.
class ListSources {
public:
    enum Source {
        Disciplines,
        OptionalDisciplines,
        CourseWorks,
        Examinations,
        Practices,
        Notes,
        AttestationExams,
        SourceCount
    };

    ListSources(const LoadedCard &card, const TSettings &journalProperties, const QStringList &marks);

    void addTo(Report &report);
    void removeFrom(Report &report);

    UserDataSet &dataSet(Source source) { return *m_sets[source]; }
    int cursor(Source source) const { return m_cursors[source]; }

    // The handlers of one source.
    void first(Source source) { m_cursors[source] = 1; }
    void next(Source source) { ++m_cursors[source]; }
    void prior(Source source);
    void checkEOF(Source source, bool &eof) const;
    void getValue(Source source, const QString &field, QVariant &value) const;

private:
    // Entries of the card list behind a source.
    int count(Source source) const;
    // A cell of the source's list by its number, or by its journal column (CardListTables).
    QString cell(Source source, int row, int cellNumber) const;
    QString cell(Source source, int row, const char *column) const;
    void disciplineValue(Source source, int i, const QString &field, QVariant &value) const;
    void practiceValue(int i, const QString &field, QVariant &value) const;
    QVariant markOfCode(const QString &codeText) const;
    void attestationValue(int i, const QString &field, QVariant &value) const;
    // Whether the card names an examination of its own ahead of the list.
    bool hasOwnExam() const;

    const LoadedCard &m_card;
    const TSettings &m_properties;
    const QStringList &m_marks;
    std::array<std::unique_ptr<UserDataSet>, SourceCount> m_sets;
    std::array<int, SourceCount> m_cursors{1, 1, 1, 1, 1, 1, 1};
};
