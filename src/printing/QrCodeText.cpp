/*
 * Supplies the text of the QR code and estimates how well it will print. The text comes from the
 * settings, with a built-in default behind it. densityOf() swaps the bracketed names for sample
 * values and encodes the result for the field's size and correction level; describe() turns those
 * figures into a Russian sentence, with a warning when the modules are too small.
 */
#include "printing/QrCodeText.h"

#include "core/TSettings.h"

#include <QHash>
#include <QRegularExpression>

namespace QrCodeText {

QString defaultText()
{
    return QStringLiteral("Диплом о СПО\n"
                          "[Student.\"Диплом_номер\"]\n"
                          "Рег. № [Student.\"Диплом_рег_номер\"]\n"
                          "[Дата_выдачи_цифрами]\n"
                          "[Student.\"ФИО\"]");
}

QString of(const TSettings &settings)
{
    // Only the test trims: a text with content comes back with its own spaces and line breaks.
    const QString text = settings.GetValue(QString::fromLatin1(settingKey));
    return text.trimmed().isEmpty() ? defaultText() : text;
}

void store(TSettings &settings, const QString &text)
{
    // The comparison is exact, so the default with one extra space is stored as a text of its own.
    const bool asDefault = text.trimmed().isEmpty() || text == defaultText();
    settings.SetValue(QString::fromLatin1(settingKey), asDefault ? QString() : text);
}

namespace {

// What a long but ordinary card prints for the names a QR text uses most; any other
// name stands for a value of twenty letters.
QString sampleValue(const QString &name)
{
    static const QHash<QString, QString> values{
        {QStringLiteral("vuz_full_name"),
         QStringLiteral("Государственное бюджетное профессиональное образовательное учреждение "
                        "«Колледж отраслевых технологий»")},
        {QStringLiteral("Учебное_заведение"),
         QStringLiteral("Государственное бюджетное профессиональное образовательное учреждение "
                        "«Колледж отраслевых технологий»")},
        {QStringLiteral("Наименование_документа"), QStringLiteral("Диплом о среднем профессиональном образовании")},
        {QStringLiteral("Диплом_номер"), QStringLiteral("117724 0012345")},
        {QStringLiteral("Диплом_рег_номер"), QStringLiteral("12345")},
        {QStringLiteral("Дата_выдачи"), QStringLiteral("30 сентября 2026")},
        {QStringLiteral("Дата_выдачи_цифрами"), QStringLiteral("30.09.2026")},
        {QStringLiteral("ФИО"), QStringLiteral("Константинопольская Александра Владимировна")},
    };
    const auto it = values.constFind(name);
    return it != values.constEnd() ? *it : QStringLiteral("Образец значения поля");
}

} // namespace

Density densityOf(const QString &text)
{
    // A bracket may hold no other bracket: in "[[ФИО]]" the inner "[ФИО]" is replaced and the
    // outer pair stays in the sample.
    static const QRegularExpression bracket(QStringLiteral("\\[([^\\[\\]]*)\\]"));
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    Density d;
    qsizetype from = 0;
    for (auto m = bracket.globalMatch(text); m.hasNext();) {
        const QRegularExpressionMatch b = m.next();
        // The text since the previous bracket is copied as it stands. "№ [ФИО]!" gives "№ ", the
        // sample name and, after the loop, "!".
        d.sample += text.mid(from, b.capturedStart() - from);
        // [Student."ФИО"] is the field "ФИО"; [Дата_выдачи] is the variable itself.
        const QRegularExpressionMatch field = quoted.match(b.captured(1));
        d.sample += sampleValue(field.hasMatch() ? field.captured(1) : b.captured(1).trimmed());
        from = b.capturedEnd();
    }
    d.sample += text.mid(from);
    // Density depends on the UTF-8 bytes: a Cyrillic letter takes two, so Russian text needs more
    // room than Latin text of the same length.
    const QrCode code = QrCode::encode(d.sample.toUtf8(), fieldLevel, &d.error);
    d.modules = code.size();
    d.moduleMm = code.moduleMm(fieldMm);
    return d;
}

QString describe(const Density &d)
{
    const auto mm = [](double v) { return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')); };
    // Zero modules marks a failed encoding, so the error is told before the sizes are worded.
    if (d.modules == 0)
        return QStringLiteral("QR-код из этого текста не построить: %1.").arg(d.error);
    const QString size = QStringLiteral("С длинным ФИО в поле %1 мм: %2 × %2 модулей по %3 мм")
                             .arg(QString::number(fieldMm)).arg(d.modules).arg(mm(d.moduleMm));
    if (d.moduleMm < QrCode::minimumModuleMm)
        return size + QStringLiteral(" — меньше %1 мм, телефон может не прочитать код. Сократите текст.")
                          .arg(QString::number(QrCode::minimumModuleMm).replace(QLatin1Char('.'), QLatin1Char(',')));
    return size + QStringLiteral(" — код читается телефоном.");
}

} // namespace QrCodeText
