// gradix-cli new JOURNAL [--kind 2|3] [--set KEY=VALUE ...]: makes a journal from the
// empty journal, as the new-journal command and its wizard do, for scripts and tests.
#include "cli/CliCommand.h"
#include "cli/CliOptions.h"
#include "cli/CliPrompter.h"

#include "core/UnencodableText.h"
#include "journal/JournalError.h"
#include "journal/JournalFile.h"
#include "server/JournalCopy.h"
#include "server/ServerUri.h"
#include "journal/JournalKind.h"
#include "journal/JournalProperties.h"

#include <QDir>
#include <QTemporaryDir>
#include <QFileInfo>

namespace {

const char usage[] = "Использование: gradix-cli new ЖУРНАЛ.db3 [--kind 2|3] [--set КЛЮЧ=ЗНАЧЕНИЕ ...]\n";

// The properties a new journal may be given; `listtype` is --kind.
const QStringList &settableKeys()
{
    using namespace JournalProperties;
    // This list is both the check for --set and the text of its error message, so a key added here
    // is accepted and named to the user at once.
    static const QStringList keys = {
        QString::fromLatin1(uzName),    QString::fromLatin1(uzPlace),      QString::fromLatin1(uzForeignName),
        QString::fromLatin1(fioDir),    QString::fromLatin1(fioDekan),     QString::fromLatin1(fioPredgak),
        QString::fromLatin1(fioSekretar), QString::fromLatin1(endYear),    QString::fromLatin1(firstNumber),
        QString::fromLatin1(practUnits), QString::fromLatin1(templ),       QString::fromLatin1(sort),
    };
    return keys;
}

// Answers the save dialog with the journal's own name.
class NewJournalPrompter : public CliPrompter {
public:
    NewJournalPrompter(QTextStream &err, const QString &target) : CliPrompter(err), target_(target) {}
    // Both arguments are ignored: whatever the dialog would propose, the answer is the path
    // settled in runNew.
    QString saveFileName(const QString &, const QString &) override { return target_; }

private:
    QString target_;
};

} // namespace

// Checks every option before touching the disk, then builds the journal through JournalFile, saves
// it under the target name and, for a server address, copies it there. Returns 2 for wrong
// arguments and 1 for a failure in the work itself.
int runNew(const QStringList &args, CliIo &io)
{
    const CliOptions o = CliOptions::parse(args, {"--kind", "--set"}, {});
    // A missing journal name may come without an error text; then the usage line is printed alone.
    if (const QString error = o.errorWithNames(1); !error.isEmpty() || o.positional.isEmpty()) {
        io.err << (error.isEmpty() ? QString() : error + u'\n') << usage;
        return 2;
    }
    int kind = JournalKind::ForNewJournals;
    if (o.values.contains(QStringLiteral("--kind"))) {
        bool ok = false;
        kind = o.value(QStringLiteral("--kind")).toInt(&ok);
        if (!ok || !JournalKind::isSupported(kind)) {
            io.err << "Вид журнала: 2 (" << JournalKind::caption(JournalKind::CollegeCertificates) << ") или 3 ("
                   << JournalKind::caption(JournalKind::CollegeDiplomas) << "), а не «"
                   << o.value(QStringLiteral("--kind")) << "»\n";
            return 2;
        }
    }
    QList<std::pair<QString, QString>> values;
    for (const QString &kv : o.all(QStringLiteral("--set"))) {
        // Only the first "=" separates: "templ=a=b" gives the key "templ" and the value "a=b". The
        // key is trimmed, the value keeps its spaces.
        const QString key = kv.section(QLatin1Char('='), 0, 0).trimmed();
        // The test for "=" is needed beside the key list: section() returns the whole text when
        // there is no separator, so a bare "sort" would otherwise pass as a key.
        if (!kv.contains(QLatin1Char('=')) || !settableKeys().contains(key)) {
            io.err << "После --set нужно КЛЮЧ=ЗНАЧЕНИЕ, где КЛЮЧ - одно из: " << settableKeys().join(QStringLiteral(", "))
                   << "; дано «" << kv << "»\n";
            return 2;
        }
        // "\n" in the text breaks a multi-line property (the institution's name) into lines.
        QString value = kv.section(QLatin1Char('='), 1);
        value.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
        if (key == QLatin1String(JournalProperties::practUnits) && value != QLatin1String("0") &&
            value != QLatin1String("1")) {
            io.err << "pract_units: 0 - недели, 1 - часы, а не «" << value << "»\n";
            return 2;
        }
        // Tested after the line breaks are put in, on the text that will really be stored.
        if (!UnencodableText::fits(value)) {
            io.err << "В значении " << key << " есть знаки, которых нет в кодировке журнала (Windows-1251): "
                   << UnencodableText::quoted(UnencodableText::characters(value)) << '\n';
            return 2;
        }
        values.append({key, value});
    }

    QString target = o.positional.first();
    // A journal on a server is made as a file first and copied there whole.
    const bool onServer = ServerUri::isServerName(target);
    // From here `target` may become a temporary file, so the address is kept apart for the copy
    // and the final message.
    const QString serverTarget = target;
    // Declared before the journal and so destroyed after it: the folder must exist as long as the
    // journal may use the file, and it is removed on every return.
    std::unique_ptr<QTemporaryDir> between;
    if (onServer) {
        between = std::make_unique<QTemporaryDir>();
        target = between->filePath(QStringLiteral("journal.db3"));
    }
    // Any other extension is replaced and a missing one added: "out/a.b.txt" becomes "out/a.b.db3"
    // and "out/book" becomes "out/book.db3", while "book.DB3" stays. This comes before the
    // existence check, which must see the final name.
    if (QFileInfo(target).suffix().compare(QLatin1String("db3"), Qt::CaseInsensitive) != 0)
        target = QFileInfo(target).path() + u'/' + QFileInfo(target).completeBaseName() + QStringLiteral(".db3");
    if (QFileInfo::exists(target)) {
        io.err << "Файл «" << QDir::toNativeSeparators(target) << "» уже есть: журнал не создан.\n";
        return 1;
    }

    NewJournalPrompter prompter(io.err, target);
    JournalFile journal(prompter);
    if (!journal.newJournal())
        return 1;   // the message is out
    try {
        journal.reloadProperties();
        // The kind is changed before the values are set, so nothing that changeKind does can
        // replace what the command line gave.
        if (kind != journal.kind())
            journal.changeKind(kind);
        for (const auto &[key, value] : values)
            journal.properties().SetValue(key, value);
        journal.saveProperties();
    } catch (const JournalError &e) {
        io.err << e.text() << '\n';
        journal.CloseJournal(false);
        return 1;
    }
    if (!journal.saveAs(target)) {
        journal.CloseJournal(false);
        return 1;
    }
    if (onServer) {
        try {
            // The copy is taken from the journal's open database, so it has to come before
            // CloseJournal.
            JournalCopy::toServer(journal.database(), serverTarget);
        } catch (const JournalError &e) {
            io.err << e.text() << '\n';
            journal.CloseJournal(false);
            return 1;
        }
    }
    // Name and kind are asked from the journal while it is still open; a server journal is named
    // by its address, not by the temporary file.
    io.out << "Журнал создан: " << (onServer ? ServerUri::shown(serverTarget) : QDir::toNativeSeparators(journal.fileName()))
           << '\n'
           << "Вид журнала: " << journal.kind() << " (" << JournalKind::caption(journal.kind()) << ")\n";
    journal.CloseJournal(false);
    return 0;
}
