#pragma once

// Reads QR codes back from drawn pages with zbar, as a phone would read the printed blank.
#include "report/PreparedDocument.h"
#include "report/ReportPainter.h"

#include <QImage>
#include <QPainter>
#include <QStringList>

#include <zbar.h>

namespace QrDecode {

// The page drawn in shades of grey at `dotsPerMm`, as printed (no preview-only items).
inline QImage render(const PreparedPage &page, double dotsPerMm)
{
    QImage image(qRound(page.sizeMm.width() * dotsPerMm), qRound(page.sizeMm.height() * dotsPerMm),
                 QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    ReportPainter::paint(painter, page, dotsPerMm, false);
    painter.end();
    return image;
}

// Every QR code zbar finds in the picture, its bytes read as UTF-8.
inline QStringList decode(const QImage &picture)
{
    using namespace zbar;       // its C interface lives there when included from C++
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    // zbar wants the lines packed, without Qt's padding.
    QByteArray pixels;
    for (int y = 0; y < grey.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(grey.constScanLine(y)), grey.width());
    zbar_image_scanner_t *scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
    zbar_image_t *image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, unsigned(grey.width()), unsigned(grey.height()));
    zbar_image_set_data(image, pixels.constData(), unsigned(pixels.size()), nullptr);
    QStringList texts;
    if (zbar_scan_image(scanner, image) > 0) {
        for (const zbar_symbol_t *s = zbar_image_first_symbol(image); s; s = zbar_symbol_next(s))
            texts << QString::fromUtf8(zbar_symbol_get_data(s), int(zbar_symbol_get_data_length(s)));
    }
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return texts;
}

} // namespace QrDecode
