/*
 * Copies a whole journal between an SQLite file and a PostgreSQL schema, in either direction, and
 * returns the number of cards. Both directions walk the table layout read from an SQLite database
 * and match columns by name. Values the target cannot take are collected while the walk goes on,
 * so one refusal names many of them; from the first such value on no more rows are inserted.
 * Towards the server one transaction makes the copy whole or absent; towards a file this comes
 * from a temporary file, renamed as the last step.
 */
#include "server/JournalCopy.h"

#include "core/InstallFolder.h"
#include "core/UnencodableText.h"
#include "journal/JournalError.h"
#include "journal/JournalFile.h"
#include "journal/JournalSchema.h"
#include "journal/TGradixZQuery.h"
#include "server/ServerConnection.h"
#include "server/ServerJournal.h"
#include "server/ServerSchema.h"
#include "server/ServerUri.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <SQLiteCpp/Database.h>

using ServerSchema::Kind;

namespace {

// Limits the lines of the refusal, not the count: with 25 unfit values the user sees 20 of them
// and "и ещё 5".
constexpr int mostProblemsNamed = 20;

QString where(const QString &table, const QString &row, const QString &column)
{
    if (table.compare(QLatin1String("properties"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("свойства журнала, поле %1").arg(column);
    if (table.compare(QLatin1String("students"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("карточка № %1, поле %2").arg(row, column);
    return QStringLiteral("таблица %1, строка %2, поле %3").arg(table, row, column);
}

// Which row a value stands in: the card of a card's row, else the row's key.
QString rowName(const TGradixZQuery &q, const ServerSchema::Table &t)
{
    // Takes the first of these columns that exists, even if its value is empty. Outside students,
    // student_id comes before id, so the message leads to the card and not to the row's own
    // number.
    const bool cards = t.name.compare(QLatin1String("students"), Qt::CaseInsensitive) == 0;
    for (const char *key : {cards ? "id" : "student_id", "id", "name"})
        if (const int i = q.columnIndex(QLatin1String(key)); i >= 0)
            return q.text(i);
    return QString();
}

// A file's value as the text the server's column of `kind` takes; a null array is NULL.
// `problem` is set when the column cannot hold it.
QByteArray serverValue(const TGradixZQuery &q, int i, Kind kind, QString *problem)
{
    const QVariant v = q.value(i);
    if (v.isNull())
        return {};
    const QString text = q.text(i).trimmed();
    bool ok = true;
    switch (kind) {
    case Kind::Text:
    {
        const QByteArray bytes = q.text(i).toUtf8();
        // An empty QString may convert to a null array, which would be sent as NULL;
        // QByteArray("") is empty but not null, so empty text stays empty text.
        return bytes.isNull() ? QByteArray("") : bytes;
    }
    case Kind::Whole: {
        if (text.isEmpty())
            return {};
        // SQLite may hold a whole number as a double: 5.0 goes out as "5", while for 5.5 the cast
        // gives 5, the comparison fails and the value is reported.
        if (v.typeId() == QMetaType::Double) {
            const double d = v.toDouble();
            if (d == double(qint64(d)))
                return QByteArray::number(qint64(d));
            ok = false;
        } else {
            text.toLongLong(&ok);
        }
        if (!ok)
            *problem = QStringLiteral("«%1» не целое число").arg(q.text(i));
        return text.toUtf8();
    }
    case Kind::Real: {
        if (text.isEmpty())
            return {};
        // Text may carry a decimal comma: "3,5" is read as 3.5. The seventeen significant digits
        // below are enough to give the same double back.
        const double d = v.typeId() == QMetaType::QString ? QString(text).replace(u',', u'.').toDouble(&ok) : v.toDouble();
        if (!ok)
            *problem = QStringLiteral("«%1» не число").arg(q.text(i));
        return QByteArray::number(d, 'g', 17);
    }
    case Kind::Date: {
        if (text.isEmpty())
            return {};
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        *problem = QStringLiteral("«%1» не дата").arg(q.text(i));
        return {};
    }
    }
    return {};
}

[[noreturn]] void refuse(const QString &intro, const QStringList &problems, int total, const QString &advice)
{
    QString text = intro + QStringLiteral(":\n  ") + problems.join(QStringLiteral("\n  "));
    if (total > problems.size())
        text += QStringLiteral("\n  … и ещё %1").arg(total - problems.size());
    throw JournalError(text + u'\n' + advice);
}

// The last id SQLite gave out in the table, or 0 if it has no entry. It can be above the highest
// id present: after row 57 is deleted the highest may be 56 while seq stays 57, and the copy must
// not give 57 out again.
qint64 sqliteCounter(TGradixZQuery &q, const QString &table)
{
    qint64 counter = 0;
    q.open(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name=?"), {table});
    if (!q.eof())
        counter = q.text(0).toLongLong();
    q.close();
    return counter;
}

} // namespace

namespace JournalCopy {

int toServer(SQLite::Database &source, const QString &targetUri, const ServerLogin::AskPassword &askPassword)
{
    const ServerUri uri = ServerUri::parse(targetUri);
    if (!uri.isValid())
        throw JournalError(uri.error);
    if (uri.journal.isEmpty())
        throw JournalError(QStringLiteral("В адресе «%1» не назван журнал (…?journal=ИМЯ)").arg(ServerUri::shown(targetUri)));
    const QList<ServerSchema::Table> layout = ServerSchema::layoutOf(source);
    std::unique_ptr<ServerConnection> c = ServerConnection::connect(uri, askPassword);
    TGradixZQuery file(source);

    QStringList problems;
    int problemCount = 0;
    int cards = 0;
    QList<std::pair<QString, qint64>> counters;
    // Stands before the try: if it fails there is no transaction of this function to roll back.
    c->begin();
    try {
        ServerSchema::create(*c, uri.journal, layout);
        // Has to come before the PQprepare calls below, because useSchema deallocates every
        // prepared statement of the session.
        c->useSchema(uri.journal);
        const QString schema = c->identifier(uri.journal);
        for (const ServerSchema::Table &t : layout) {
            QStringList names, marks;
            for (int k = 0; k < t.columns.size(); ++k) {
                // Quoted names keep their case on the server, so they are lowered here to match
                // unquoted names in other statements, which the server folds to lower case.
                names << c->identifier(t.columns.at(k).name.toLower());
                marks << QStringLiteral("$%1").arg(k + 1);
            }
            const QString insert = QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)")
                                       .arg(schema, c->identifier(t.name.toLower()), names.join(u','), marks.join(u','));
            // PQprepare takes the name exactly as given, while the unquoted name in DEALLOCATE is
            // folded to lower case; lowering the table name makes both mean the same statement.
            const QByteArray statement = "gradix_copy_" + t.name.toLower().toUtf8();
            const PgResult made(PQprepare(c->handle(), statement.constData(), insert.toUtf8().constData(), 0, nullptr));
            if (PQresultStatus(made.get()) != PGRES_COMMAND_OK)
                c->raise(made.get());
            for (file.open(QStringLiteral("SELECT * FROM \"%1\"").arg(t.name)); !file.eof(); file.next()) {
                QByteArrayList values;
                QList<const char *> pointers;
                for (const ServerSchema::Column &col : t.columns) {
                    const int i = file.columnIndex(col.name);
                    QString problem;
                    values << (i < 0 ? QByteArray() : serverValue(file, i, col.kind, &problem));
                    if (!problem.isEmpty() && ++problemCount <= mostProblemsNamed)
                        problems << where(t.name, rowName(file, t), col.name) + QStringLiteral(": ") + problem;
                }
                // After the first unfit value the transaction is bound to be rolled back, so the
                // remaining rows and tables are read just to find further problems.
                if (problemCount > 0)
                    continue;
                // The pointers lead into the buffers of values, which therefore has to live until
                // PQexecPrepared returns. A null pointer means NULL, a pointer to an empty string
                // means empty text.
                for (const QByteArray &v : values)
                    pointers << (v.isNull() ? nullptr : v.constData());
                const PgResult done(PQexecPrepared(c->handle(), statement.constData(), int(pointers.size()),
                                                   pointers.constData(), nullptr, nullptr, 0));
                if (PQresultStatus(done.get()) != PGRES_COMMAND_OK)
                    c->raise(done.get());
                if (t.name.compare(QLatin1String("students"), Qt::CaseInsensitive) == 0)
                    ++cards;
            }
            file.close();
            c->run(QStringLiteral("DEALLOCATE ") + QString::fromUtf8(statement));
            if (t.columnIndex(QStringLiteral("id")) >= 0)
                counters.append({t.name, sqliteCounter(file, t.name)});
        }
        if (problemCount > 0)
            refuse(QStringLiteral("Журнал не скопирован на сервер: значения не подходят полям журнала"), problems,
                   problemCount, QStringLiteral("Исправьте их в журнале и повторите копирование."));
        ServerSchema::finish(*c, uri.journal, layout, counters);
        c->commit();
    } catch (...) {
        // A failed rollback must not hide the first error. When commit() met a failed transaction
        // it has already ended it, so rollback() raises "Нет начатой транзакции"; that is dropped
        // and the error of commit() is passed on.
        try {
            c->rollback();
        } catch (const JournalError &) {
        }
        throw;
    }
    return cards;
}

int toFile(ServerJournal &source, const QString &targetFile)
{
    const QString target = QFileInfo(targetFile).absoluteFilePath();
    const QString shown = QDir::toNativeSeparators(target);
    if (QFileInfo::exists(target))
        throw JournalError(QStringLiteral("Файл «%1» уже есть: копия журнала не записана поверх него. "
                                          "Выберите другое имя.")
                               .arg(shown));
    const QString templatePath = InstallFolder::resolve(QString::fromLatin1(JournalFile::templateFileName));
    if (!QFileInfo::exists(templatePath))
        throw JournalError(QStringLiteral("Не найден файл-шаблон. Переустановите приложение"));
    const QFileInfo info(target);
    // Lies in the target's folder, so the final rename stays within one folder. For "a.db3" the
    // name is ".a.db3.gradix-copy"; a leftover from an earlier run is removed because QFile::copy
    // does not overwrite.
    const QString temporary = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".gradix-copy");
    QFile::remove(temporary);
    if (!QFile::copy(templatePath, temporary))
        throw JournalError(QStringLiteral("Не удалось записать файл в папку «%1»")
                               .arg(QDir::toNativeSeparators(info.absolutePath())));
    // QFile::copy also copies the permissions, so a read-only template would give a file SQLite
    // could not write to.
    QFile::setPermissions(temporary, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    int cards = 0;
    try {
        QStringList problems;
        int problemCount = 0;
        {
            // The block around this ends before the rename, so the database and its queries are
            // closed by then; Windows may refuse to rename an open file.
            SQLite::Database db(temporary.toUtf8().toStdString(), SQLite::OPEN_READWRITE);
            UpgradeJournalSchema(db);
            const QList<ServerSchema::Table> layout = ServerSchema::layoutOf(db);
            TGradixZQuery file(db);
            TGradixZQuery &server = source.workQuery();
            ServerConnection &c = source.connection();
            file.StartTransaction();
            for (const ServerSchema::Table &t : layout) {
                file.exec(QStringLiteral("DELETE FROM \"%1\"").arg(t.name));
                // to_regclass gives NULL for a missing table instead of an error, and value()
                // turns NULL into a null string.
                const bool onServer = !c.value(QStringLiteral("SELECT to_regclass($1)"),
                                               {(c.identifier(source.journalName()) + u'.'
                                                 + c.identifier(t.name.toLower())).toUtf8()})
                                           .isNull();
                if (!onServer)
                    continue;
                const bool cardsTable = t.name.compare(QLatin1String("students"), Qt::CaseInsensitive) == 0;
                for (server.open(QStringLiteral("SELECT * FROM %1%2").arg(t.name, cardsTable ? " ORDER BY id" : ""));
                     !server.eof(); server.next()) {
                    QStringList names, marks;
                    QVariantList values;
                    for (const ServerSchema::Column &col : t.columns) {
                        const int i = server.columnIndex(col.name);
                        // A column the server lacks is left out of the INSERT, so the file's own
                        // default applies.
                        if (i < 0)
                            continue;
                        QVariant v = server.value(i);
                        if (v.isNull() && col.notNull)
                            v = QString(""); // what the file keeps for an empty number or date
                        if (v.typeId() == QMetaType::QString && !UnencodableText::fits(v.toString())
                            && ++problemCount <= mostProblemsNamed)
                            problems << UnencodableText::describe(where(t.name, rowName(server, t), col.name),
                                                                  v.toString());
                        names << u'"' + col.name + u'"';
                        marks << QStringLiteral("?");
                        values << v;
                    }
                    if (problemCount == 0)
                        file.exec(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                      .arg(t.name, names.join(u','), marks.join(u',')),
                                  values);
                    if (cardsTable)
                        ++cards;
                }
                server.close();
                if (t.columnIndex(QStringLiteral("id")) >= 0 && problemCount == 0) {
                    const QString last = c.value(
                        QStringLiteral("SELECT pg_sequence_last_value(pg_get_serial_sequence($1, 'id')::regclass)"),
                        {(c.identifier(source.journalName()) + u'.' + c.identifier(t.name.toLower())).toUtf8()});
                    // sqlite_sequence has no unique key on name, so the old entry is deleted
                    // first. The new one is the larger of the server's counter and the highest id:
                    // 57 and 55 give 57, and the next row gets 58. A counter not used yet arrives
                    // as 0. coalesce is needed for an empty table, where max(id) is NULL and would
                    // make the outer max NULL too.
                    file.exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name=?"), {t.name});
                    file.exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?, max(?, coalesce((SELECT "
                                             "max(id) FROM \"%1\"), 0))")
                                  .arg(t.name),
                              {t.name, last.toLongLong()});
                }
            }
            if (problemCount > 0) {
                file.RollbackTransaction();
            } else {
                file.CommitTransaction();
            }
        }
        if (problemCount > 0)
            refuse(QStringLiteral("Журнал не скопирован в файл «%1»: в кодировке Windows-1251 файла журнала нет "
                                  "знаков")
                       .arg(shown),
                   problems, problemCount, QStringLiteral("Замените эти знаки в журнале и повторите копирование."));
    } catch (const JournalError &) {
        QFile::remove(temporary);
        throw;
    } catch (const std::exception &e) {
        QFile::remove(temporary);
        throw JournalError(QStringLiteral("Копия журнала не записана: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    // QFile::rename refuses an existing target, so a file that appeared under that name since the
    // check at the start is kept and the copy is dropped.
    if (!QFile::rename(temporary, target)) {
        QFile::remove(temporary);
        throw JournalError(QStringLiteral("Не удалось записать файл «%1»").arg(shown));
    }
    return cards;
}

} // namespace JournalCopy
