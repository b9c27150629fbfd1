#include "printing/QrCodeText.h"

#include "core/TSettings.h"

namespace QrCodeText {

QString defaultText()
{
    return QStringLiteral("[vuz_full_name]\n"
                          "[Наименование_документа]\n"
                          "Серия и номер: [Student.\"Диплом_номер\"]\n"
                          "Регистрационный номер: [Student.\"Диплом_рег_номер\"]\n"
                          "Дата выдачи: [Дата_выдачи] года\n"
                          "[Student.\"ФИО\"]");
}

QString of(const TSettings &settings)
{
    const QString text = settings.GetValue(QString::fromLatin1(settingKey));
    return text.trimmed().isEmpty() ? defaultText() : text;
}

void store(TSettings &settings, const QString &text)
{
    const bool asDefault = text.trimmed().isEmpty() || text == defaultText();
    settings.SetValue(QString::fromLatin1(settingKey), asDefault ? QString() : text);
}

} // namespace QrCodeText
