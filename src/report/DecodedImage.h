#pragma once

#include <QByteArray>
#include <QImage>

// The decoded form of an image kept as file bytes in a layout, decoded once and
// again only when the bytes change (a background scan may be large and is drawn
// on every sheet of every document).
class DecodedImage {
public:
    const QImage &of(const QByteArray &data) const
    {
        if (!data.isSharedWith(m_source) && data != m_source) {
            m_source = data;
            m_image = QImage::fromData(data);
        }
        return m_image;
    }

private:
    mutable QByteArray m_source;
    mutable QImage m_image;
};
