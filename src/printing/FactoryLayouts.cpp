/*
 * Serves the layouts built into the program as Qt resources and puts them on disk. A document
 * number is turned into a resource name, the name into bytes, and install() writes those bytes to
 * two places per document, gathering messages and carrying on after a failure.
 */
#include "printing/FactoryLayouts.h"

#include "core/UserDataFolder.h"
#include "printing/DocumentKinds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace FactoryLayouts {

namespace {

// An empty result means no layout is shipped for the number; layout() relies on it.
QString resourceName(int number)
{
    switch (number) {
    case DocumentKinds::Diploma: return QStringLiteral("diploma");
    case DocumentKinds::SupplementFront: return QStringLiteral("supplement-front");
    case DocumentKinds::SupplementBack: return QStringLiteral("supplement-back");
    case DocumentKinds::SupplementBackFgos: return QStringLiteral("supplement-back-fgos");
    case DocumentKinds::CheckDraft: return QStringLiteral("check-draft");
    case DocumentKinds::RegisterBook: return QStringLiteral("register-book");
    case DocumentKinds::GraduateList: return QStringLiteral("graduate-list");
    case DocumentKinds::SpoDiploma2023: return QStringLiteral("spo-diploma-2023");
    case DocumentKinds::SpoSupplement2023: return QStringLiteral("spo-supplement-2023");
    default: return {};
    }
}

// True when the file is there afterwards. An existing file is accepted by its presence alone,
// whatever its content.
bool writeIfMissing(const QString &path, const QByteArray &content, QStringList &errors)
{
    if (QFileInfo::exists(path))
        return true;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        errors << QStringLiteral("Не удалось создать папку \"%1\"").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // QSaveFile puts the data in place only on commit(), so a failed write leaves no partial file
    // that the existence test above would accept next time.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        errors << QStringLiteral("Не удалось записать макет \"%1\": %2")
                      .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

} // namespace

QByteArray layout(int documentNumber)
{
    const QString name = resourceName(documentNumber);
    if (name.isEmpty())
        return {};
    QFile file(QStringLiteral(":/layouts/%1.fr3").arg(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList install(const QString &userDataFolder)
{
    QStringList errors;
    for (int number : DocumentKinds::factoryKinds()) {
        const QByteArray content = layout(number);
        // Without this skip an empty file would be written and then kept by later runs.
        if (content.isEmpty())
            continue;
        // The two copies are checked separately, so deleting one brings back just that one.
        writeIfMissing(DocumentKinds::FactoryLayoutPath(userDataFolder, number), content, errors);
        writeIfMissing(DocumentKinds::LayoutPath(userDataFolder, number), content, errors);
    }
    return errors;
}

} // namespace FactoryLayouts
