// Declines 100,000 full names per iteration; items_per_second is names per second.
#include "BenchSupport.h"
#include "declension/Padeg.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

// Every benchmark here goes through one list of this length per iteration, so the items reported
// are iterations times this number.
constexpr int nameCount = 100000;

// Male and female forms of the same surnames, common first names and patronymics, so
// every rule group (suffixes, exceptions, compound surnames, particles) is exercised.
QStringList fullNames()
{
    const QStringList maleSurnames = {"Иванов", "Смирнов", "Толстой", "Осадчий", "Чайковский", "Ковальчук",
                                      "Шевченко", "Черных", "Петров-Водкин", "Цой", "Берия", "Коломиец",
                                      "Пушкин", "Гоголь", "Хабибуллин", "Мартиросян", "Кравец"};
    const QStringList femaleSurnames = {"Иванова", "Смирнова", "Толстая", "Осадчая", "Чайковская", "Ковальчук",
                                        "Шевченко", "Черных", "Петрова-Водкина", "Цой", "Берия", "Коломиец",
                                        "Пушкина", "Гоголь", "Хабибуллина", "Мартиросян", "Кравец"};
    const QStringList maleNames = {"Иван", "Илья", "Никита", "Лев", "Павел", "Пётр", "Алексей", "Юрий", "Игорь",
                                   "Кузьма", "Рустам", "Дмитрий", "Гейдар"};
    const QStringList femaleNames = {"Анна", "Мария", "Любовь", "Татьяна", "Ольга", "Нинель", "Дарья", "Гульназ",
                                     "Екатерина", "Ия", "Алсу", "Юлия", "Лейла"};
    const QStringList malePatronymics = {"Иванович", "Ильич", "Петрович", "Сергеевич", "Никитич", "Львович",
                                         "Николаевич", "Алирза оглы", "Викторович"};
    const QStringList femalePatronymics = {"Ивановна", "Ильинична", "Петровна", "Сергеевна", "Никитична",
                                           "Львовна", "Николаевна", "Алирза кызы", "Викторовна"};
    QStringList names;
    names.reserve(nameCount);
    // Even i gives a male name and odd i the female one built from the same k. For i = 42 and 43,
    // k is 21, so the indexes are 21 % 17 = 4, 21 / 3 % 13 = 7 and 21 / 7 % 9 = 3: "Чайковский
    // Юрий Сергеевич", then "Чайковская Гульназ Сергеевна". The divisors 3 and 7 make the three
    // parts change at different paces, so a surname meets different first names and patronymics.
    for (int i = 0; names.size() < nameCount; ++i) {
        const bool male = i % 2 == 0;
        const int k = i / 2;
        const QStringList &surnames = male ? maleSurnames : femaleSurnames;
        const QStringList &first = male ? maleNames : femaleNames;
        const QStringList &patronymics = male ? malePatronymics : femalePatronymics;
        names.append(surnames.at(k % surnames.size()) + ' ' + first.at(k / 3 % first.size()) + ' '
                     + patronymics.at(k / 7 % patronymics.size()));
    }
    return names;
}

void declineGuessingTheSex(benchmark::State &state)
{
    // The peak starts before the list is built, so its memory counts, while the building itself
    // stays outside the timed loop.
    BenchSupport::startPeak();
    const QStringList names = fullNames();
    QString buffer;
    for (auto _ : state) {
        for (const QString &name : names) {
            // Worked out anew for each name, since it follows the name's own size: 20 characters
            // give 30.
            int length = name.size() + 10;
            benchmark::DoNotOptimize(Padeg::GetFIOPadegFSAS(name, 3, buffer, length));
        }
    }
    state.SetItemsProcessed(state.iterations() * names.size());
    BenchSupport::reportPeak(state);
}

void declineWithTheSexGiven(benchmark::State &state)
{
    BenchSupport::startPeak();
    const QStringList names = fullNames();
    QString buffer;
    for (auto _ : state) {
        // fullNames puts a male name at every even index, so the flag starts at true and flips
        // after each name. Setting it inside the iteration keeps it in step with the list even if
        // nameCount became odd.
        bool male = true;
        for (const QString &name : names) {
            int length = name.size() + 10;
            benchmark::DoNotOptimize(Padeg::GetFIOPadegFS(name, male, 3, buffer, length));
            male = !male;
        }
    }
    state.SetItemsProcessed(state.iterations() * names.size());
    BenchSupport::reportPeak(state);
}

void guessTheSex(benchmark::State &state)
{
    BenchSupport::startPeak();
    const QStringList names = fullNames();
    for (auto _ : state) {
        for (const QString &name : names)
            benchmark::DoNotOptimize(Padeg::GetSex(name));
    }
    state.SetItemsProcessed(state.iterations() * names.size());
    BenchSupport::reportPeak(state);
}

} // namespace

// No iteration count is fixed, so the library picks one that gives a steady time.
BENCHMARK(declineGuessingTheSex)->Unit(benchmark::kMillisecond);
BENCHMARK(declineWithTheSexGiven)->Unit(benchmark::kMillisecond);
BENCHMARK(guessTheSex)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // No ratios are passed, so nothing is printed after the library's own table.
    return BenchSupport::run(argc, argv);
}
