#include "templates/ImportTemplate.h"

#include "core/IniFile.h"
#include "core/MainSettings.h"
#include "templates/TemplateFolder.h"

#include <QDir>
#include <QFileInfo>

namespace ImportTemplate {

namespace {

const QString withoutIt = QStringLiteral("Без шаблона выпускники получат только значения из файла, без дисциплин "
                                         "и других значений шаблона.");

} // namespace

Read journalTemplate(const TSettings &mainSettings, const TSettings &journalProperties)
{
    Read r;
    const QString name = journalProperties.GetValue(QStringLiteral("templ"));
    if (name.isEmpty())
        return r;
    if (!TemplateFolder::nameProblem(name).isEmpty()) {
        r.problem = QStringLiteral("Имя шаблона журнала «%1» не может быть именем шаблона. ").arg(name) + withoutIt;
        return r;
    }
    const TemplateFolder folder(mainSettings.GetValue(QString::fromLatin1(MainSettings::templatePathKey)));
    if (folder.folder().isEmpty() || !folder.exists(name)) {
        r.problem = (folder.folder().isEmpty()
                         ? QStringLiteral("Шаблон журнала «%1» не найден: папка шаблонов не задана. ").arg(name)
                         : QStringLiteral("Шаблон журнала «%1» не найден (%2). ")
                               .arg(name, QDir::toNativeSeparators(folder.filePath(name))))
                    + withoutIt;
        return r;
    }
    QString error;
    r.card = folder.read(name, &error);
    if (!error.isEmpty())
        r.problem = error + QStringLiteral(". ") + withoutIt;
    return r;
}

Read file(const QString &path)
{
    Read r;
    const QFileInfo info(QDir::current(), path);
    const QString native = QDir::toNativeSeparators(info.absoluteFilePath());
    if (!info.exists()) {
        r.problem = QStringLiteral("Файл шаблона не найден: %1").arg(native);
        return r;
    }
    if (const QString problem = IniFile::fileProblem(info.absoluteFilePath()); !problem.isEmpty()) {
        r.problem = QStringLiteral("Файл шаблона не прочитан: %1").arg(problem);
        return r;
    }
    const QString suffix = QString::fromLatin1(TemplateFolder::extension);
    if (!info.fileName().endsWith(suffix)) {
        r.problem = QStringLiteral("Файл шаблона должен иметь расширение %1: %2").arg(suffix, native);
        return r;
    }
    QString error;
    r.card = TemplateFolder(info.absolutePath()).read(info.fileName().chopped(suffix.size()), &error);
    if (!error.isEmpty()) {
        r.card = TSettings();
        r.problem = error;
    }
    return r;
}

} // namespace ImportTemplate
