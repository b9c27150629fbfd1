/*
 * Reads the first sheet's name out of a workbook and checks names meant for a sheet. The two read
 * overloads differ only in what they open; fromZip then unpacks the single part it needs and stops
 * at the first sheet element. A failure at any step comes back as an empty string, which
 * acceptable turns into its fallback.
 */
#include "frdo/XlsxSheetName.h"

#include <QFile>
#include <QXmlStreamReader>
#include <quazip.h>
#include <quazipfile.h>

namespace XlsxSheetName {

namespace {

// xl/workbook.xml lists sheets, names and views; a bigger one is not a template.
constexpr qint64 maxWorkbookPart = 4 * 1024 * 1024;

QString fromZip(QuaZip &zip)
{
    if (!zip.open(QuaZip::mdUnzip))
        return {};
    if (!zip.setCurrentFile(QStringLiteral("xl/workbook.xml")))
        return {};
    QuaZipFile part(&zip);
    if (!part.open(QIODevice::ReadOnly))
        return {};
    // One byte beyond the limit is requested, so an oversized part is recognised and refused
    // instead of being parsed cut short.
    const QByteArray data = part.read(maxWorkbookPart + 1);
    part.close();
    if (data.size() > maxWorkbookPart)
        return {};
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet")
            return xml.attributes().value(QLatin1String("name")).toString();
    }
    return {};
}

} // namespace

QString read(const QString &fileName)
{
    QuaZip zip(fileName);
    return fromZip(zip);
}

QString read(QIODevice &device)
{
    QuaZip zip(&device);
    return fromZip(zip);
}

QString acceptable(const QString &name, const QString &fallback)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    // The size is in UTF-16 units. Blanks around a name are not trimmed: a name of blanks alone is
    // refused.
    if (name.trimmed().isEmpty() || name.size() > 31 || name.startsWith(u'\'') || name.endsWith(u'\''))
        return fallback;
    for (QChar c : name)
        if (forbidden.contains(c) || c.unicode() < 0x20)
            return fallback;
    return name;
}

} // namespace XlsxSheetName
