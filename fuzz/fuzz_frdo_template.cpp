// Templates of the federal register: the first sheet's name from an ".xlsx" archive and
// the recognition of header texts.
#include "frdo/FrdoColumns.h"
#include "frdo/XlsxSheetName.h"

#include <QBuffer>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    XlsxSheetName::acceptable(XlsxSheetName::read(buffer), QStringLiteral("Лист1"));
    FrdoColumns::recognise(QString::fromUtf8(bytes.left(4096)));
    return 0;
}
