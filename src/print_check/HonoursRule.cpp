/*
 * Decides whether a card's marks permit honours. judge first gathers the marks in words from five
 * lists and two single fields, then walks them in that order and stops at the first one that rules
 * honours out. The share of excellent marks is tested only after every mark has passed. The
 * strings compared are those CardKeys::entryWords yields for the journal's mark list, so the match
 * is exact, letter case included.
 */
#include "print_check/HonoursRule.h"

#include "cards/CardKeys.h"

namespace {

const QString excellent = QStringLiteral("отлично");
const QString good = QStringLiteral("хорошо");
const QString passed = QStringLiteral("зачтено");

struct Mark {
    QString subject;    // "дисциплина «История»"
    QString words;
    bool stateExam = false;     // a mark of the state final attestation
};

QString markWords(const QStringList &marks, int code)
{
    // Codes outside the range give empty words, which the callers treat as no mark. A mark list
    // shorter than the range does the same through value().
    if (code < CardKeys::firstMarkCode || code > CardKeys::lastMarkCode)
        return {};
    return CardKeys::entryWords(marks.value(code - CardKeys::firstMarkCode));
}

void collectList(const TSettings &card, const QStringList &marks, CardKeys::ListId id, const QString &what,
                 bool stateExam, QList<Mark> &out)
{
    const CardKeys::CardList &list = CardKeys::cardList(id);
    const int count = card.GetValue(QString::fromLatin1(list.countKey)).toInt();
    for (int r = 1; r <= count; ++r) {
        const QString name = card.GetValue(CardKeys::cellKey(list, r, 1)).simplified();
        // A row without a name is skipped even if it holds a mark.
        if (name.isEmpty())
            continue;
        bool ok = false;
        const int code = card.GetValue(CardKeys::cellKey(list, r, CardKeys::markColumn(id))).toInt(&ok);
        const QString words = ok ? markWords(marks, code) : QString();
        if (!words.isEmpty())
            out.append({QStringLiteral("%1 «%2»").arg(what, name), words, stateExam});
    }
}

void collectPosition(const TSettings &card, const QStringList &marks, const QString &key, const QString &what,
                     bool stateExam, QList<Mark> &out)
{
    bool ok = false;
    const int position = card.GetValue(key).toInt(&ok);
    if (!ok || position < 0)
        return;
    // The field stores a 0-based position in the mark list, while markWords expects a code. Adding
    // firstMarkCode here cancels the subtraction there, so position 0 reads the first entry.
    const QString words = markWords(marks, position + CardKeys::firstMarkCode);
    if (!words.isEmpty())
        out.append({what, words, stateExam});
}

} // namespace

HonoursRule::Verdict HonoursRule::judge(const TSettings &card, const QStringList &marks)
{
    using CardKeys::ListId;
    QList<Mark> all;
    collectList(card, marks, ListId::Disc, QStringLiteral("дисциплина"), false, all);
    collectList(card, marks, ListId::FacDisc, QStringLiteral("факультативная дисциплина"), false, all);
    collectList(card, marks, ListId::Kurs, QStringLiteral("курсовая работа"), false, all);
    collectList(card, marks, ListId::Pract, QStringLiteral("практика"), false, all);
    collectList(card, marks, ListId::Gos, QStringLiteral("госэкзамен"), true, all);
    collectPosition(card, marks, QStringLiteral("VKRBallEdit"), QStringLiteral("выпускная квалификационная работа"),
                    true, all);
    collectPosition(card, marks, QStringLiteral("GAKBallEdit"), QStringLiteral("междисциплинарный госэкзамен"), true,
                    all);

    Verdict v;
    v.hasMarks = !all.isEmpty();
    int counted = 0, excellentCount = 0;
    for (const Mark &m : std::as_const(all)) {
        // This test must precede the "зачтено" skip: a state attestation mark of "зачтено" also
        // refuses honours.
        if (m.stateExam && m.words != excellent) {
            v.reason = QStringLiteral("%1 — «%2», а все оценки государственной итоговой аттестации должны быть "
                                      "«отлично»")
                           .arg(m.subject, m.words);
            return v;
        }
        if (m.words == passed)
            continue;
        if (m.words != excellent && m.words != good) {
            v.reason = QStringLiteral("%1 — «%2»").arg(m.subject, m.words);
            return v;
        }
        ++counted;
        if (m.words == excellent)
            ++excellentCount;
    }
    // Whole-number arithmetic avoids rounding at the limit: 3 of 4 gives 300 < 300, which passes,
    // while 2 of 3 gives 200 < 225, which refuses. With nothing but "зачтено" marks counted is 0
    // and the share is not tested.
    if (counted > 0 && excellentCount * 100 < excellentPercent * counted) {
        v.reason = QStringLiteral("«отлично» только %1 из %2 оценок, а нужно не меньше %3 %")
                       .arg(excellentCount)
                       .arg(counted)
                       .arg(excellentPercent);
        return v;
    }
    // A card without marks is refused with an empty reason; hasMarks tells the caller why.
    v.allowed = v.hasMarks;
    return v;
}
