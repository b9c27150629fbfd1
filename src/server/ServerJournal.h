#pragma once

#include "journal/JournalStore.h"
#include "server/ServerLogin.h"

#include <QString>
#include <functional>
#include <memory>

class CardHolds;
class ChangeListener;
class Prompter;
class ServerConnection;
class TGradixZQuery;

// A journal on a server (see ServerSchema), opened by its URI (ServerUri). There is no
// working copy and nothing to save: every change is written and committed at once, a
// card's in one transaction (writeCard) that is refused when another user changed the
// card since it was read. A role that may not change the journal opens it read-only;
// the server then refuses every change, and writeCard says why first.
//
// The windows and gradix-cli drive it through JournalStore, as a journal file.
//
//     ServerJournal journal(prompter);
//     if (journal.openFile("postgresql://office/gradix?journal=ИС-41")) {
//         const qint64 seen = journal.cardVersion(id);
//         TSettings card = CardStore(journal.workQuery()).LoadCard(id);
//         ...
//         journal.writeCard(id, seen, [&] { CardStore(journal.workQuery()).SaveCard(id, card); });
//     }
class ServerJournal : public JournalStore {
    Q_OBJECT
public:
    explicit ServerJournal(Prompter &prompter, QObject *parent = nullptr);
    ~ServerJournal() override;

    // ---- State ----
    bool isOpen() const override { return bool(connection_); }
    // The journal's URI as it may be shown (no password).
    QString name() const override { return shownName_; }
    const QString &fileName() const { return shownName_; }
    const QString &journalName() const { return journal_; }
    // The URI of the database without the journal, for libpq (a listener's connection).
    const QByteArray &conninfo() const { return conninfo_; }
    // "Градикс - [<journal> на <server>]", " (только для чтения)" for a read-only one.
    QString caption() const override;
    bool isModified() const override { return false; }
    bool hasWorkingCopy() const override { return false; }
    bool isReadOnly() const override { return readOnly_; }
    int kind() const override { return kind_; }
    void setKind(int kind) override { kind_ = kind; }
    void changeKind(int kind) override;

    TSettings &properties() override { return properties_; }
    const TSettings &properties() const override { return properties_; }
    void saveProperties() override;
    void reloadProperties() override;

    TGradixZQuery &workQuery() override;
    std::unique_ptr<TGradixZQuery> readingQuery() override;
    ServerConnection &connection();
    // The cards held in editors of this connection.
    CardHolds &holds();

    // ---- Operations ----
    // How the password is asked when libpq finds none (the windows ask; gradix-cli not).
    void setPasswordQuestion(ServerLogin::AskPassword ask) { askPassword_ = std::move(ask); }
    // Opens the journal `uri` names. Raises JournalError with the text to show (server
    // not reached, wrong password, no such journal); false for a kind the program does
    // not open (said through the Prompter).
    bool OpenDatabase(const QString &uri) { return open(uri, false); }
    bool openFile(const QString &uri) override;
    bool openForReading(const QString &uri) override;
    // Nothing to save: every change is on the server already.
    bool save() override { return isOpen(); }
    // A copy of the journal in a journal file the user names (JournalCopy::toFile).
    bool saveAs(const QString &proposed = {}) override;
    bool CloseJournal(bool ask) override;

    // ---- Cards ----
    // The version of the card now; 0 when there is no such card.
    qint64 cardVersion(const QString &cardId) override;
    // Runs `write` as one transaction, committed at once. For a card that exists
    // (`cardId` not empty) the transaction first takes the card and compares its
    // version with `seenVersion` (what cardVersion gave when the card was read): when
    // another user changed or deleted it since, nothing is written and JournalError
    // names the card. Any error rolls everything back.
    void writeCard(const QString &cardId, qint64 seenVersion, const std::function<void()> &write) override;
    // Holds the card in a session-level advisory lock of this connection (CardHolds).
    QString holdCard(qint64 id, const QString &cardName) override;
    void releaseCard(qint64 id) override;
    // Runs `write` as one transaction (imports, deletions, template applications).
    void writeAll(const std::function<void()> &write);
    // The refusal of a write: read-only journals.
    void requireWritable() const;

private:
    bool open(const QString &uri, bool onlyReading);
    void discard();

    Prompter &prompter_;
    ServerLogin::AskPassword askPassword_;
    std::unique_ptr<ServerConnection> connection_;
    std::unique_ptr<TGradixZQuery> workQuery_;
    std::unique_ptr<CardHolds> holds_;
    // Tells the cards others change while the journal is open for work.
    std::unique_ptr<ChangeListener> listener_;
    QString shownName_;
    QString journal_;
    QString server_;
    QByteArray conninfo_;
    TSettings properties_;
    int kind_;
    bool readOnly_ = false;
};
