// `gradix-cli decline` over 100,000 full names per iteration, with an office dictionary of
// 300 entries and Windows-1251 in and out; items_per_second is names per second (the
// command is to keep at least 50,000).
#include "BenchSupport.h"
#include "cards/DativeDictionary.h"
#include "cli/CliCommand.h"
#include "core/Windows1251.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QTemporaryDir>

namespace {

constexpr int nameCount = 100000;

QByteArray input()
{
    const QStringList surnames = {"Иванов", "Бец", "Хейфец", "Осадчий", "Шевченко", "Коломиец", "Цой", "Биншток"};
    const QStringList first = {"Иван", "Франсуа", "Жан-Клод", "Закария", "Алексей", "Никита", "Лев"};
    const QStringList patronymics = {"Иванович", "Ильич", "", "Алирза оглы", "Петрович"};
    QString text;
    // The three indexes move at different paces: i = 17 gives 17 % 8 = 1, 17 / 3 % 7 = 5 and 17 /
    // 5 % 5 = 3, the line "Бец Никита Алирза оглы". Every eighth line has the surname Бец, which
    // is in the dictionary, so 12,500 of the 100,000 lines meet an entry.
    for (int i = 0; i < nameCount; ++i)
        text += surnames.at(i % surnames.size()) + u' ' + first.at(i / 3 % first.size()) + u' '
                + patronymics.at(i / 5 % patronymics.size()) + QStringLiteral("\r\n");
    return Windows1251::encode(text);
}

void declineCommand(benchmark::State &state)
{
    BenchSupport::startPeak();
    QTemporaryDir dir;
    DativeDictionary dictionary;
    dictionary.load(dir.filePath(QStringLiteral("Declensions.txt")));
    QList<DativeDictionary::Entry> entries;
    // These 299 entries are filler whose surnames do not occur in the input; they give the
    // dictionary its size. The entry after them brings it to 300 and is the one the input can
    // match.
    for (int i = 0; i < 299; ++i)
        entries.append({NamePart::Surname, QStringLiteral("Фамилия%1").arg(i), Sex::Male, QStringLiteral("Фамилии%1").arg(i)});
    entries.append({NamePart::Surname, QStringLiteral("Бец"), Sex::Unknown, QStringLiteral("Бецу")});
    dictionary.setEntries(entries);
    // The command is handed the dictionary as a path, so the entries have to be on disk before the
    // loop. The temporary folder lives until the benchmark returns.
    dictionary.save();
    const QByteArray bytes = input();
    for (auto _ : state) {
        // New arrays and buffers for each iteration: the input is read from its start again and
        // the output does not pile up from one run to the next.
        QByteArray inBytes = bytes, outBytes, errBytes;
        QBuffer inBuffer(&inBytes), outBuffer(&outBytes), errBuffer(&errBytes);
        inBuffer.open(QIODevice::ReadOnly);
        outBuffer.open(QIODevice::WriteOnly);
        errBuffer.open(QIODevice::WriteOnly);
        QTextStream in(&inBuffer), out(&outBuffer), err(&errBuffer);
        CliIo io{in, out, err};
        const int code = runCli({QStringLiteral("decline"), QStringLiteral("--encoding"), QStringLiteral("windows-1251"),
                                 QStringLiteral("--dictionary"), dictionary.path()},
                                io);
        // QTextStream holds text back in a buffer of its own, so without the flush outBytes could
        // lack the end of the output.
        out.flush();
        if (code != 0)
            state.SkipWithError("decline failed");
        benchmark::DoNotOptimize(outBytes.size());
    }
    state.SetItemsProcessed(state.iterations() * nameCount);
    BenchSupport::reportPeak(state);
}

} // namespace

BENCHMARK(declineCommand)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return BenchSupport::run(argc, argv);
}
