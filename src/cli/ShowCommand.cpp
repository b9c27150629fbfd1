// gradix-cli show JOURNAL [--card ID]: prints the journal's cards as their card lists,
// read by the same code as the card editor.
#include "cli/CliCommand.h"
#include "cli/CliPrompter.h"

#include "cards/CardListOrder.h"
#include "cards/CardStore.h"
#include "journal/FrdoStore.h"
#include "journal/JournalError.h"
#include "journal/JournalStore.h"
#include "session/JournalStores.h"
#include "journal/JournalKind.h"

#include <QDir>

int runShow(const QStringList &args, CliIo &io)
{
    QString file, onlyCard;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--card") && i + 1 < args.size())
            onlyCard = args.at(++i);
        else if (file.isEmpty() && !args.at(i).startsWith(u'-'))
            file = args.at(i);
        else
            file.clear(), i = int(args.size());
    }
    if (file.isEmpty()) {
        io.err << "Использование: gradix-cli show ЖУРНАЛ [--card НОМЕР]\n";
        return 2;
    }
    CliPrompter prompter(io.err);
    const std::unique_ptr<JournalStore> store = JournalStores::open(file, prompter, JournalStores::Access::Reading);
    if (!store)
        return 1;
    JournalStore &journal = *store;

    int code = 0;
    try {
        CardStore store(journal.workQuery());
        const QStringList ids = onlyCard.isEmpty() ? store.cardIds() : QStringList{onlyCard};
        io.out << "Файл: " << QDir::toNativeSeparators(journal.name()) << '\n'
               << "Вид журнала: " << journal.kind() << " (" << JournalKind::caption(journal.kind()) << ")\n"
               << "Выпускников: " << ids.size() << '\n';
        // The journal's values for the register, which a graduate's empty field takes.
        const TSettings defaults = FrdoStore::loadDefaults(journal.workQuery());
        io.out << "Для ФИС ФРДО по умолчанию:\n";
        for (int i = 0; i < defaults.count(); ++i)
            io.out << "  " << defaults.name(i) << '=' << TSettings::EncodeValue(defaults.value(i)) << '\n';
        for (const QString &id : ids) {
            const TSettings card = CardInEditorOrder(store.LoadCard(id));
            io.out << "\n[Карточка " << id << "]\n";
            // Memo lines are escaped as in settings files, so each entry stays one line.
            for (int i = 0; i < card.count(); ++i)
                io.out << card.name(i) << '=' << TSettings::EncodeValue(card.value(i)) << '\n';
            // The graduate's own values of the card's tab «Для ФИС ФРДО».
            TSettings frdo;
            FrdoStore::appendTo(journal.workQuery(), id, frdo);
            for (const FrdoStore::Field &f : FrdoStore::graduateFields())
                if (const QString key = QString::fromLatin1(f.key); frdo.contains(key))
                    io.out << key << '=' << TSettings::EncodeValue(frdo.GetValue(key)) << '\n';
        }
    } catch (const JournalError &e) {
        io.err << e.text() << '\n';
        code = 1;
    }
    journal.CloseJournal(false); // the journal file stays as it was
    return code;
}
