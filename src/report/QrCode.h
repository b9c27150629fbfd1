#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A QR code symbol as libqrencode makes it: a square of dark and light modules,
// without the quiet zone around it.
class QrCode {
public:
    enum class Level { L, M, Q, H };   // error correction: about 7, 15, 25 and 30 % of the symbol

    // The light margin every reader needs around the symbol, in modules.
    static constexpr int quietZone = 4;
    // Modules smaller than this are hard for a phone at arm's length (about 150 dots per
    // inch on the paper) to tell apart.
    static constexpr double minimumModuleMm = 0.5;

    // Encodes `data` as 8-bit bytes (text is given as UTF-8) at the smallest version that
    // holds it. A null code, with a Russian reason in `error`, when it does not fit the
    // largest symbol at that level or the encoder fails.
    static QrCode encode(const QByteArray &data, Level level, QString *error = nullptr);

    bool isNull() const { return m_size == 0; }
    // Modules per side, without the quiet zone.
    int size() const { return m_size; }
    bool isDark(int x, int y) const { return m_dark.at(y * m_size + x); }
    // The side of one module when the symbol with its quiet zone fills a square of `sideMm`.
    double moduleMm(double sideMm) const { return isNull() ? 0 : sideMm / (m_size + 2 * quietZone); }

    // The spelling of a level in layout files: "L", "M", "Q", "H".
    static QString levelName(Level level);
    static bool levelFromName(const QString &name, Level *level);

private:
    int m_size = 0;
    QList<bool> m_dark;
};
