/*
 * Reads and writes a pair of millimetre values per printer in QSettings, both under one key built
 * from the printer's name.
 */
#include "report/ui/PrinterOffsets.h"

#include <QSettings>
#include <QUrl>

// m_settings is set from m_owned, so m_owned must stay declared before it.
PrinterOffsets::PrinterOffsets(QSettings *settings)
    : m_owned(settings ? nullptr : std::make_unique<QSettings>()), m_settings(settings ? settings : m_owned.get())
{
}

// Defined here, where QSettings is a complete type, as unique_ptr needs for deleting it.
PrinterOffsets::~PrinterOffsets() = default;

// Printer names may hold slashes and backslashes ("\\server\printer"), which the
// settings store reads as groups; percent-encoding keeps each name one key.
QString PrinterOffsets::key(const QString &printerName)
{
    // Output without a printer name still gets a key of its own.
    const QString name = printerName.isEmpty() ? QStringLiteral("(file)") : printerName;
    return QStringLiteral("PrinterOffsets/") + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

QPointF PrinterOffsets::offsetMm(const QString &printerName) const
{
    const QString k = key(printerName);
    return QPointF(m_settings->value(k + QStringLiteral("/x"), 0.0).toDouble(),
                   m_settings->value(k + QStringLiteral("/y"), 0.0).toDouble());
}

void PrinterOffsets::setOffsetMm(const QString &printerName, QPointF offsetMm)
{
    const QString k = key(printerName);
    m_settings->setValue(k + QStringLiteral("/x"), offsetMm.x());
    m_settings->setValue(k + QStringLiteral("/y"), offsetMm.y());
    m_settings->sync();
}
