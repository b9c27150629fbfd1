// gradix-cli set JOURNAL --card N KEY=VALUE ...: changes fields of one card through the
// card store, as the card editor's OK does: on a server in one transaction, refused when
// someone changed the card meanwhile; a journal file is saved.
#include "cli/CliCommand.h"
#include "cli/CliPrompter.h"

#include "cards/CardStore.h"
#include "core/UnencodableText.h"
#include "journal/JournalError.h"
#include "journal/JournalStore.h"
#include "session/JournalStores.h"

int runSet(const QStringList &args, CliIo &io)
{
    QString journalName, cardId;
    QStringList assignments;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--card") && i + 1 < args.size())
            cardId = args.at(++i);
        else if (journalName.isEmpty() && !args.at(i).startsWith(u'-'))
            journalName = args.at(i);
        else if (args.at(i).contains(u'=') && !args.at(i).startsWith(u'-'))
            assignments << args.at(i);
        else
            journalName.clear(), i = int(args.size());
    }
    if (journalName.isEmpty() || cardId.isEmpty() || assignments.isEmpty()) {
        io.err << "Использование: gradix-cli set ЖУРНАЛ --card НОМЕР КЛЮЧ=ЗНАЧЕНИЕ [КЛЮЧ=ЗНАЧЕНИЕ ...]\n";
        return 2;
    }
    CliPrompter prompter(io.err);
    const std::unique_ptr<JournalStore> store = JournalStores::open(journalName, prompter, JournalStores::Access::Work);
    if (!store)
        return 1;
    JournalStore &journal = *store;
    // A journal file keeps Windows-1251; a server journal any text.
    const bool file = !JournalStores::isServerName(journalName);
    try {
        // The version first: a change committed between the two reads is then refused
        // rather than lost.
        const qint64 seen = journal.cardVersion(cardId);
        TSettings card = CardStore(journal.workQuery()).LoadCard(cardId);
        QStringList unencodable;
        for (const QString &a : std::as_const(assignments)) {
            const qsizetype eq = a.indexOf(u'=');
            const QString key = a.left(eq);
            const QString value = TSettings::DecodeValue(a.mid(eq + 1));
            if (!card.contains(key)) {
                io.err << "В карточке " << cardId << " нет поля «" << key << "» (поля карточки называет gradix-cli show "
                       << "--card " << cardId << ")\n";
                return 2;
            }
            if (file && !UnencodableText::fits(value))
                unencodable << UnencodableText::describe(key, value);
            card.SetValue(key, value);
        }
        if (!unencodable.isEmpty()) {
            io.err << "Карточка не изменена: в кодировке Windows-1251 журнала нет знаков:\n  "
                   << unencodable.join(QStringLiteral("\n  ")) << '\n';
            return 1;
        }
        journal.writeCard(cardId, seen, [&] { CardStore(journal.workQuery()).SaveCard(cardId, card); });
    } catch (const JournalError &e) {
        io.err << e.text() << '\n';
        return 1;
    }
    if (!journal.save())
        return 1;
    io.out << "Карточка " << cardId << " изменена.\n";
    return 0;
}
