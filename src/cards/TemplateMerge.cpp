#include "cards/TemplateMerge.h"

#include "cards/CardKeys.h"
#include "cards/CardListRows.h"

using namespace CardKeys;

namespace TemplateMerge {

void keepDisciplineMarks(TSettings &templ, const TSettings &card)
{
    bool ok = false;
    const int templRows = templ.GetValue(QLatin1String(discCount)).trimmed().toInt(&ok);
    if (!ok)
        return;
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
        return ok ? QString::number(n) : QString();
    }
    case FieldForm::Flag:
        return value == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    case FieldForm::Sex:
        return value == QStringLiteral("Ж") || value == QStringLiteral("М") || value == QStringLiteral("-")
            ? value
            : QString();
    default:
        return value;
    }
}

TSettings applyTemplate(const TSettings &card, const TSettings &templateCard)
{
    TSettings templ = templateCard;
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
        if (!v.isNull())
            result.SetValue(QLatin1String(f.key), v);
    }

    for (const CardList &l : cardLists()) {
        CardListRows rows(l.id);
        rows.loadFromCard(card);
        rows.loadFromCard(templ);
        rows.appendToCard(result);
    }
    return result;
}

} // namespace TemplateMerge
