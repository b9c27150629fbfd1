/*
 * Maps template names to files in one folder and moves card lists between those files and
 * TSettings. The object holds only the folder path, so each call looks at the disk anew and sees
 * changes made elsewhere. Reading passes through a chain of checks and yields either a whole card
 * or an empty one; saving checks the name first and then replaces one INI section. Failures come
 * back as text in an optional `error`, which callers may leave null.
 */
#include "templates/TemplateFolder.h"

#include "cards/CardKeys.h"
#include "core/IniFile.h"

#include "core/InstallFolder.h"
#include "core/MainSettings.h"
#include "core/UnencodableText.h"
#include "core/UserDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// For texts shown to the user only; file access keeps Qt's forward slashes.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// An empty path is kept empty instead of being resolved, so that names() and create() can
// recognise it and fail.
TemplateFolder::TemplateFolder(const QString &folder)
    : folder_(folder.isEmpty() ? folder : InstallFolder::resolve(folder))
{
}

QString TemplateFolder::filePath(const QString &name) const
{
    return UserDataFolder::templateFilePath(folder_, name);
}

bool TemplateFolder::exists(const QString &name) const
{
    return QFileInfo::exists(filePath(name));
}

bool TemplateFolder::names(QStringList &names, QString *error) const
{
    const QDir dir(folder_);
    // The emptiness test is needed because a QDir made from an empty path means the current
    // directory, whose files would otherwise be listed as templates.
    if (folder_.isEmpty() || !dir.exists() || !dir.isReadable()) {
        if (error)
            *error = QStringLiteral("Не удалось открыть папку шаблонов «%1»").arg(native(folder_));
        return false;
    }
    // Cleared only after the checks, so on failure the caller's list keeps its contents.
    names.clear();
    // sizeof counts the closing zero, hence the minus one: 7 - 1 = 6 characters are cut, and
    // "Право.dtmpl" (11) becomes "Право" (5). Hidden and system files are asked for explicitly, as
    // QDir leaves them out by default.
    for (const QString &file : dir.entryList({QStringLiteral("*.dtmpl")}, QDir::Files | QDir::Hidden | QDir::System,
                                             QDir::Unsorted))
        names << file.left(file.size() - qsizetype(sizeof(extension) - 1));
    return true;
}

QStringList TemplateFolder::names() const
{
    QStringList found;
    names(found);
    return found;
}

// Clearing `error` first lets callers test the text alone after the call. It stays empty for a
// missing file too, so an empty card without an error can mean either no file or an empty
// template.
TSettings TemplateFolder::read(const QString &name, QString *error) const
{
    TSettings card;
    const QString path = filePath(name);
    if (error)
        error->clear();
    if (!QFileInfo::exists(path))
        return card;
    if (const QString problem = IniFile::fileProblem(path); !problem.isEmpty()) {
        if (error)
            *error = QStringLiteral("Не удалось прочитать шаблон «%1»: %2").arg(name, problem);
        return card;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Не удалось прочитать шаблон «%1» (%2): %3")
                         .arg(name, native(path), file.errorString());
        return card;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    // A zero byte marks the file as damaged. A file of nothing but whitespace passes as an empty
    // template, while one with other content must have the section.
    if (bytes.contains('\0') || (!bytes.trimmed().isEmpty() && !IniFile::hasSection(bytes, QString::fromLatin1(section)))) {
        if (error)
            *error = QStringLiteral("Шаблон «%1» (%2) повреждён: в нём нет раздела [%3]")
                         .arg(name, native(path), QString::fromLatin1(section));
        return card;
    }
    card.ReadSection(bytes, QString::fromLatin1(section));
    // Can be checked only after parsing, when `card` is already filled; a new empty list is
    // therefore returned, so that no part of an oversized template is used.
    if (const QString count = CardKeys::listCountProblem(card); !count.isEmpty()) {
        if (error)
            *error = QStringLiteral("Шаблон «%1» (%2) не прочитан: %3 — в списке карточки может быть не больше %4 строк")
                         .arg(name, native(path), count)
                         .arg(CardKeys::maxListRows);
        return TSettings();
    }
    return card;
}

// The tests run in order and the first that fails gives the message. Spaces alone count as an
// empty name, and characters with codes below 32 are refused along with the listed signs.
QString TemplateFolder::nameProblem(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Введите имя шаблона");
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (const QChar c : name) {
        if (c.unicode() < 32 || forbidden.contains(c))
            return QStringLiteral("Имя шаблона «%1» не может содержать знаки / \\ : * ? \" < > |").arg(name);
    }
    // The final-dot rule below would catch both names too; testing them here gives them a message
    // of their own.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("Недопустимое имя шаблона «%1»").arg(name);
    // Windows drops a final dot or space, so "Право." would overwrite "Право".
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return QStringLiteral("Имя шаблона «%1» не может кончаться точкой или пробелом").arg(name);
    // The journal names its template in Windows-1251.
    if (!UnencodableText::fits(name))
        return QStringLiteral("Имя шаблона «%1» содержит знаки, которых нет в кодировке Windows-1251: %2")
            .arg(name, UnencodableText::quoted(UnencodableText::characters(name)));
    if (isDeviceName(name))
        return QStringLiteral("Имя «%1» занято Windows под имя устройства и не может быть именем шаблона").arg(name);
    return {};
}

// The whole name or the part before its first dot has to match, in either case: "con" and
// "COM1.a.b" are devices, "CONSOLE" and "COM10" are not.
bool TemplateFolder::isDeviceName(const QString &name)
{
    // Windows opens the device for such a name, whatever extension follows it.
    static const QRegularExpression device(QStringLiteral("^(CON|CONIN\\$|CONOUT\\$|PRN|AUX|NUL|COM[1-9¹²³]|LPT[1-9¹²³])(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return device.match(name.trimmed()).hasMatch();
}

// mkpath() also succeeds when the folder already exists, so this can be called on every showing.
bool TemplateFolder::create(QString *error) const
{
    if (!folder_.isEmpty() && QDir().mkpath(folder_))
        return true;
    if (error)
        *error = QStringLiteral("Не удалось создать папку шаблонов «%1»").arg(native(folder_));
    return false;
}

bool TemplateFolder::save(const QString &name, const TSettings &card, QString *error) const
{
    // Comes before any disk access, so a refused name creates neither file nor folder.
    const QString problem = nameProblem(name);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    const QString path = filePath(name);

    // Every other section of an existing file stays; the section "student" is replaced.
    IniFile::KeyValues keys;
    // Lines without a name cannot become INI keys and are left out. Values are escaped here, since
    // replaceSection() is given plain key and value pairs.
    for (int i = 0; i < card.count(); ++i)
        if (!card.name(i).isEmpty())
            keys.append({card.name(i), TSettings::EncodeValue(card.value(i))});
    // The folder may have been deleted since create(), so it is made again if needed.
    QDir().mkpath(folder_);
    QString why;
    if (!IniFile::replaceSection(path, QString::fromLatin1(section), keys, &why)) {
        if (error)
            *error = QStringLiteral("Не удалось сохранить шаблон «%1» в файл %2: %3").arg(name, native(path), why);
        return false;
    }
    return true;
}

// A missing file is success: the wanted state is already reached. `error` is written only on
// failure, so test the result and not the text.
bool TemplateFolder::remove(const QString &name, QString *error) const
{
    QFile file(filePath(name));
    if (!file.exists())
        return true;
    if (!file.remove()) {
        if (error)
            *error = QStringLiteral("Не удалось удалить шаблон «%1» (%2): %3")
                         .arg(name, native(file.fileName()), file.errorString());
        return false;
    }
    return true;
}

TSettings TemplateFolder::readJournalTemplate(const TSettings &mainSettings, const TSettings &journalProperties,
                                              QString *error)
{
    if (error)
        error->clear();
    const QString name = journalProperties.GetValue(QStringLiteral("templ"));
    // A name that save() would refuse is not looked up; the result is an empty list with an empty
    // `error`, just as when no template is named.
    if (name.isEmpty() || !nameProblem(name).isEmpty())
        return {};
    return TemplateFolder(mainSettings.GetValue(QString::fromLatin1(MainSettings::templatePathKey)))
        .read(name, error);
}
