// Lock files beside journals: written by other programs, on other computers too.
#include "journal/JournalLock.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QByteArray token;
    const JournalLockHolder holder = JournalLockHolder::fromText(bytes, &token);
    // Whatever the file says, the question built from it is a sentence.
    if (holder.description().isEmpty())
        std::abort();
    return 0;
}
