#pragma once

#include "app/JournalPropertyValues.h"

#include <QDialog>

class Prompter;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

// The journal properties dialog. It shows and collects JournalPropertyValues; the
// command that runs it loads and writes the journal properties.
class TFilePropForm : public QDialog
{
    Q_OBJECT
public:
    explicit TFilePropForm(QWidget *parent = nullptr);

    // Fills every field; the template list gets `templateNames`, choosing the one equal
    // to values.templ without regard to case (none when there is no such template).
    void fill(const JournalPropertyValues &values, const QStringList &templateNames);
    JournalPropertyValues values() const;

    // Refusals and questions on OK go through it (a message box without it).
    void setPrompter(Prompter *prompter) { prompter_ = prompter; }
    // Refuses to close while a text holds characters the journal cannot store.
    void accept() override;

    QComboBox *KindBox;
    QComboBox *ComboBox1;
    QLineEdit *Edit1;
    QLineEdit *DekanEdit;
    QLineEdit *Edit2;
    QLineEdit *Edit3;
    QPlainTextEdit *UzMemo;
    QPlainTextEdit *UzFLMemo;
    QPlainTextEdit *UzPlaceMemo;
    QSpinBox *SpinEdit1;
    QSpinBox *SpinEdit2;
    QComboBox *cbbPractUnits;

private:
    Prompter *prompter_ = nullptr;
};
