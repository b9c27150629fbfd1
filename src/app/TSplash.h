#pragma once

#include <QDialog>

class QListWidget;

// The start choice dialog: create a new journal or open an existing one.
class TSplash : public QDialog
{
    Q_OBJECT
public:
    enum Choice { NoChoice = -1, CreateJournal = 0, OpenJournal = 1 };

    explicit TSplash(QWidget *parent = nullptr);

    Choice choice() const;
    QListWidget *items() const { return m_items; }

private:
    QListWidget *m_items;
};
