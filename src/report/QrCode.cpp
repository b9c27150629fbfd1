/*
 * Turns bytes into a square grid of dark and light modules with libqrencode, and converts
 * correction levels to and from their one-letter names. Failure is told by a null code, with a
 * message if the caller asked for one.
 */
#include "report/QrCode.h"

#include <qrencode.h>

#include <cerrno>
#include <memory>

namespace {

QRecLevel toQrencode(QrCode::Level level)
{
    switch (level) {
    case QrCode::Level::L: return QR_ECLEVEL_L;
    case QrCode::Level::M: return QR_ECLEVEL_M;
    case QrCode::Level::Q: return QR_ECLEVEL_Q;
    case QrCode::Level::H: return QR_ECLEVEL_H;
    }
    // Reached only by a value outside the enum, as the switch covers all four levels.
    return QR_ECLEVEL_M;
}

// The symbol is allocated by the C library and has to be released by its own function, not by
// delete.
struct QrcodeFree {
    void operator()(QRcode *code) const { QRcode_free(code); }
};

} // namespace

QrCode QrCode::encode(const QByteArray &data, Level level, QString *error)
{
    QrCode result;
    if (data.isEmpty()) {
        if (error)
            *error = QStringLiteral("нет текста для QR-кода");
        return result;
    }
    // Cleared first so that the value read after a failure comes from this call. ERANGE then means
    // the data is too long; other values are shown as a number.
    errno = 0;
    // Byte mode keeps UTF-8 text whole; version 0 lets the encoder take the smallest that fits.
    std::unique_ptr<QRcode, QrcodeFree> code(QRcode_encodeData(int(data.size()),
                                                               reinterpret_cast<const unsigned char *>(data.constData()),
                                                               0, toQrencode(level)));
    if (!code) {
        if (error)
            *error = errno == ERANGE
                         ? QStringLiteral("текст QR-кода слишком длинный для уровня коррекции %1 (%2 байт)")
                               .arg(levelName(level))
                               .arg(data.size())
                         : QStringLiteral("QR-код не построен (ошибка %1)").arg(errno);
        return result;
    }
    result.m_size = code->width;
    // Modules are stored row after row, the order isDark() relies on: in a symbol 21 wide, x = 2,
    // y = 1 is element 23 of 441. The product is widened before multiplying.
    result.m_dark.resize(qsizetype(code->width) * code->width);
    for (qsizetype i = 0; i < result.m_dark.size(); ++i)
        result.m_dark[i] = (code->data[i] & 1) != 0;     // bit 0: dark module
    return result;
}

QString QrCode::levelName(Level level)
{
    switch (level) {
    case Level::L: return QStringLiteral("L");
    case Level::M: return QStringLiteral("M");
    case Level::Q: return QStringLiteral("Q");
    case Level::H: return QStringLiteral("H");
    }
    return {};
}

// The match is exact and case-sensitive. `level` is written only on success, so a caller's default
// survives an unknown name.
bool QrCode::levelFromName(const QString &name, Level *level)
{
    for (Level l : {Level::L, Level::M, Level::Q, Level::H}) {
        if (levelName(l) == name) {
            *level = l;
            return true;
        }
    }
    return false;
}
