#include "server/ServerUri.h"

#include <QStringList>
#include <QUrl>

namespace {

constexpr qsizetype longestName = 63; // bytes of a server identifier

QString decoded(const QString &part)
{
    QString text = part;
    text.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(text.toUtf8());
}

} // namespace

bool ServerUri::isServerName(const QString &text)
{
    return text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString ServerUri::journalNameProblem(const QString &journal)
{
    if (journal.trimmed().isEmpty())
        return QStringLiteral("не задано имя журнала");
    if (journal.toUtf8().size() > longestName)
        return QStringLiteral("имя журнала «%1» длиннее %2 байт").arg(journal).arg(longestName);
    for (const QChar c : journal)
        if (!c.isLetterOrNumber() && c != u'_' && c != u'-')
            return QStringLiteral("в имени журнала «%1» можно использовать только буквы, цифры, «_» и «-»")
                .arg(journal);
    if (journal.startsWith(QLatin1String("pg_"), Qt::CaseInsensitive)
        || journal.compare(QLatin1String("public"), Qt::CaseInsensitive) == 0
        || journal.compare(QLatin1String("information_schema"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("имя «%1» занято самим сервером").arg(journal);
    return {};
}

ServerUri ServerUri::parse(const QString &text)
{
    ServerUri uri;
    if (!isServerName(text)) {
        uri.error = QStringLiteral("«%1» не является адресом журнала на сервере (postgresql://…)").arg(text);
        return uri;
    }
    const qsizetype question = text.indexOf(u'?');
    const QString head = question < 0 ? text : text.left(question);
    const QString query = question < 0 ? QString() : text.mid(question + 1);

    QStringList kept;
    bool journalGiven = false;
    for (const QString &pair : query.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(u'=');
        const QString key = decoded(eq < 0 ? pair : pair.left(eq));
        if (key == QLatin1String("journal")) {
            if (journalGiven) {
                uri.error = QStringLiteral("в адресе «%1» журнал назван дважды").arg(shown(text));
                return uri;
            }
            journalGiven = true;
            uri.journal = decoded(eq < 0 ? QString() : pair.mid(eq + 1));
        } else {
            kept << pair;
            if (key == QLatin1String("dbname"))
                uri.database = decoded(eq < 0 ? QString() : pair.mid(eq + 1));
        }
    }
    // scheme://authority/database
    const qsizetype authority = head.indexOf(QLatin1String("://")) + 3;
    const qsizetype slash = head.indexOf(u'/', authority);
    if (uri.database.isEmpty() && slash >= 0)
        uri.database = decoded(head.mid(slash + 1));
    if (uri.database.isEmpty()) {
        uri.error = QStringLiteral("в адресе «%1» не названа база данных").arg(shown(text));
        return uri;
    }
    if (journalGiven) {
        if (const QString problem = journalNameProblem(uri.journal); !problem.isEmpty()) {
            uri.error = QStringLiteral("В адресе «%1» %2.").arg(shown(text), problem);
            return uri;
        }
    }
    uri.conninfo = (kept.isEmpty() ? head : head + u'?' + kept.join(u'&')).toUtf8();
    return uri;
}

QString ServerUri::withJournal(const QString &databaseUri, const QString &journal)
{
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(journal));
    return databaseUri + (databaseUri.contains(u'?') ? u'&' : u'?') + QStringLiteral("journal=") + encoded;
}

QString ServerUri::shown(const QString &text)
{
    // scheme://user:password@host: the password goes, the rest stays.
    const qsizetype authority = text.indexOf(QLatin1String("://"));
    if (authority < 0)
        return text;
    const qsizetype end = [&] {
        const qsizetype slash = text.indexOf(u'/', authority + 3);
        const qsizetype question = text.indexOf(u'?', authority + 3);
        if (slash < 0)
            return question < 0 ? text.size() : question;
        return question < 0 ? slash : qMin(slash, question);
    }();
    const qsizetype at = text.lastIndexOf(u'@', end - 1);
    QString result = text;
    if (at > authority) {
        const qsizetype colon = text.indexOf(u':', authority + 3);
        if (colon >= 0 && colon < at)
            result = text.left(colon) + text.mid(at);
    }
    // A password given as a parameter goes too.
    const qsizetype question = result.indexOf(u'?');
    if (question >= 0) {
        QStringList pairs = result.mid(question + 1).split(u'&');
        pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                                   [](const QString &p) { return p.startsWith(QLatin1String("password=")); }),
                    pairs.end());
        result = result.left(question) + (pairs.isEmpty() ? QString() : u'?' + pairs.join(u'&'));
    }
    return result;
}
