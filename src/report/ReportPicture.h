#pragma once

#include "report/DecodedImage.h"
#include "report/ReportObject.h"

#include <QByteArray>

// A picture kept inside the layout as the bytes of an image file (PNG, JPEG, ...).
class ReportPicture : public ReportObject {
public:
    Kind kind() const override { return Kind::Picture; }
    QString className() const override { return QStringLiteral("Picture"); }
    std::unique_ptr<ReportObject> clone() const override
    {
        auto copy = std::make_unique<ReportPicture>();
        copyBaseTo(*copy);
        copy->imageData = imageData;
        copy->keepAspectRatio = keepAspectRatio;
        return copy;
    }

    QByteArray imageData;
    bool keepAspectRatio = true;

    const QImage &image() const { return m_decoded.of(imageData); }

private:
    DecodedImage m_decoded;
};
