/*
 * Looks for two number fields whose values occur on more than one card. For each field, findIn
 * first indexes all cards by normalised number, then looks up the requested rows in that index. So
 * a clash with a card outside the requested rows is still found, though only requested rows get
 * findings.
 */
#include "print_check/DuplicateNumbers.h"

#include "cards/FieldCaptions.h"

#include <QHash>
#include <QRegularExpression>

namespace {

QString normalised(const QString &number)
{
    // Blanks go and case is levelled, so "ab 12 34" and "AB1234" share one key.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return QString(number).remove(blanks).toUpper();
}

void findIn(const QList<TSettings> &cards, const QList<int> &rows, const QString &key, PrintFinding::Rule rule,
            const QString &what, PrintFindings &out)
{
    QHash<QString, QList<int>> byNumber;
    for (int i = 0; i < cards.size(); ++i) {
        // Empty numbers stay out of the index; otherwise all cards still without a number would
        // count as duplicates of each other.
        const QString n = normalised(cards[i].GetValue(key));
        if (!n.isEmpty())
            byNumber[n].append(i);
    }
    for (int row : rows) {
        if (row < 0 || row >= cards.size())
            continue;
        const QString written = cards[row].GetValue(key).trimmed();
        const QList<int> same = byNumber.value(normalised(written));
        // The list includes the row itself, so a clash needs at least two entries.
        if (same.size() < 2)
            continue;
        QStringList others;
        for (int other : same)
            if (other != row)
                others << QStringLiteral("«%1» (строка %2)")
                              .arg(cards[other].GetValue(QStringLiteral("FIOEdit")).simplified())
                              .arg(other + 1);
        PrintFinding f;
        f.row = row;
        f.graduate = cards[row].GetValue(QStringLiteral("FIOEdit")).simplified();
        f.fieldKey = key;
        f.field = FieldCaptions::caption(key);
        f.severity = PrintFinding::Severity::Error;
        f.rule = rule;
        // The finding quotes the number as written on this card, only trimmed, not the normalised
        // key.
        f.text = QStringLiteral("%1 «%2» стоит и в карточке %3.").arg(what, written, others.join(QStringLiteral(", ")));
        out.append(f);
    }
}

} // namespace

namespace DuplicateNumbers {

PrintFindings find(const QList<TSettings> &cards, const QList<int> &rows)
{
    PrintFindings out;
    findIn(cards, rows, QStringLiteral("DiplomRegNumEdit"), PrintFinding::Rule::DuplicateRegNumber,
           QStringLiteral("Регистрационный номер"), out);
    findIn(cards, rows, QStringLiteral("DiplomSNEdit"), PrintFinding::Rule::DuplicateDocumentNumber,
           QStringLiteral("Серия и номер документа"), out);
    return out;
}

} // namespace DuplicateNumbers
