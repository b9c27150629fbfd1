/*
 * Switches the process to Russian in two layers: a small built-in table of file kind names and,
 * when one is found, Qt's own translation file. install() drives the rest, taking the first
 * existing file from the ordered folder list. The built-in table and the locale stay in force even
 * when no file is found or loaded.
 */
#include "core/RussianLanguage.h"

#include "core/InstallFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace RussianLanguage {

namespace {
// Texts Qt 6 asks for under a context its Russian file does not have yet: the kinds of
// entries in the file dialogs ("Folder" under "Тип").
class FileKindTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;
    // No file is loaded into this translator, so the base class would call it empty, and
    // installTranslator() sends no language change event for an empty one.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // A null string tells Qt to go on to the next translator.
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0 || !sourceText)
            return {};
        static const QHash<QByteArray, QString> texts{
            {"Folder", QStringLiteral("Папка")},         {"File Folder", QStringLiteral("Папка")},
            {"Drive", QStringLiteral("Диск")},           {"File", QStringLiteral("Файл")},
            {"%1 File", QStringLiteral("Файл %1")},      {"Shortcut", QStringLiteral("Ярлык")},
            {"Alias", QStringLiteral("Псевдоним")},
        };
        return texts.value(QByteArray(sourceText));
    }
};
} // namespace

QStringList translationFolders()
{
    QStringList folders{InstallFolder::resolve(QStringLiteral("translations")),
                        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                        QStringLiteral("/usr/share/qt6/translations")};
    // The first two folders can be the same; the earlier entry stays, so the search order holds.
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
    // Qt asks the translator installed last first, so texts from the file loaded below win over
    // this table.
    QCoreApplication::installTranslator(new FileKindTexts(&app));
    const QString file = findQtTranslation();
    if (file.isEmpty())
        return {};
    // Owned by the application: it lives as long as the texts are needed.
    auto *translator = new QTranslator(&app);
    // A file that exists but does not load gives the same empty result as a missing one.
    if (!translator->load(file)) {
        delete translator;
        return {};
    }
    QCoreApplication::installTranslator(translator);
    return file;
}

} // namespace RussianLanguage
