#pragma once

#include "print_check/PrintFinding.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The findings of the check before printing, grouped by graduate with errors first.
// Before printing onto blanks it asks "Исправить" (rejects) or "Печатать всё равно"
// (accepts); run from its own command it offers a choice of document and "Закрыть".
// A double click on a finding asks for that graduate's card, open at the field.
class TPrintCheckForm : public QDialog
{
    Q_OBJECT

public:
    // BeforeExport: the register's checks before its file is written ("Записать всё равно").
    enum class Mode { BeforePrinting, OnDemand, BeforeExport };

    explicit TPrintCheckForm(QWidget *parent = nullptr);

    // The documents offered in the choice: number and name.
    void setDocuments(const QList<std::pair<int, QString>> &documents);
    void setMode(Mode mode);
    void setDocument(int number);
    int document() const;
    void setFindings(const PrintFindings &findings, int checkedCount);

    QTreeWidget *findingsTree() const { return m_tree; }
    QPushButton *fixButton() const { return m_fix; }
    QPushButton *printAnywayButton() const { return m_printAnyway; }
    QComboBox *documentBox() const { return m_documents; }

    // Opens the finding at `item` as a double click does.
    void openFinding(QTreeWidgetItem *item);

signals:
    void documentChosen(int number);
    // The card of main-list row `row`, at the field `fieldKey` (row `listRow` of a list).
    void cardRequested(int row, const QString &fieldKey, int listRow);

private:
    QLabel *m_summary = nullptr;
    QLabel *m_documentLabel = nullptr;
    QComboBox *m_documents = nullptr;
    QTreeWidget *m_tree = nullptr;
    QPushButton *m_fix = nullptr;
    QPushButton *m_printAnyway = nullptr;
    QPushButton *m_close = nullptr;
    Mode m_mode = Mode::BeforePrinting;
};
