#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// One journal of a server's database as «Открыть с сервера…» lists it.
struct ServerJournalEntry {
    QString name;        // the journal (the group)
    QString kind;        // "3 (дипломы СПО)"
    QString year;        // of graduation
    QStringList openedBy; // who has it open: «пользователь «…» на компьютере «…»»
    QString uri;         // the journal's address
};

// «Файл → Открыть с сервера…»: the address of the journals' database on a server
// (postgresql://[user@]host[:port]/database), the journals there with who has each open,
// and the one chosen. The list comes from `lister`, which asks the server.
class ServerJournalsDialog : public QDialog {
    Q_OBJECT
public:
    using Lister = std::function<QList<ServerJournalEntry>(const QString &address, QString *error)>;

    ServerJournalsDialog(const QString &address, Lister lister, QWidget *parent = nullptr);

    QString address() const;
    // The chosen journal's address; empty when none is chosen.
    QString chosenJournal() const;

public Q_SLOTS:
    // Asks the server for the journals of the address typed.
    void showJournals();

private:
    void updateButtons();

    Lister lister_;
    QList<ServerJournalEntry> entries_;
    QLineEdit *address_;
    QPushButton *list_;
    QTableWidget *table_;
    QLabel *status_;
    QPushButton *open_;
};
