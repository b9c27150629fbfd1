#include "TestServer.h"

#include "ScratchJournal.h"
#include "cards/CardSamples.h"
#include "cards/CardStore.h"
#include "core/ScriptedPrompter.h"
#include "journal/JournalError.h"
#include "journal/JournalFile.h"
#include "journal/TGradixZQuery.h"
#include "server/ChangeListener.h"
#include "server/JournalCopy.h"
#include "server/ServerJournal.h"
#include "server/ServerUri.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

// Thirty staff on one server journal at once, over the local socket: each saves cards of
// its own and, now and then, one of three cards they all change; each program listens
// for the others' changes. Nothing may be lost: every own save is on the server at the
// end, every save of a shared card is either on the server or refused with the reason,
// and the shared cards' versions count exactly the saves that went in. The figures
// (card save, the time until the others are told) are reported, not asserted: the test
// is bounded by its fixed number of saves and by the five seconds a probe may wait.
class TestServerLoad : public QObject {
    Q_OBJECT
private slots:
    void init() { GRADIX_NEED_TEST_SERVER(); }
    void thirtyClientsOnOneJournal();
};

namespace {
using Clock = std::chrono::steady_clock;

constexpr int clients = 30;
constexpr int ownCards = 2;
constexpr int rounds = 20;
constexpr int sharedCards = 3;
constexpr int sharedEvery = 4; // every fourth round a client saves a shared card
constexpr int probes = 40;

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(share * double(values.size() - 1) + 0.5));
    return values[at];
}

TSettings cardNamed(const QString &name)
{
    TSettings card = CardSamples::fullCard();
    card.SetValue(QStringLiteral("FIOEdit"), name);
    return card;
}

QString nameOf(ServerJournal &journal, qint64 id)
{
    return CardStore(journal.workQuery()).LoadCard(QString::number(id)).GetValue(QStringLiteral("FIOEdit"));
}

struct Outcome {
    std::vector<double> saveMs;
    std::vector<QString> lastOwnName = std::vector<QString>(ownCards);
    int sharedAccepted[sharedCards] = {};
    // Each accepted save of a shared card: the card, the version it was made on, the name.
    struct SharedWrite {
        int card;
        qint64 seen;
        QString name;
    };
    std::vector<SharedWrite> sharedWrites;
    int sharedRefused = 0;
    QStringList refusals;
    QStringList faults;
};

// One member of staff: opens the journal, saves its own cards, and now and then a
// shared one it read a moment before (someone else may have saved it meanwhile).
void work(const QString &uri, int client, const QList<qint64> &own, const QList<qint64> &shared, Outcome &out)
{
    ScriptedPrompter prompter;
    ServerJournal journal(prompter);
    if (!journal.openFile(uri)) {
        out.faults << prompter.messages();
        return;
    }
    for (int round = 0; round < rounds; ++round) {
        const int slot = round % ownCards;
        const qint64 id = own.at(slot);
        const QString name = QStringLiteral("Сотрудник %1, карточка %2, правка %3").arg(client).arg(slot).arg(round);
        try {
            const QString cardId = QString::number(id);
            const qint64 seen = journal.cardVersion(cardId);
            TSettings card = CardStore(journal.workQuery()).LoadCard(cardId);
            card.SetValue(QStringLiteral("FIOEdit"), name);
            const Clock::time_point start = Clock::now();
            journal.writeCard(cardId, seen, [&] { CardStore(journal.workQuery()).SaveCard(cardId, card); });
            out.saveMs.push_back(milliseconds(Clock::now() - start));
            out.lastOwnName[slot] = name;
        } catch (const JournalError &e) {
            out.faults << e.text();
        }
        if (round % sharedEvery != 0)
            continue;
        const int which = (client + round) % sharedCards;
        const QString cardId = QString::number(shared.at(which));
        try {
            const qint64 seen = journal.cardVersion(cardId);
            TSettings card = CardStore(journal.workQuery()).LoadCard(cardId);
            const QString name = QStringLiteral("Общая %1: сотрудник %2, правка %3").arg(which).arg(client).arg(round);
            card.SetValue(QStringLiteral("FIOEdit"), name);
            std::this_thread::sleep_for(std::chrono::milliseconds(3)); // typing
            journal.writeCard(cardId, seen, [&] { CardStore(journal.workQuery()).SaveCard(cardId, card); });
            ++out.sharedAccepted[which];
            out.sharedWrites.push_back({which, seen, name});
        } catch (const JournalError &e) {
            ++out.sharedRefused;
            out.refusals << e.text();
        }
    }
    journal.CloseJournal(false);
}
} // namespace

void TestServerLoad::thirtyClientsOnOneJournal()
{
    // The journal: the empty one of the installation, copied to the server, and its cards.
    ScratchJournal scratch;
    scratch.q->exec("delete from properties");
    scratch.q->exec("insert into properties (template_name, uz_name, listtype) values ('', '', 3)");
    const QString uri = TestServer::journalUri(TestServer::freshJournal("load"));
    ScriptedPrompter prompter;
    {
        JournalFile file(prompter);
        QVERIFY(file.openForReading(scratch.path));
        JournalCopy::toServer(file.database(), uri);
    }
    ServerJournal setup(prompter);
    QVERIFY2(setup.openFile(uri), qPrintable(prompter.messages().join('\n')));
    QList<QList<qint64>> own(clients);
    QList<qint64> shared;
    auto add = [&](const QString &name) {
        QString id;
        setup.writeCard({}, 0, [&] { id = CardStore(setup.workQuery()).SaveCard({}, cardNamed(name)); });
        return id.toLongLong();
    };
    for (int c = 0; c < clients; ++c)
        for (int k = 0; k < ownCards; ++k)
            own[c] << add(QStringLiteral("Сотрудник %1, карточка %2").arg(c).arg(k));
    for (int k = 0; k < sharedCards; ++k)
        shared << add(QStringLiteral("Общая %1").arg(k));
    const qint64 probeCard = add(QStringLiteral("Проба"));
    qint64 sharedStart[sharedCards];
    for (int k = 0; k < sharedCards; ++k)
        sharedStart[k] = setup.cardVersion(QString::number(shared.at(k)));

    // Every program listens, as the main windows do.
    std::vector<std::unique_ptr<ChangeListener>> listeners;
    std::vector<std::vector<Clock::time_point>> probeSeen(clients);
    std::atomic<int> probeArrivals{0};
    std::mutex seenMutex;
    const QByteArray conninfo = ServerUri::parse(uri).conninfo;
    for (int c = 0; c < clients; ++c) {
        auto listener = std::make_unique<ChangeListener>(conninfo, ServerUri::parse(uri).journal);
        QString error;
        QVERIFY2(listener->start(&error), qPrintable(error));
        connect(listener.get(), &ChangeListener::cardsChanged, this, [&, c](const QList<qint64> &cards) {
            if (!cards.contains(probeCard))
                return;
            std::lock_guard<std::mutex> guard(seenMutex);
            probeSeen[c].push_back(Clock::now());
            ++probeArrivals;
        });
        listeners.push_back(std::move(listener));
    }

    // The staff at work, and beside them a probe: one save at a time, the next once every
    // program has been told of it (at most five seconds each).
    std::vector<Outcome> outcomes(clients);
    std::vector<std::thread> threads;
    std::atomic<int> running{clients + 1};
    QElapsedTimer wall;
    wall.start();
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            work(uri, c, own.at(c), shared, outcomes[c]);
            --running;
        });
    std::vector<double> latencyMs;
    QStringList probeFaults;
    threads.emplace_back([&] {
        ScriptedPrompter probePrompter;
        ServerJournal journal(probePrompter);
        if (!journal.openFile(uri)) {
            probeFaults << probePrompter.messages();
            --running;
            return;
        }
        const QString cardId = QString::number(probeCard);
        for (int k = 0; k < probes && probeFaults.isEmpty(); ++k) {
            try {
                const qint64 seen = journal.cardVersion(cardId);
                TSettings card = cardNamed(QStringLiteral("Проба %1").arg(k));
                journal.writeCard(cardId, seen, [&] { CardStore(journal.workQuery()).SaveCard(cardId, card); });
            } catch (const JournalError &e) {
                probeFaults << e.text();
                break;
            }
            const Clock::time_point saved = Clock::now();
            const Clock::time_point limit = saved + std::chrono::seconds(5);
            while (probeArrivals.load() < clients * (k + 1) && Clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::lock_guard<std::mutex> guard(seenMutex);
            for (int c = 0; c < clients; ++c) {
                if (int(probeSeen[c].size()) <= k) {
                    probeFaults << QStringLiteral("программа %1 не узнала о пробе %2 за 5 с").arg(c).arg(k);
                    continue;
                }
                latencyMs.push_back(std::max(0.0, milliseconds(probeSeen[c][k] - saved)));
            }
        }
        journal.CloseJournal(false);
        --running;
    });
    QEventLoop loop;
    QTimer check;
    connect(&check, &QTimer::timeout, &loop, [&] {
        if (running.load() == 0)
            loop.quit();
    });
    check.start(5);
    loop.exec();
    for (std::thread &t : threads)
        t.join();
    const double seconds = wall.elapsed() / 1000.0;

    // Nothing lost.
    QVERIFY2(probeFaults.isEmpty(), qPrintable(probeFaults.join('\n')));
    std::vector<double> saves;
    int refused = 0;
    int accepted[sharedCards] = {};
    for (int c = 0; c < clients; ++c) {
        const Outcome &out = outcomes[c];
        QVERIFY2(out.faults.isEmpty(), qPrintable(QStringLiteral("сотрудник %1: %2").arg(c).arg(out.faults.join('\n'))));
        QCOMPARE(int(out.saveMs.size()), rounds);
        saves.insert(saves.end(), out.saveMs.begin(), out.saveMs.end());
        for (int k = 0; k < ownCards; ++k)
            QCOMPARE(nameOf(setup, own[c][k]), out.lastOwnName[k]);
        for (const QString &why : out.refusals)
            QVERIFY2(why.contains(QStringLiteral("изменил другой пользователь")), qPrintable(why));
        refused += out.sharedRefused;
        for (int k = 0; k < sharedCards; ++k)
            accepted[k] += out.sharedAccepted[k];
    }
    // No save of a shared card went over another: each went in on a version of its own,
    // and the card holds the one made on the newest.
    int sharedSaves = 0;
    for (int k = 0; k < sharedCards; ++k) {
        QSet<qint64> seenVersions;
        qint64 newest = -1;
        QString last;
        for (const Outcome &out : outcomes)
            for (const Outcome::SharedWrite &w : out.sharedWrites) {
                if (w.card != k)
                    continue;
                QVERIFY2(!seenVersions.contains(w.seen), "two saves went in on one version: one is lost");
                seenVersions.insert(w.seen);
                if (w.seen > newest) {
                    newest = w.seen;
                    last = w.name;
                }
            }
        QVERIFY(accepted[k] > 0);
        QVERIFY(newest >= sharedStart[k]);
        QCOMPARE(nameOf(setup, shared.at(k)), last);
        sharedSaves += accepted[k];
    }
    QCOMPARE(sharedSaves + refused, clients * ((rounds + sharedEvery - 1) / sharedEvery));

    qInfo("%d clients, %d own saves, %d shared saves, %d refused with the reason; %.1f s",
          clients, int(saves.size()), sharedSaves, refused, seconds);
    qInfo("card save: median %.1f ms, 90th percentile %.1f ms, 99th %.1f ms, longest %.1f ms",
          percentile(saves, 0.5), percentile(saves, 0.9), percentile(saves, 0.99), percentile(saves, 1.0));
    qInfo("told the %d others (%d samples): median %.1f ms, 99th percentile %.1f ms, longest %.1f ms",
          clients, int(latencyMs.size()), percentile(latencyMs, 0.5), percentile(latencyMs, 0.99),
          percentile(latencyMs, 1.0));
    setup.CloseJournal(false);
}

QTEST_GUILESS_MAIN(TestServerLoad)
#include "test_server_load.moc"
