/*
 * Answers what the card editor shows, edits and keeps, working only from the mode and journal kind
 * given at construction, which no method changes. Visibility of a field comes from its group bits;
 * editsField() narrows showsField(), and keepsField() narrows editsField() in turn. Loading is
 * decided apart from that state, from the settings passed in.
 */
#include "cards/CardEditorRules.h"

#include "core/TSettings.h"

using namespace CardKeys;

bool CardEditorRules::showsTab(const QString &tabName) const
{
    if (tabName == QLatin1String("KursTab") || tabName == QLatin1String("GosTab") ||
        tabName == QLatin1String("PractTab") || tabName == QLatin1String("PrimTab"))
        return !isClass();
    if (tabName == QLatin1String("DopSvTab"))
        return isClass();
    if (tabName == QLatin1String("MarkTab"))
        return !isCard();
    if (tabName == QLatin1String("FrdoTab"))
        return isCard();
    // A tab not named above is shown in every kind and mode.
    return true;
}

QString CardEditorRules::studentTabCaption() const
{
    return isClass() ? QStringLiteral("Выпускник") : QStringLiteral("Студент");
}

QString CardEditorRules::windowCaption() const
{
    return isClass() ? QStringLiteral("Карточка учащегося") : QStringLiteral("Карточка студента");
}

bool CardEditorRules::showsField(const StudentField &field) const
{
    return !groupHides(field.group, m_kind);
}

bool CardEditorRules::editsField(const StudentField &field) const
{
    return showsField(field) && (isCard() || !groupIsPersonal(field.group));
}

QString CardEditorRules::fieldCaption(const StudentField &field) const
{
    const QString key = QLatin1String(field.key);
    // hoursCaption() returns its text without a colon, so one is added to match the other
    // captions.
    if (m_kind == 3 && (key == QLatin1String("AllProgrammEdit") || key == QLatin1String("SrokGosEdit")))
        return hoursCaption(key) + QLatin1Char(':');
    QString caption = QString::fromUtf8(field.caption);
    if ((m_kind == 2 || m_kind == 3) && (key == QLatin1String("ReshDateEdit") || key == QLatin1String("ReshNumEdit")))
        caption.replace(QStringLiteral("ГАК"), QStringLiteral("ГЭК"));
    return caption;
}

const QStringList &CardEditorRules::captionsByKind()
{
    // These keys must match the ones fieldCaption() treats specially; a case added there needs its
    // key here.
    static const QStringList keys{QStringLiteral("AllProgrammEdit"), QStringLiteral("SrokGosEdit"),
                                  QStringLiteral("ReshDateEdit"), QStringLiteral("ReshNumEdit")};
    return keys;
}

bool CardEditorRules::keepsField(const StudentField &field, const QString &value) const
{
    if (isCard())
        return true;
    // In a template "-1" means that no item was chosen and counts as unfilled, while "0" is the
    // first item and is kept.
    return editsField(field) && !value.isEmpty() && !(field.form == FieldForm::Position && value == u"-1");
}

bool CardEditorRules::keepsList(int rowCount, const QString &firstName) const
{
    // Only the first row's name is looked at: three rows with an unnamed first one are not kept in
    // a template.
    return isCard() || (rowCount > 0 && !firstName.isEmpty());
}

CardEditorRules::Parts CardEditorRules::partsToLoad(const TSettings *mainSettings, bool autoLoad)
{
    auto flag = [&](const char *name) {
        // With autoLoad, null settings or any value other than exactly "1" leave the part out.
        return !autoLoad || (mainSettings && mainSettings->GetValue(QLatin1String(name)) == QLatin1String("1"));
    };
    Parts parts;
    parts.student = flag("AutoLoadStudent");
    parts.courseWorks = flag("AutoKurs");
    parts.practices = flag("AutoPract");
    parts.examinations = flag("AutoGos");
    parts.disciplines = flag("AutoDisc");
    parts.notes = flag("AutoPrim");
    return parts;
}
