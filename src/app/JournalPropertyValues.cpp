/*
 * Moves journal properties between the settings list, where they are text, and a struct of typed
 * fields. Reading turns line breaks into "\n" and swaps unusable numbers for defaults. Writing
 * goes the other way, either over the existing keys or into a list that is emptied first.
 */
#include "app/JournalPropertyValues.h"

#include "core/TSettings.h"

namespace {
// Blanks around the number are ignored: " 2024 " gives 2024, while "", "20a" and a value too large
// for int give `fallback`.
int wholeNumber(const QString &text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}
} // namespace

QString JournalPropertyValues::toListText(const QString &fieldText)
{
    QString text = fieldText;
    // Pairs are folded first, so a text that already holds "\r\n" does not end up with "\r\r\n".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QString JournalPropertyValues::toFieldText(const QString &listText)
{
    QString text = listText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Runs after the pairs are gone; in the other order "\r\n" would become two line breaks. A
    // lone "\r" counts as a break too.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

JournalPropertyValues JournalPropertyValues::fromList(const TSettings &list)
{
    JournalPropertyValues v;
    v.templ = list.GetValue("templ");
    v.fioDir = list.GetValue("fio_dir");
    v.fioDekan = list.GetValue("fio_dekan");
    v.fioPredgak = list.GetValue("fio_predgak");
    v.fioSekretar = list.GetValue("fio_sekretar");
    v.uzName = toFieldText(list.GetValue("uz_name"));
    v.uzForeignName = toFieldText(list.GetValue("uz_foreign_name"));
    v.uzPlace = toFieldText(list.GetValue("uz_place"));
    // The fallback is the field's own initial value, so the default stands in the struct alone.
    v.endYear = wholeNumber(list.GetValue("end_year"), v.endYear);
    v.firstNumber = wholeNumber(list.GetValue("first_number"), v.firstNumber);
    const int units = wholeNumber(list.GetValue("pract_units"), 0);
    v.practUnits = (units == 0 || units == 1) ? units : 0;
    v.kind = wholeNumber(list.GetValue("listtype"), 0);
    return v;
}

void JournalPropertyValues::writeDialogKeys(TSettings &list) const
{
    list.SetValue("templ", templ);
    list.SetValue("fio_dir", fioDir);
    list.SetValue("fio_dekan", fioDekan);
    list.SetValue("fio_predgak", fioPredgak);
    list.SetValue("fio_sekretar", fioSekretar);
    list.SetValue("uz_name", toListText(uzName));
    list.SetValue("uz_foreign_name", toListText(uzForeignName));
    list.SetValue("uz_place", toListText(uzPlace));
    list.SetValue("end_year", QString::number(endYear));
    list.SetValue("first_number", QString::number(firstNumber));
    list.SetValue("pract_units", QString::number(practUnits));
}

void JournalPropertyValues::writeWizardKeys(TSettings &list) const
{
    // Read before Clear(), which would lose it. The list's own text is kept, not `kind`.
    const QString listtype = list.GetValue("listtype");
    list.Clear();
    list.SetValue("listtype", listtype);
    list.SetValue("uz_name", toListText(uzName));
    list.SetValue("fio_dir", fioDir);
    list.SetValue("fio_dekan", fioDekan);
    list.SetValue("fio_predgak", fioPredgak);
    list.SetValue("fio_sekretar", fioSekretar);
    list.SetValue("pract_units", QString::number(practUnits));
    list.SetValue("templ", templ);
    list.SetValue("end_year", QString::number(endYear));
    list.SetValue("first_number", QString::number(firstNumber));
}

int JournalPropertyValues::templateIndex(const QStringList &names, const QString &templ)
{
    // An empty name matches nothing, even an empty entry. Among duplicates the first wins.
    if (templ.isEmpty())
        return -1;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(templ, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
