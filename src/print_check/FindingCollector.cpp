/*
 * Builds findings for one card: the public methods differ in how they choose the caption and list
 * row, and all of them end in add, which appends to the caller's list.
 */
#include "print_check/FindingCollector.h"

#include "cards/FieldCaptions.h"
#include "core/TSettings.h"

// The list is held by reference and must outlive the collector. The name is read once here, so
// later changes to the card do not reach the findings.
FindingCollector::FindingCollector(const TSettings &card, int row, PrintFindings &out)
    : m_row(row), m_out(out), m_graduate(card.GetValue(QStringLiteral("FIOEdit")).simplified())
{
}

void FindingCollector::field(const QString &key, PrintFinding::Severity s, PrintFinding::Rule rule,
                             const QString &text)
{
    // List row 0 marks a finding about a plain field, since list rows count from 1.
    add(key, 0, FieldCaptions::caption(key), s, rule, text);
}

void FindingCollector::fieldAs(const QString &key, const QString &caption, PrintFinding::Severity s,
                               PrintFinding::Rule rule, const QString &text)
{
    add(key, 0, caption, s, rule, text);
}

void FindingCollector::listRow(const QString &countKey, int listRow, PrintFinding::Severity s,
                               PrintFinding::Rule rule, const QString &text)
{
    add(countKey, listRow, FieldCaptions::listCaption(countKey, listRow), s, rule, text);
}

void FindingCollector::add(const QString &key, int listRow, const QString &caption, PrintFinding::Severity s,
                           PrintFinding::Rule rule, const QString &text)
{
    PrintFinding f;
    f.row = m_row;
    f.graduate = m_graduate;
    f.fieldKey = key;
    f.listRow = listRow;
    f.field = caption;
    f.severity = s;
    f.rule = rule;
    f.text = text;
    m_out.append(f);
}
