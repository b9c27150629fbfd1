/*
 * Ties a help file to a collection file in the cache and keeps the two in step. The engine is made
 * on the path from collectionFileFor, then attach registers the help file there unless a stored
 * stamp shows that it is already current. If that fails, attach deletes the collection and tries
 * once more.
 */
#include "help/HelpCollection.h"

#include "help/HelpFiles.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHelpEngineCore>
#include <QStandardPaths>

namespace HelpCollection {

namespace {
const QString StampKey = QStringLiteral("gradix/helpFileStamp");

QString stampOf(const QFileInfo &info)
{
    return QString::number(info.size()) + QLatin1Char('@')
        + QString::number(info.lastModified().toMSecsSinceEpoch());
}
} // namespace

QString collectionFileFor(const QString &helpFile)
{
    const QString absolute = QFileInfo(helpFile).absoluteFilePath();
    // The hash of the full path keeps help files of the same name in different folders apart; 16
    // hex digits are the first 8 bytes of the SHA-1.
    const QByteArray key = QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("help/") + QFileInfo(absolute).completeBaseName()
                                 + QLatin1Char('-') + QString::fromLatin1(key) + QStringLiteral(".qhc"));
}

static bool registerCurrent(QHelpEngineCore &engine, const QFileInfo &info, const QString &ns)
{
    if (!engine.setupData())
        return false;
    const QString stamp = stampOf(info);
    // The namespace, the path and the stamp must all agree; a file replaced in place differs only
    // in the stamp.
    const bool current = engine.registeredDocumentations().contains(ns)
        && QFileInfo(engine.documentationFileName(ns)) == info
        && engine.customValue(StampKey).toString() == stamp;
    if (current)
        return true;
    // A rebuilt or moved help file: its index and contents are read again.
    for (const QString &registered : engine.registeredDocumentations())
        engine.unregisterDocumentation(registered);
    // The stamp is stored only after registration succeeds, so a failed attempt is not taken for a
    // current one later.
    return engine.registerDocumentation(info.absoluteFilePath()) && engine.setCustomValue(StampKey, stamp);
}

bool attach(QHelpEngineCore &engine, const QString &helpFile)
{
    const QFileInfo info(helpFile);
    if (!info.isFile())
        return false;
    const QString ns = QHelpEngineCore::namespaceName(info.absoluteFilePath());
    if (ns.isEmpty())
        return false;
    const QString collection = engine.collectionFile();
    QDir().mkpath(QFileInfo(collection).absolutePath());
    engine.setReadOnly(false);
    if (registerCurrent(engine, info, ns))
        return true;
    // A damaged collection (an interrupted first run, say) is only a cache: made anew.
    engine.setCollectionFile(QString());
    // The engine has been pointed away first, because some systems do not remove a file that is
    // still open.
    QFile::remove(collection);
    engine.setCollectionFile(collection);
    return registerCurrent(engine, info, ns);
}

QUrl topicUrl(const QString &helpFile, const QString &topicName)
{
    const QString ns = QHelpEngineCore::namespaceName(QFileInfo(helpFile).absoluteFilePath());
    QUrl url;
    url.setScheme(QStringLiteral("qthelp"));
    url.setHost(ns);
    // "mainform.htm" becomes the path "/help/mainform.htm".
    url.setPath(QLatin1Char('/') + HelpFiles::VirtualFolder + QLatin1Char('/') + topicName);
    return url;
}

} // namespace HelpCollection
