#pragma once

#include "print_check/PrintFinding.h"

class TSettings;

// Adds the findings of one card to a list: the graduate and the row are filled in, the
// place is named as the card editor shows it.
class FindingCollector {
public:
    FindingCollector(const TSettings &card, int row, PrintFindings &out);

    void field(const QString &key, PrintFinding::Severity s, PrintFinding::Rule rule, const QString &text);
    // A field named otherwise than its caption says (another tab, another unit).
    void fieldAs(const QString &key, const QString &caption, PrintFinding::Severity s, PrintFinding::Rule rule,
                 const QString &text);
    void listRow(const QString &countKey, int listRow, PrintFinding::Severity s, PrintFinding::Rule rule,
                 const QString &text);

private:
    void add(const QString &key, int listRow, const QString &caption, PrintFinding::Severity s,
             PrintFinding::Rule rule, const QString &text);

    int m_row;
    PrintFindings &m_out;
    QString m_graduate;
};
