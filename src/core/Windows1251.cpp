#include "core/Windows1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace Windows1251 {

QString decode(QByteArrayView bytes)
{
    QStringDecoder decoder("windows-1251");
    return decoder(bytes);
}

QByteArray encode(QStringView text)
{
    QStringEncoder encoder("windows-1251");
    return encoder(text);
}

} // namespace Windows1251
