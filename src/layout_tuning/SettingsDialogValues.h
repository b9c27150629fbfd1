#pragma once

#include <QList>
#include <QLocale>
#include <QString>

class TSettings;

// The settings keys the parameters dialog shows and carries: the template auto-load
// and reverse-side switches of "Основные настройки", and the Z-fill switches and
// numbers of the hidden group "Таблица", and the text of the QR code. A switch is on exactly when its key is "1".
class SettingsDialogValues {
public:
    struct Key {
        QString control;   // the dialog's control
        QString caption;   // its caption or label
        QString key;
    };
    static const QList<Key> &generalSwitches();   // CheckBox1 to CheckBox9
    static const QList<Key> &zFillSwitches();     // CheckBox10 to CheckBox12
    static const QList<Key> &zFillNumbers();      // SpinEdit1 to SpinEdit12

    QList<bool> general = QList<bool>(9, false);
    QList<bool> zSwitches = QList<bool>(3, false);
    QList<double> zNumbers = QList<double>(12, 0.0);
    QString qrText;     // what the QR code of a document says (see QrCodeText)

    // Takes every switch from `settings`, and the numbers in table order until one is
    // not a number in locale form: that one and the later ones keep their values.
    void read(const TSettings &settings, const QLocale &locale = QLocale());
    // Every key as "1"/"0" and the numbers in their shortest locale form.
    void write(TSettings &settings, const QLocale &locale = QLocale()) const;
    // Only the Z-fill keys (written whenever the grid is applied to a layout).
    void writeZFill(TSettings &settings, const QLocale &locale = QLocale()) const;

    static bool readNumber(const QString &text, const QLocale &locale, double *value);
    static QString formatNumber(double value, const QLocale &locale);
};
