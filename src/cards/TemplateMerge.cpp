/*
 * Merges a template into a card and returns a new card. applyTemplate lets heldValues drop the
 * template entries without a usable value, copies the card's marks into that working copy, and
 * then builds the result in three passes: the card's entries outside the lists, the student
 * fields, the lists. A null text from fieldValueFromTemplate means "leave the card's value", which
 * is why callers test isNull.
 */
#include "cards/TemplateMerge.h"
#include "core/JournalDate.h"

#include "cards/CardKeys.h"
#include "cards/CardListRows.h"

#include <QDate>

using namespace CardKeys;

namespace TemplateMerge {

void keepDisciplineMarks(TSettings &templ, const TSettings &card)
{
    bool ok = false;
    const int templRows = templ.GetValue(QLatin1String(discCount)).trimmed().toInt(&ok);
    if (!ok)
        return;
    // No ok test here: a count that cannot be read gives 0, so the inner loop finds no row and the
    // template keeps its own marks.
    const int cardRows = card.GetValue(QLatin1String(discCount)).trimmed().toInt();
    const int mark = markColumn(ListId::Disc);
    for (int i = 1; i <= templRows; ++i) {
        const QString name = templ.GetValue(cellKey(ListId::Disc, i, 1));
        for (int j = 1; j <= cardRows; ++j) {
            if (card.GetValue(cellKey(ListId::Disc, j, 1)) == name)
                templ.SetValue(cellKey(ListId::Disc, i, mark), card.GetValue(cellKey(ListId::Disc, j, mark)));
        }
    }
}

QString fieldValueFromTemplate(const QString &key, const QString &value)
{
    const StudentField *field = studentField(key);
    if (!field || value.isEmpty())
        return {};
    switch (field->form) {
    case FieldForm::Position: {
        bool ok = false;
        const int n = value.trimmed().toInt(&ok);
        // Numbers come out in plain form: " 07 " becomes "7", while "-1" and "2.5" give a null
        // text.
        return ok && n >= 0 ? QString::number(n) : QString();
    }
    case FieldForm::Flag:
        return value == QLatin1String("1") || value == QLatin1String("0") ? value : QString();
    case FieldForm::Date: {
        // The no-date day is how a template says "no date".
        const QDate date = JournalDate::read(value);
        return date.isValid() && date > JournalDate::noDate() ? JournalDate::toCard(date) : QString();
    }
    case FieldForm::Sex:
        return value == QStringLiteral("Ж") || value == QStringLiteral("М") || value == QStringLiteral("-")
            ? value
            : QString();
    default:
        return value;
    }
}

bool holdsList(const TSettings &templ, ListId list)
{
    bool ok = false;
    const int count = templ.GetValue(QLatin1String(cardList(list).countKey)).trimmed().toInt(&ok);
    return ok && count > 0;
}

TSettings heldValues(const TSettings &templateCard)
{
    TSettings held;
    for (int i = 0; i < templateCard.count(); ++i) {
        const QString name = templateCard.name(i);
        if (studentField(name)) {
            const QString v = fieldValueFromTemplate(name, templateCard.value(i));
            if (!v.isNull())
                held.AddLine(name + u'=' + v);
            // A student field ends here even when its value was refused; going on would add its
            // raw line below.
            continue;
        }
        bool listEntry = false, listHeld = false;
        for (const CardList &l : cardLists()) {
            // The underscore is part of the test, so a name that merely begins with the same
            // letters as a prefix is not taken for a list cell.
            if (name.compare(QLatin1String(l.countKey), Qt::CaseInsensitive) == 0
                || name.startsWith(QLatin1String(l.prefix) + u'_', Qt::CaseInsensitive)) {
                listEntry = true;
                listHeld = holdsList(templateCard, l.id);
            }
        }
        if (!listEntry || listHeld)
            held.AddLine(templateCard.line(i));
    }
    return held;
}

TSettings applyTemplate(const TSettings &card, const TSettings &templateCard)
{
    TSettings templ = heldValues(templateCard);
    // Must come before the lists are loaded below, since the marks reach the result through the
    // rows of templ.
    keepDisciplineMarks(templ, card);

    TSettings result;
    // Everything of the card that is not one of its lists stays where it is.
    auto isListEntry = [](const QString &name) {
        for (const CardList &l : cardLists()) {
            if (name.compare(QLatin1String(l.countKey), Qt::CaseInsensitive) == 0
                || name.startsWith(QLatin1String(l.prefix) + u'_', Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    for (int i = 0; i < card.count(); ++i)
        if (!isListEntry(card.name(i)))
            result.AddLine(card.line(i));

    for (const StudentField &f : studentFields()) {
        const QString v = fieldValueFromTemplate(QLatin1String(f.key), templ.GetValue(QLatin1String(f.key)));
        // The card's own lines are already in the result, so a usable value overrides the card's
        // and a null one leaves it.
        if (!v.isNull())
            result.SetValue(QLatin1String(f.key), v);
    }

    for (const CardList &l : cardLists()) {
        CardListRows rows(l.id);
        // The card goes first and the template second, so that the template's rows have the last
        // word. Lists it does not hold have already lost their entries in heldValues.
        rows.loadFromCard(card);
        rows.loadFromCard(templ);
        rows.appendToCard(result);
    }
    return result;
}

} // namespace TemplateMerge
