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

// The ids of the graduates in the order the journal property `sort` names, read through
// the very statement printing reads them with, so row n of the list is record n there.
QList<qint64> ReadGraduateListIds(TGradixZQuery &query, const QString &sortValue);

// The rows of the graduates `ids`, in the order of `ids`; an id the journal no longer
// holds is left out. A value that cannot be read ends its row early; the next graduate
// is read as usual.
QList<GraduateListRow> ReadGraduateListCells(TGradixZQuery &query, const QList<qint64> &ids);
