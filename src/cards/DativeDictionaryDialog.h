#pragma once

#include "cards/DativeDictionary.h"

#include <QDialog>

class Prompter;
class QTableWidget;
class QPushButton;

// "Словарь склонений": the office's own datives in a table, to correct or delete. OK checks
// every row and writes the file; a row that is no entry is named and nothing is written.
class DativeDictionaryDialog : public QDialog {
    Q_OBJECT
public:
    DativeDictionaryDialog(DativeDictionary &dictionary, Prompter &prompter, QWidget *parent = nullptr);

    QTableWidget *table() const { return m_table; }
    QPushButton *deleteButton() const { return m_delete; }

    void accept() override;

private:
    void deleteSelectedRows();

    DativeDictionary &m_dictionary;
    Prompter &m_prompter;
    QTableWidget *m_table = nullptr;
    QPushButton *m_delete = nullptr;
};
