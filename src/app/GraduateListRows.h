#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TGradixZQuery;

// One row of the main list: the graduate's id and the five cells after the row number.
struct GraduateListRow {
    qint64 id = 0;
    QStringList cells;   // FIO, birth_date, diplom_sn, diplom_regnum, vid_date
};

// Reads the graduates in the order the journal property `sort` names. A value that
// cannot be read ends its row early; the next graduate is read as usual.
QList<GraduateListRow> ReadGraduateListRows(TGradixZQuery &query, const QString &sortValue);
