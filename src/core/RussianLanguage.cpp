#include "core/RussianLanguage.h"

#include "core/InstallFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace RussianLanguage {

QStringList translationFolders()
{
    QStringList folders{InstallFolder::resolve(QStringLiteral("translations")),
                        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                        QStringLiteral("/usr/share/qt6/translations")};
    folders.removeDuplicates();
    return folders;
}

QString findQtTranslation()
{
    for (const QString &folder : translationFolders()) {
        const QString file = QDir(folder).filePath(QString::fromLatin1(qtTranslationFile));
        if (QFileInfo(file).isFile())
            return file;
    }
    return {};
}

QString install(QCoreApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const QString file = findQtTranslation();
    if (file.isEmpty())
        return {};
    // Owned by the application: it lives as long as the texts are needed.
    auto *translator = new QTranslator(&app);
    if (!translator->load(file)) {
        delete translator;
        return {};
    }
    QCoreApplication::installTranslator(translator);
    return file;
}

} // namespace RussianLanguage
