#pragma once

#include "frdo/FrdoGraduate.h"
#include "frdo/FrdoTemplate.h"
#include "print_check/PrintFinding.h"

#include <QDate>
#include <QList>
#include <QString>

class TGradixZQuery;

// The export to the federal register as the window and gradix-cli run it: read the
// template (the user's, or the built-in one), read the chosen graduates of one journal
// or several, check them (each graduate, then duplicates across the whole upload), and
// fill the template's workbook, which the caller allows when the check found no error
// or the user chose to write anyway.
//
//     FrdoExport e;
//     e.addJournal(journal.workQuery(), "Э-41", FrdoExport::choices(q, select, rows));
//     if (!e.prepare(templatePath)) { show(e.error()); return; }
//     if (PrintFindingOrder::hasError(e.findings()) && !writeAnyway) return;
//     if (!e.write(out)) show(e.error());
class FrdoExport {
public:
    // A chosen graduate: main-list row (from 0) and card id.
    struct Choice {
        int row;
        QString cardId;
    };

    FrdoExport() = default;
    // One journal, named by nothing in the findings (the window's open journal).
    explicit FrdoExport(TGradixZQuery &workQuery) { addJournal(workQuery, {}, {}); }

    // The graduates of main-list `rows` (all when empty), reading the list with
    // `selectSql` (its order). Rows past the list's end are left out.
    static QList<Choice> choices(TGradixZQuery &q, const QString &selectSql, const QList<int> &rows);

    // A journal whose graduates go into the upload, in the order added; `name` names it
    // in the findings. The query must live until write().
    void addJournal(TGradixZQuery &q, const QString &name, const QList<Choice> &choices);

    // Empty `templateFile`: the built-in template. False with error() set when the
    // template or a journal cannot be read, or the template has required columns the
    // program cannot fill. The choices given replace those of the first journal.
    bool prepare(const QString &templateFile, const QList<Choice> &choices, const QDate &today = QDate::currentDate());
    bool prepare(const QString &templateFile, const QDate &today = QDate::currentDate());
    bool write(const QString &fileName);

    const FrdoTemplate &templ() const { return template_; }
    const QList<FrdoGraduate> &graduates() const { return graduates_; }
    // Errors first, each kind in the order found (journal by journal, graduate by graduate).
    const PrintFindings &findings() const { return findings_; }
    // The journal (index in the order added) of findings().at(i).
    int journalOf(int finding) const { return findingJournals_.value(finding, 0); }
    const QString &error() const { return error_; }

    // What the user is told once the file is written.
    QString doneMessage(const QString &fileName) const;
    // How the template's headers differ from the register's known ones; empty when equal.
    QString changesMessage() const;

private:
    struct Journal {
        TGradixZQuery *q;
        QString name;
        QList<Choice> choices;
    };

    QList<Journal> journals_;
    FrdoTemplate template_;
    QList<FrdoGraduate> graduates_;
    QList<int> graduateJournals_;
    PrintFindings findings_;
    QList<int> findingJournals_;
    QString error_;
};
