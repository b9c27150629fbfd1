#pragma once

#include "core/TSettings.h"

#include <QHash>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

// The card editor's tab "Для ФИС ФРДО": what the federal register needs of a graduate
// and no other card field holds, and the journal-wide defaults of the values a group
// shares. A graduate's field left empty takes the journal's default, which it shows as
// its placeholder. Controls are named after their card keys (FrdoStore).
class FrdoCardTab : public QWidget {
    Q_OBJECT
public:
    explicit FrdoCardTab(QWidget *parent = nullptr);

    // Sets the fields whose keys `card` holds; the others stay as they are.
    void load(const TSettings &card);
    // Empties every field of the graduate; the defaults stay.
    void clearGraduate();
    // Writes every field, the defaults included.
    void store(TSettings &card) const;

    QWidget *field(const QString &key) const { return fields_.value(key); }
    QString value(const QString &key) const;
    QLabel *snilsNote() const { return snilsNote_; }

private:
    QLineEdit *lineEdit(const char *key);
    QComboBox *comboBox(const char *key, const QStringList &items, bool editable);
    void setValue(const QString &key, const QString &value);
    void showDefaults();
    void checkSnils();

    QHash<QString, QWidget *> fields_;
    QLabel *snilsNote_ = nullptr;
};
