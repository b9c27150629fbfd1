#pragma once

#include "core/Windows1251.h"

#include <QString>
#include <string>

// Journals keep their text (values and SQL alike) in Windows-1251; file names given to
// SQLite are UTF-8.
namespace JournalText {

inline std::string toDb(QStringView text)
{
    return Windows1251::encode(text).toStdString();
}

inline QString fromDb(const char *bytes, int size)
{
    return Windows1251::decode(QByteArrayView(bytes, size));
}

inline QString fromDb(const std::string &bytes)
{
    return Windows1251::decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

} // namespace JournalText
