#pragma once

#include "core/InstallFolder.h"
#include "core/Windows1251.h"
#include "journal/TGradixZQuery.h"

#include <QFile>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>
#include <memory>

// Small fixtures of the exchange tests: files written from text in Windows-1251 and an
// empty journal copied from the installation's "template.db3".
namespace ExchangeFixtures {

inline QByteArray cp1251(const QString &text)
{
    return Windows1251::encode(text);
}

inline QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
    return path;
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct ScratchJournal {
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<SQLite::Database> db;
    std::unique_ptr<TGradixZQuery> q;

    ScratchJournal()
    {
        InstallFolder::setPath(QStringLiteral(GRADIX_BIN_DIR));
        path = dir.filePath("journal.db3");
        QFile::copy(GRADIX_BIN_DIR "/template.db3", path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        db = std::make_unique<SQLite::Database>(path.toStdString(), SQLite::OPEN_READWRITE);
        q = std::make_unique<TGradixZQuery>(*db);
    }
    QString file(const QString &name) const { return dir.filePath(name); }
    QStringList column(const QString &sql)
    {
        TGradixZQuery c(*db);
        QStringList values;
        for (c.open(sql); !c.eof(); c.next())
            values << c.text(0);
        c.close();
        return values;
    }
    QString scalar(const QString &sql) { return column(sql).value(0); }
    int count(const QString &table) { return scalar("select count(*) from " + table).toInt(); }
};

} // namespace ExchangeFixtures
