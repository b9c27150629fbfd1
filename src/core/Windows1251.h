#pragma once

#include <QByteArray>
#include <QString>

// The Windows-1251 code page of settings files, templates, exchange files and the text
// stored in journals. Characters the code page lacks are replaced by the codec.
namespace Windows1251 {
QString decode(QByteArrayView bytes);
QByteArray encode(QStringView text);
} // namespace Windows1251
