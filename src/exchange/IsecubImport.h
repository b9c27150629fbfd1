#pragma once

#include "core/TSettings.h"
#include "exchange/ImportResult.h"

#include <QList>
#include <QPair>
#include <QStringList>

class DeclensionAdapter;
class ExchangeProgress;
class TGradixZQuery;

// Import of the outside information system's file: line 1 "ISECUB", line 2 captions,
// then one graduate per line: surname, first name, patronymic, date of birth, series and
// number of the diploma, date of issue, each followed by a comma, then pairs of a quoted
// discipline name and a mark.
//
// The whole file is parsed and checked first; each graduate with its disciplines is then
// written in a transaction of its own.
class IsecubImport {
public:
    static constexpr char marker[] = "ISECUB";

    struct Graduate {
        int line = 0; // in the file, from 1
        QString surname, firstName, patronymic;
        QString birthDate, diplomaSN, issueDate; // dates "dd.mm.yyyy" or empty
        QList<QPair<QString, int>> disciplines;  // name and mark; pairs without a mark left out
    };

    // Graduates of the file's lines; a file with fewer than three lines has none, blank
    // lines are left out (listed in `skipped`). ExchangeError naming the line and field
    // for a file without the marker line, a name that is no name, a date that is no real
    // date, a mark that is not a whole number. Dates come out as "dd.mm.yyyy" or empty.
    static QList<Graduate> parse(const QStringList &lines, const QString &fileName,
                                 QList<ImportResult::SkippedLine> *skipped = nullptr);

    IsecubImport(TGradixZQuery &workQuery, DeclensionAdapter &declension);

    // The card list of a graduate: FIOEdit, DFIOEdit, BirthDayEdit, DiplomSNEdit, VidDateEdit.
    TSettings cardOf(const Graduate &graduate) const;

    ImportResult importFile(const QString &fileName, ExchangeProgress *progress = nullptr);

private:
    TGradixZQuery &q_;
    DeclensionAdapter &declension_;
};
