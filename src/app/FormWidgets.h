#pragma once

#include <QString>

class QComboBox;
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
} // namespace FormWidgets
