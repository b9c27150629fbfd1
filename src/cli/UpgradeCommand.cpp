// gradix-cli upgrade FILE: opens a journal as the program does (working copy, schema
// upgrade, properties, kind check), saves it back and prints what it found.
#include "cli/CliCommand.h"
#include "cli/CliPrompter.h"

#include "journal/JournalError.h"
#include "journal/JournalFile.h"
#include "session/JournalStores.h"
#include "journal/JournalKind.h"
#include "journal/TGradixZQuery.h"

#include <QDir>

int runUpgrade(const QStringList &args, CliIo &io)
{
    if (args.size() != 1 || args.first().startsWith(u'-')) {
        io.err << "Использование: gradix-cli upgrade ФАЙЛ\n";
        return 2;
    }
    CliPrompter prompter(io.err);
    const std::unique_ptr<JournalStore> store = JournalStores::open(args.first(), prompter, JournalStores::Access::Work);
    if (!store)
        return 1; // the message is out; the file is untouched
    JournalStore &journal = *store;
    // What the upgrade of a journal file mended; other stores mend nothing on opening.
    const JournalFile *file = qobject_cast<const JournalFile *>(store.get());

    int graduates = 0;
    try {
        const std::unique_ptr<TGradixZQuery> query = journal.readingQuery();
        TGradixZQuery &q = *query;
        q.open(QStringLiteral("select count(*) from students"));
        graduates = q.text(0).toInt();
    } catch (const JournalError &e) {
        io.err << e.text() << '\n';
        journal.CloseJournal(false);
        return 1;
    }

    io.out << "Файл: " << QDir::toNativeSeparators(journal.name()) << '\n'
           << "Вид журнала: " << journal.kind() << " (" << JournalKind::caption(journal.kind()) << ")\n"
           << "Выпускников: " << graduates << '\n'
           << "Свойства:\n";
    const TSettings &properties = journal.properties();
    for (int i = 0; i < properties.count(); ++i)
        io.out << "  " << properties.line(i) << '\n';
    if (file && !file->mappedValues().isEmpty()) {
        io.out << "Значения для ФИС ФРДО записаны так, как их пишет реестр:\n";
        for (const QString &line : file->mappedValues())
            io.out << "  " << line << '\n';
    }
    if (file && !file->repairedCards().isEmpty()) {
        io.out << "Исправлены карточки (пустые обязательные поля заполнены значениями по умолчанию):\n";
        for (const RepairedCard &card : file->repairedCards())
            io.out << "  " << card.id << ' ' << card.fio << ": " << card.fields.join(QStringLiteral(", ")) << '\n';
    }

    if (!journal.save()) {
        journal.CloseJournal(false);
        return 1;
    }
    journal.CloseJournal(false);
    io.out << "Журнал сохранён.\n";
    return 0;
}
