#include "exchange/ExportFile.h"

#include "exchange/ExchangeTextFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace ExportFile {

QString withExtension(const QString &fileName, const QString &extension)
{
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    if (suffix.isEmpty() || info.fileName() == u'.' + suffix)
        return fileName + extension;
    return fileName.left(fileName.size() - suffix.size() - 1) + extension;
}

QString writeAtomically(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Не удалось записать файл «%1»: %2")
            .arg(ExchangeTextFile::displayName(fileName), file.errorString());
    return {};
}

} // namespace ExportFile
