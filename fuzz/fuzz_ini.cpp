// INI settings files: sections, keys and the "#ddd" value escape.
#include "core/IniFile.h"
#include "core/TSettings.h"

#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Read the first few sections the file names, and one it does not.
    QStringList sections{QStringLiteral("нет такого")};
    static const QRegularExpression header(QStringLiteral("^\\s*\\[([^\\]]*)\\]"), QRegularExpression::MultilineOption);
    auto it = header.globalMatch(QString::fromLatin1(bytes));
    while (it.hasNext() && sections.size() < 8)
        sections << it.next().captured(1).trimmed();
    for (const QString &section : sections) {
        for (const auto &[key, value] : IniFile::parseSection(bytes, section)) {
            const QString decoded = TSettings::DecodeValue(value);
            // Whatever a file holds, writing the value back keeps it.
            if (TSettings::DecodeValue(TSettings::EncodeValue(decoded)) != decoded)
                std::abort();
        }
    }
    return 0;
}
