#pragma once

#include "report/QueryDataSet.h"

#include <QList>

class Report;
class ReportRowSource;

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
    QueryDataSet m_student;
    QueryDataSet m_pupil;
    QueryDataSet m_list;
};
