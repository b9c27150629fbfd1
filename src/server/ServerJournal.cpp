/*
 * Keeps one server journal open on a single connection and passes its reads and writes through
 * that connection. OpenDatabase, openFile and openForReading all go through open(), which builds
 * the connection, work query and card holds in locals and moves them into the members together.
 * openFile then adds a listener for other users' changes. Property saves, writeCard and writeAll
 * call requireWritable() and then inTransaction(); writeCard also compares card versions before it
 * lets the caller write. discard() takes the session apart, and isOpen() follows connection_
 * alone.
 */
#include "server/ServerJournal.h"

#include "core/Prompter.h"
#include "journal/JournalError.h"
#include "journal/JournalKind.h"
#include "journal/JournalProperties.h"
#include "journal/TGradixZQuery.h"
#include "server/CardHolds.h"
#include "server/ChangeListener.h"
#include "server/JournalCopy.h"
#include "server/ServerConnection.h"
#include "server/ServerSchema.h"
#include "server/ServerUri.h"

namespace {

const char unsupportedKind[] = "Журнал не поддерживается данной версией программы";

QString serverOf(const ServerUri &uri)
{
    // "host/database" as the user named them, without user and password.
    QString text = ServerUri::shown(QString::fromUtf8(uri.conninfo));
    const qsizetype scheme = text.indexOf(QLatin1String("://"));
    text = text.mid(scheme + 3);
    const qsizetype at = text.indexOf(u'@');
    const qsizetype slash = text.indexOf(u'/');
    // An "@" counts as the end of the user part only before the first slash, so one in the
    // database name or the query stays. After the scheme, "user@office/gradix?journal=A" gives
    // "office/gradix".
    if (at >= 0 && (slash < 0 || at < slash))
        text = text.mid(at + 1);
    return text.section(u'?', 0, 0);
}

// Runs `body` inside one transaction of `c`, rolled back on any error.
void inTransaction(ServerConnection &c, const std::function<void()> &body)
{
    // begin() stands outside the try block: if it fails, there is no transaction to roll back.
    c.begin();
    try {
        body();
    } catch (...) {
        try {
            c.rollback();
        } catch (const JournalError &) {
            // The connection is gone: the server has rolled back already.
        }
        // Passes on the error from `body`, not one from the rollback, so the caller gets the
        // original reason.
        throw;
    }
    c.commit();
}

QString notOpened(const QString &uri, const JournalError &e)
{
    // Both texts go into one arg() call, so a percent escape inside the URI is not taken for a
    // place marker.
    return QStringLiteral("Журнал на сервере «%1» не открыт. %2").arg(ServerUri::shown(uri.trimmed()), e.text());
}

} // namespace

ServerJournal::ServerJournal(Prompter &prompter, QObject *parent)
    : JournalStore(parent), prompter_(prompter), kind_(JournalKind::AtStartUp)
{
}

ServerJournal::~ServerJournal()
{
    discard();
}

QString ServerJournal::caption() const
{
    if (!isOpen())
        return captionFor({}, false);
    return captionFor(QStringLiteral("%1 на %2").arg(journal_, server_), readOnly_);
}

TGradixZQuery &ServerJournal::workQuery()
{
    Q_ASSERT(workQuery_);
    return *workQuery_;
}

std::unique_ptr<TGradixZQuery> ServerJournal::readingQuery()
{
    // Each statement's rows are fetched whole, so two queries share the connection.
    return std::make_unique<TGradixZQuery>(connection());
}

bool ServerJournal::saveAs(const QString &proposed)
{
    if (!isOpen())
        return false;
    const QString chosen = prompter_.saveFileName(QStringLiteral("Журналы (*.db3)"),
                                                  proposed.isEmpty() ? journal_ + QStringLiteral(".db3") : proposed);
    if (chosen.isEmpty())
        return false;
    // Nothing here switches over to the copy: the work goes on in the server's journal. A failed
    // copy is shown to the user and told to the caller as false.
    try {
        JournalCopy::toFile(*this, chosen);
    } catch (const JournalError &e) {
        prompter_.message(e.text());
        return false;
    }
    return true;
}

ServerConnection &ServerJournal::connection()
{
    Q_ASSERT(connection_);
    return *connection_;
}

CardHolds &ServerJournal::holds()
{
    Q_ASSERT(holds_);
    return *holds_;
}

// Throws instead of returning a flag, so a write stops before its transaction begins. Statements
// run directly through workQuery() do not pass here; for those the session's read-only default set
// in open() applies.
void ServerJournal::requireWritable() const
{
    if (readOnly_)
        throw JournalError(QStringLiteral("Журнал «%1» открыт только для чтения: у пользователя сервера нет права "
                                          "изменять его. Изменение не записано.")
                               .arg(journal_));
}

// The journal open before is given up first, so after a failure no journal is open. Failures are
// thrown for the caller to show, except an unsupported kind, which is shown here and returned as
// false.
bool ServerJournal::open(const QString &text, bool onlyReading)
{
    discard();
    const ServerUri uri = ServerUri::parse(text.trimmed());
    if (!uri.isValid())
        throw JournalError(uri.error);
    if (uri.journal.isEmpty())
        throw JournalError(QStringLiteral("В адресе не назван журнал (…?journal=ИМЯ)."));
    std::unique_ptr<ServerConnection> c =
        ServerConnection::connect(uri, askPassword_ ? askPassword_ : ServerLogin::passwordAsker());
    if (!ServerSchema::exists(*c, uri.journal))
        throw JournalError(QStringLiteral("На сервере «%1» нет журнала «%2»").arg(serverOf(uri), uri.journal));
    // Needed before the first query on the journal's tables, because statements such as "update
    // properties" name no schema.
    c->useSchema(uri.journal);

    // The server parses this text as an identifier, so the schema is quoted to keep its capitals
    // and other special characters.
    const QByteArray students = (c->identifier(uri.journal) + QStringLiteral(".students")).toUtf8();
    auto may = [&](const char *what) {
        return c->value(QStringLiteral("SELECT has_table_privilege($1, $2)"), {students, what}) == u"t";
    };
    if (!may("SELECT"))
        throw JournalError(QStringLiteral("У пользователя сервера нет права читать журнал «%1»").arg(uri.journal));
    // Writing needs all three rights: a role with INSERT and UPDATE but no DELETE gets the journal
    // read-only.
    const bool readOnly = onlyReading || !(may("INSERT") && may("UPDATE") && may("DELETE"));
    if (readOnly)
        c->run(QStringLiteral("SET default_transaction_read_only TO on")); // the server's own rule

    TSettings properties;
    auto query = std::make_unique<TGradixZQuery>(*c);
    try {
        LoadJournalProperties(*query, properties);
    } catch (const JournalError &) {
        // Properties that cannot be read in full leave the keys read so far.
    }
    auto holds = std::make_unique<CardHolds>(c->handle(), uri.journal);
    // Tests onlyReading, not readOnly: a role without write rights that opens the journal through
    // openFile() is still marked as having it open.
    if (!onlyReading)
        holds->markOpen();

    // Moving the pointers leaves the objects where they are, so the query and the holds still
    // refer to the same connection.
    connection_ = std::move(c);
    workQuery_ = std::move(query);
    holds_ = std::move(holds);
    journal_ = uri.journal;
    server_ = serverOf(uri);
    conninfo_ = uri.conninfo;
    shownName_ = ServerUri::shown(text.trimmed());
    properties_ = properties;
    readOnly_ = readOnly;

    // A listtype that is not a number leaves kind_ as it was, which is AtStartUp for a new object.
    bool isNumber = false;
    const int kind = properties_.GetValue(QString::fromLatin1(JournalProperties::listtype)).trimmed().toInt(&isNumber);
    if (isNumber)
        kind_ = kind;
    if (!JournalKind::isSupported(kind_)) {
        prompter_.message(QString::fromUtf8(unsupportedKind));
        discard();
        return false;
    }
    return true;
}

bool ServerJournal::openFile(const QString &uri)
{
    try {
        if (!OpenDatabase(uri))
            return false;
    } catch (const JournalError &e) {
        prompter_.message(notOpened(uri, e));
        return false;
    }
    // Without a listener the journal still works; the list then shows others' changes
    // at the next reading.
    listener_ = std::make_unique<ChangeListener>(conninfo_, journal_);
    // A notification carries the process id of the backend that sent it. The listener has a
    // connection of its own, so it is given the id of the work connection before it starts, to
    // tell this program's changes from those of others.
    listener_->ignoreBackend(PQbackendPID(connection_->handle()));
    connect(listener_.get(), &ChangeListener::cardsChanged, this, &JournalStore::cardsChangedElsewhere);
    QString why;
    if (!listener_->start(&why))
        qWarning("the changes of others are not told: %s", qPrintable(why));
    Q_EMIT opened();
    Q_EMIT captionChanged(caption());
    return true;
}

// Opens without a listener and without marking the journal as open, so this reader does not hear
// of others' changes.
bool ServerJournal::openForReading(const QString &uri)
{
    try {
        if (!open(uri, true))
            return false;
    } catch (const JournalError &e) {
        prompter_.message(notOpened(uri, e));
        return false;
    }
    Q_EMIT opened();
    return true;
}

void ServerJournal::discard()
{
    // The query and the holds use the connection, so they are destroyed before it. The names, the
    // properties and kind_ keep their last values; isOpen() tells whether they still apply.
    listener_.reset();
    holds_.reset();
    workQuery_.reset();
    connection_.reset();
    readOnly_ = false;
}

// The argument is ignored because no unsaved changes can exist. Closing a journal that is not open
// succeeds without emitting signals.
bool ServerJournal::CloseJournal(bool)
{
    if (!isOpen())
        return true;
    discard();
    Q_EMIT closed();
    Q_EMIT captionChanged(caption());
    return true;
}

void ServerJournal::changeKind(int kind)
{
    if (!JournalKind::isSupported(kind))
        throw JournalError(QStringLiteral("Вид журнала %1 не поддерживается данной версией программы").arg(kind));
    requireWritable();
    // The server is changed first: if the statement throws, kind_ and properties_ still hold the
    // old kind.
    workQuery().exec(QStringLiteral("update properties set listtype=?;"), {kind});
    kind_ = kind;
    properties_.SetValue(QString::fromLatin1(JournalProperties::listtype), QString::number(kind));
}

void ServerJournal::saveProperties()
{
    requireWritable();
    inTransaction(connection(), [&] { SaveJournalProperties(workQuery(), properties_); });
    Q_EMIT propertiesSaved();
}

void ServerJournal::reloadProperties()
{
    try {
        LoadJournalProperties(workQuery(), properties_);
    } catch (const JournalError &) {
    }
}

// Gives 0 for an id that is not a number, such as the empty id of a new card, and for a card
// without a version row. Stored versions start at 1, so 0 means no card.
qint64 ServerJournal::cardVersion(const QString &cardId)
{
    bool ok = false;
    const qint64 id = cardId.trimmed().toLongLong(&ok);
    if (!ok)
        return 0;
    return connection()
        .value(QStringLiteral("SELECT version FROM gradix_card_versions WHERE student_id = $1"), {QByteArray::number(id)})
        .toLongLong();
}

// The table triggers raise the version while `write` runs, so `seenVersion` is stale after a
// successful save. The caller must read cardVersion() again before writing the same card a second
// time.
void ServerJournal::writeCard(const QString &cardId, qint64 seenVersion, const std::function<void()> &write)
{
    requireWritable();
    ServerConnection &c = connection();
    inTransaction(c, [&] {
        // A new card has no row to lock and no version to compare, so it goes straight to `write`.
        if (!cardId.trimmed().isEmpty()) {
            const QByteArray id = cardId.trimmed().toUtf8();
            // The row is taken first; the version is read after, by a statement of its own,
            // so that it is the one committed by whoever held the row before.
            const PgResult now = c.run(QStringLiteral("SELECT fio FROM students WHERE id = $1::bigint FOR UPDATE"), {id});
            if (PQntuples(now.get()) == 0)
                throw JournalError(QStringLiteral("Карточку № %1 удалил другой пользователь: изменения не записаны.")
                                       .arg(cardId));
            const QString fio = QString::fromUtf8(PQgetvalue(now.get(), 0, 0));
            const qint64 version =
                c.value(QStringLiteral("SELECT version FROM gradix_card_versions WHERE student_id = $1::bigint"), {id})
                    .toLongLong();
            // If the card was read at version 4 and another user's save has made it 5, the two
            // differ. The throw comes before `write` runs, and the rollback frees the row.
            if (version != seenVersion)
                throw JournalError(QStringLiteral("Карточку «%1» (№ %2) изменил другой пользователь после того, как "
                                                  "вы её открыли: ваши изменения не записаны, чтобы не пропали его. "
                                                  "Откройте карточку заново и повторите изменения.")
                                       .arg(fio, cardId));
        }
        write();
    });
}

// Compares no versions, so it overwrites what others saved. Its changes to cards still raise their
// versions through the triggers, so an editor opened earlier is refused in writeCard().
void ServerJournal::writeAll(const std::function<void()> &write)
{
    requireWritable();
    inTransaction(connection(), write);
}

// An empty result means the caller may go on: the card is held, or there is nothing to hold
// because the journal is closed or read-only. Otherwise the text says whether the server failed or
// somebody else holds the card. writeCard() does not ask for a hold; it relies on the version.
QString ServerJournal::holdCard(qint64 id, const QString &cardName)
{
    if (!isOpen() || readOnly_)
        return {};
    const CardHolds::Attempt attempt = holds_->hold(id);
    if (attempt.held)
        return {};
    if (!attempt.error.isEmpty())
        return QStringLiteral("Карточку «%1» не удалось занять на сервере: %2").arg(cardName, attempt.error);
    return CardHolds::refusal(cardName, attempt.holder);
}

void ServerJournal::releaseCard(qint64 id)
{
    // holds_ is null once the journal is closed, and an editor may release its card after that.
    if (isOpen())
        holds_->release(id);
}
