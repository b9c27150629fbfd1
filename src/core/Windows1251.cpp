#include "core/Windows1251.h"

#include "core/Prompter.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace Windows1251 {

// Opening the codec costs far more than converting a value, and journals convert every
// value and every statement: each thread opens it once. Stateless, so no call sees what
// an earlier one left unfinished.
QString decode(QByteArrayView bytes)
{
    // Numbers, dates, codes and statements are plain ASCII, the same in either code page,
    // and most text a journal reads or writes is such: it skips the codec.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    thread_local QStringDecoder decoder(codecName, QStringConverter::Flag::Stateless);
    return decoder(bytes);
}

QByteArray encode(QStringView text)
{
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLatin1();
    thread_local QStringEncoder encoder(codecName, QStringConverter::Flag::Stateless);
    return encoder(text);
}

bool isAvailable(const char *name)
{
    return QStringDecoder(name).isValid() && QStringEncoder(name).isValid();
}

QString missingText()
{
    return QStringLiteral("В системе нет кодировки Windows-1251, в которой записаны журналы и файлы "
                          "настроек. Без неё программа не может их читать и записывать и будет закрыта.");
}

bool checkAvailable(Prompter &prompter, const char *name)
{
    if (isAvailable(name))
        return true;
    prompter.message(missingText());
    return false;
}

} // namespace Windows1251
