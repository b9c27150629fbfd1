#pragma once

#include "frdo/FrdoGraduate.h"
#include "frdo/FrdoTemplate.h"
#include "print_check/PrintFinding.h"

#include <QDate>
#include <QList>
#include <QString>

class TGradixZQuery;

// The export to the federal register as the window and gradix-cli run it: read the
// template (the user's, or the built-in one), read the chosen graduates, check them, and
// write the workbook, which the caller allows when the check found no error or the user
// chose to write anyway.
//
//     FrdoExport e(journal.workQuery());
//     if (!e.prepare(templatePath, graduates)) { show(e.error()); return; }
//     if (PrintFindingOrder::hasError(e.findings()) && !writeAnyway) return;
//     if (!e.write(out)) show(e.error());
class FrdoExport {
public:
    // A chosen graduate: main-list row (from 0) and card id.
    struct Choice {
        int row;
        QString cardId;
    };

    explicit FrdoExport(TGradixZQuery &workQuery) : q_(workQuery) {}

    // The graduates of main-list `rows` (all when empty), reading the list with
    // `selectSql` (its order). Rows past the list's end are left out.
    static QList<Choice> choices(TGradixZQuery &q, const QString &selectSql, const QList<int> &rows);

    // Empty `templateFile`: the built-in template. False with error() set when the
    // template or the journal cannot be read.
    bool prepare(const QString &templateFile, const QList<Choice> &choices, const QDate &today = QDate::currentDate());
    bool write(const QString &fileName);

    const FrdoTemplate &templ() const { return template_; }
    const QList<FrdoGraduate> &graduates() const { return graduates_; }
    // Sorted: errors first.
    const PrintFindings &findings() const { return findings_; }
    const QString &error() const { return error_; }

    // What the user is told once the file is written.
    QString doneMessage(const QString &fileName) const;

private:
    TGradixZQuery &q_;
    FrdoTemplate template_;
    QList<FrdoGraduate> graduates_;
    PrintFindings findings_;
    QString error_;
};
