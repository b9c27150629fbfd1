#pragma once

#include <QPointF>
#include <QString>

#include <memory>

class QSettings;

// Per-printer shift of everything printed, in millimetres (x to the right, y down),
// kept in the per-user settings store, so one layout serves several printers whose
// paper feed differs. A printer never calibrated has no shift.
class PrinterOffsets {
public:
    // Uses the application's per-user settings unless `settings` is given (not owned).
    explicit PrinterOffsets(QSettings *settings = nullptr);
    ~PrinterOffsets();
    PrinterOffsets(const PrinterOffsets &) = delete;
    PrinterOffsets &operator=(const PrinterOffsets &) = delete;

    // The per-user store itself, for the preview's other remembered choices (its zoom).
    QSettings &store() const { return *m_settings; }

    QPointF offsetMm(const QString &printerName) const;
    void setOffsetMm(const QString &printerName, QPointF offsetMm);

private:
    static QString key(const QString &printerName);

    std::unique_ptr<QSettings> m_owned;    // the per-user store, when none was given
    QSettings *m_settings;
};
