#pragma once

#include "print_check/PrintFinding.h"

#include <QList>
#include <QString>

class JournalStore;
class TSettings;

// The check run on an open journal, as the program and gradix-cli run it: the
// graduates in list order, their cards from the journal, the mark lists of the
// journal's template and the layout of the document in the user data folder.
//
//     JournalCheck check(journal, mainSettings);
//     if (check.run(DocumentKinds::Diploma, rows, selectSql))
//         show(check.findings());
class JournalCheck {
public:
    JournalCheck(JournalStore &journal, const TSettings &mainSettings);

    // Checks `rows` (0-based rows of the main list; `selectSql` reads the graduates in
    // its order) for document `number`, with the layout at `layoutPath` or, when it is
    // empty, the document's layout. An empty `rows` checks every graduate.
    // False, with error(), when the journal or the layout cannot be read.
    bool run(int number, const QList<int> &rows, const QString &selectSql, const QString &layoutPath = {});

    const PrintFindings &findings() const { return m_findings; }
    QString error() const { return m_error; }
    // Graduates checked by the last run.
    int checkedCount() const { return m_checked; }

private:
    JournalStore &m_journal;
    const TSettings &m_settings;
    PrintFindings m_findings;
    QString m_error;
    int m_checked = 0;
};
