/*
 * Carries switches, Z-fill numbers and the QR text between TSettings and plain value lists. Three
 * static key tables drive it: position i in a table is position i in the matching value list, and
 * read and write both walk the tables in that order. Numbers pass through readNumber and
 * formatNumber, so both directions share one set of locale rules.
 */
#include "layout_tuning/SettingsDialogValues.h"

#include "core/TSettings.h"
#include "printing/QrCodeText.h"

namespace {
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Writes 1234 without a group separator and refuses one on input, so "1,234" under an English
// locale is an error and not 1234.
QLocale plainNumbers(QLocale locale)
{
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}
} // namespace

const QList<SettingsDialogValues::Key> &SettingsDialogValues::generalSwitches()
{
    // The order is the index into "general", which the header sizes for nine entries; adding a key
    // here means enlarging that list too.
    static const QList<Key> keys{
        {"CheckBox1", "Основную страницу", "AutoLoadStudent"},
        {"CheckBox2", "Дисциплины", "AutoDisc"},
        {"CheckBox6", "Примечания", "AutoPrim"},
        {"CheckBox3", "Курсовые работы", "AutoKurs"},
        {"CheckBox4", "Практики", "AutoPract"},
        {"CheckBox5", "Государственные экзамены", "AutoGos"},
        {"CheckBox7", "Печатать курсовые работы на обороте", "KursOborot"},
        {"CheckBox8", "Печатать курсовые государственные экзамены на обороте", "GosOborot"},
        {"CheckBox9", "Печатать практики на обороте", "PractOborot"},
    };
    return keys;
}

const QList<SettingsDialogValues::Key> &SettingsDialogValues::zFillSwitches()
{
    // The order follows the table and not the control numbers: index 1 is CheckBox12 with
    // DiscZRight, index 2 is CheckBox11 with DopsvZ.
    static const QList<Key> keys{
        {"CheckBox10", "Печатать \"Z\" в списке дисциплин (слева) ", "DiscZLeft"},
        {"CheckBox12", "Печатать \"Z\" в списке дисциплин (справа)", "DiscZRight"},
        {"CheckBox11", "Печатать \"Z\" в доп. сведениях", "DopsvZ"},
    };
    return keys;
}

const QList<SettingsDialogValues::Key> &SettingsDialogValues::zFillNumbers()
{
    static const QList<Key> keys = [] {
        const QStringList labels{"Ширина Z, мм", "Высота Z, %", "Верт. отступ Z, мм", "Гор. отступ Z, мм"};
        const QStringList names{"DiscZLW", "DiscZLH", "DiscZLT", "DiscZLL", "DiscZRW", "DiscZRH",
                                "DiscZRT", "DiscZRL", "DopZW",   "DopZH",   "DopZT",   "DopZL"};
        QList<Key> list;
        // Names run in groups of four: width, height, top and left offset. For i = 5 this gives
        // SpinEdit6, the label at 5 % 4 = 1, "Высота Z, %", and the key DiscZRH.
        for (int i = 0; i < names.size(); ++i)
            list.append({QStringLiteral("SpinEdit%1").arg(i + 1), labels[i % 4], names[i]});
        return list;
    }();
    return keys;
}

void SettingsDialogValues::read(const TSettings &settings, const QLocale &locale)
{
    for (int i = 0; i < generalSwitches().size(); ++i)
        general[i] = settings.GetValue(generalSwitches()[i].key) == QLatin1String("1");
    for (int i = 0; i < zFillSwitches().size(); ++i)
        zSwitches[i] = settings.GetValue(zFillSwitches()[i].key) == QLatin1String("1");
    qrText = QrCodeText::of(settings);
    // If the third number is unreadable, the first two are taken and entries 2 to 11 keep what
    // they held before.
    for (int i = 0; i < zFillNumbers().size(); ++i) {
        double value = 0;
        if (!readNumber(settings.GetValue(zFillNumbers()[i].key), locale, &value))
            break;
        zNumbers[i] = value;
    }
}

void SettingsDialogValues::write(TSettings &settings, const QLocale &locale) const
{
    for (int i = 0; i < generalSwitches().size(); ++i)
        settings.SetValue(generalSwitches()[i].key, flag(general[i]));
    QrCodeText::store(settings, qrText);
    writeZFill(settings, locale);
}

void SettingsDialogValues::writeZFill(TSettings &settings, const QLocale &locale) const
{
    for (int i = 0; i < zFillSwitches().size(); ++i)
        settings.SetValue(zFillSwitches()[i].key, flag(zSwitches[i]));
    for (int i = 0; i < zFillNumbers().size(); ++i)
        settings.SetValue(zFillNumbers()[i].key, formatNumber(zNumbers[i], locale));
}

// Surrounding spaces are ignored. On failure the target is left untouched, and a null target just
// tests the text.
bool SettingsDialogValues::readNumber(const QString &text, const QLocale &locale, double *value)
{
    bool ok = false;
    double v = plainNumbers(locale).toDouble(text.trimmed(), &ok);
    // A file written under another locale (a point where the locale has a comma) still reads.
    if (!ok)
        v = plainNumbers(QLocale::c()).toDouble(text.trimmed(), &ok);
    if (ok && value)
        *value = v;
    return ok;
}

QString SettingsDialogValues::formatNumber(double value, const QLocale &locale)
{
    // The shortest form that reads back as the same double: 2.5 becomes "2,5" under a Russian
    // locale.
    return plainNumbers(locale).toString(value, 'g', QLocale::FloatingPointShortest);
}
