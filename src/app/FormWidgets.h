#pragma once

#include <QDialogButtonBox>
#include <QString>

class QComboBox;
class QDialog;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QWidget;

// Small builders for the controls of the journal windows.
namespace FormWidgets {
QLineEdit *lineEdit(QWidget *parent, const QString &name);
QPlainTextEdit *memo(QWidget *parent, const QString &name, int lines);
QSpinBox *numberBox(QWidget *parent, const QString &name, int designedValue);
QComboBox *practUnitsList(QWidget *parent);
QComboBox *dropDownList(QWidget *parent, const QString &name);
// "KindBox": the two journal kinds the program opens, named as the program names them;
// kind 2 chosen.
QComboBox *journalKindList(QWidget *parent);
// The kind chosen in such a list; choosing a kind it does not hold chooses kind 2.
int chosenKind(const QComboBox *box);
void chooseKind(QComboBox *box, int kind);
// "ОК" (default, accepts) and "Отмена" (rejects) of a modal dialog.
QDialogButtonBox *okCancelButtons(QDialog *dialog);
} // namespace FormWidgets
