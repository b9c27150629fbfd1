// The office's dictionary of datives: any file reads into entries that write back the same,
// and applying them to a name never breaks its words apart.
#include "cards/DativeDictionary.h"
#include "core/Windows1251.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList problems;
    const QList<DativeDictionary::Entry> entries = DativeDictionary::fromText(Windows1251::decode(bytes), &problems);
    if (DativeDictionary::fromText(DativeDictionary::toText(entries)) != entries)
        std::abort();
    DativeDictionary dictionary;
    dictionary.setEntries(entries);
    for (const DativeDictionary::Entry &e : entries.mid(0, 8)) {
        const QString name = e.nominative + QStringLiteral(" Иван Петрович");
        const QString declined = dictionary.apply(name, name, e.sex);
        if (declined.count(u' ') != name.count(u' '))
            std::abort();
    }
    return 0;
}
