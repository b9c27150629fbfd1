/*
 * Gives each test its own writable journal in a temporary directory, with an open connection, a
 * ready query and short helpers for reading results back.
 */
#pragma once

#include "core/InstallFolder.h"
#include "journal/TGradixZQuery.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>
#include <memory>

// A scratch journal copied from the installation's empty journal "template.db3", with the
// installation folder pointing at the build's (for "sql.ini" and the other settings files).
struct ScratchJournal {
    // Declared first so that it is destroyed last: the query goes before the connection, and both
    // before the directory is deleted.
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<SQLite::Database> db;
    std::unique_ptr<TGradixZQuery> q;

    ScratchJournal()
    {
        InstallFolder::setPath(QStringLiteral(GRADIX_BIN_DIR));
        path = dir.filePath("journal.db3");
        QFile::copy(GRADIX_BIN_DIR "/template.db3", path);
        // QFile::copy() carries permissions over, and a read-only source would make the read-write
        // open below fail.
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
    // Without rows this is an empty text.
    QString scalar(const QString &sql) { return column(sql).value(0); }
    int count(const QString &table) { return scalar("select count(*) from " + table).toInt(); }
};
