#include "app/InstitutionNames.h"

#include "core/TSettings.h"

#include <QFile>

QString InstitutionNames::fileName(const QString &userDataFolder)
{
    // The user data folder is a prefix that ends with its separator.
    return userDataFolder + QStringLiteral("uz_names.ini");
}

QStringList InstitutionNames::load(const QString &filePath)
{
    TSettings list;
    list.LoadSection(filePath, Section);
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        if (!list.value(i).trimmed().isEmpty())
            names << list.value(i);
    return names;
}

bool InstitutionNames::save(const QString &filePath, const QStringList &names)
{
    // Rewritten whole, so names removed from the list do not come back.
    TSettings list;
    int n = 0;
    for (const QString &name : names)
        if (!name.trimmed().isEmpty())
            list.SetValue(QString::number(++n), name);
    const QString fresh = filePath + QStringLiteral(".new");
    QFile::remove(fresh);
    if (!list.SaveSection(fresh, Section))
        return false;
    QFile::remove(filePath);
    return QFile::rename(fresh, filePath);
}
