#pragma once

#include "app/JournalPropertyValues.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class Prompter;
class QSpinBox;
class QStackedWidget;
class TReferenceListForm;

// The new-journal wizard: three pages without tabs, "Назад", "Вперед", "Готово".
// "Готово" accepts; closing the window cancels. The page 2 fields keep their values
// from one run to the next.
class TWizardForm : public QDialog
{
    Q_OBJECT
public:
    explicit TWizardForm(QWidget *parent = nullptr);

    // Prepares a run: page 1, the template list refilled, no item chosen.
    void start(const QStringList &templateNames);
    JournalPropertyValues values() const;

    // The "..." button picks the institution name from this reference list.
    void setReferenceList(TReferenceListForm *form, std::function<int(QDialog &)> exec);

    // Questions about texts the journal's code page cannot hold go here.
    void setPrompter(Prompter *prompter) { prompter_ = prompter; }

    int currentPage() const;
    void goNext();
    void goBack();

    QStackedWidget *pages;
    QComboBox *KindBox;
    QListWidget *JvImageListBox1;
    QLineEdit *DirFIOEdit;
    QLineEdit *DekanEdit;
    QPlainTextEdit *UZMemo;
    QPushButton *UzPickButton;
    QLineEdit *Edit1;
    QLineEdit *Edit3;
    QSpinBox *YearEdit;
    QSpinBox *FnEdit;
    QComboBox *cbbPractUnits;
    QPushButton *BackButton;
    QPushButton *NextButton;
    QPushButton *FinishButton;

    // "Готово": refused, back on the data page, while a text holds characters the
    // journal's code page lacks.
    void accept() override;

private:
    QWidget *makePage(const QString &heading, const QString &hint, QWidget *body);
    void updateButtons();
    void pickInstitution();

    TReferenceListForm *m_referenceList = nullptr;
    Prompter *prompter_ = nullptr;
    std::function<int(QDialog &)> m_exec;
};
