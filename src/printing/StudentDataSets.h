#pragma once

#include "report/QueryDataSet.h"

#include <QList>

class Report;
class ReportRowSource;

// One of them: a date or year column holding the journal's "no date" (01.01.1900, the
// year 1900) gives empty text, so no document prints a date the card does not hold.
class StudentDataSet : public QueryDataSet {
public:
    using QueryDataSet::QueryDataSet;
    QVariant value(const QString &field) override;
    // Whether `column` of `students` holds "nothing" in `value`.
    static bool holdsNoDate(const QString &column, const QVariant &value);
};

// The three datasets over the graduates that layouts address: "Student" and
// "Учащийся" (the graduate being printed) and "Student_list" (every graduate in
// list order). Each offers the columns of `students` under its own aliases.
class StudentDataSets {
public:
    explicit StudentDataSets(ReportRowSource *students);

    void addTo(Report &report);
    void removeFrom(Report &report);

    QueryDataSet &student() { return m_student; }
    QueryDataSet &pupil() { return m_pupil; }
    QueryDataSet &studentList() { return m_list; }

    static QList<QueryDataSet::Field> studentFields();
    static QList<QueryDataSet::Field> pupilFields();
    static QList<QueryDataSet::Field> studentListFields();

private:
    StudentDataSet m_student;
    StudentDataSet m_pupil;
    StudentDataSet m_list;
};
