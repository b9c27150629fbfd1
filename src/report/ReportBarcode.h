#pragma once

#include "report/QrCode.h"
#include "report/ReportObject.h"
#include "report/ReportText.h"

#include <memory>

// A QR code whose text is worked out like a memo's ([Name], [Data."Field"], ...). It is
// drawn square, as large as its box allows with the quiet zone inside the box, and
// centred in it; every dark module is a filled square, so it stays sharp at any size.
class ReportBarcode : public ReportObject {
public:
    Kind kind() const override { return Kind::Barcode; }
    QString className() const override { return QStringLiteral("Barcode"); }
    std::unique_ptr<ReportObject> clone() const override
    {
        auto copy = std::make_unique<ReportBarcode>();
        copyBaseTo(*copy);
        copy->text = text;
        copy->level = level;
        return copy;
    }

    QString text;
    QrCode::Level level = QrCode::Level::M;

    // The layout files' only barcode type so far.
    static QString typeName() { return QStringLiteral("qr"); }

    const ReportText &parsedText() const
    {
        if (!m_parsed || m_parsedFrom != text) {
            m_parsed = std::make_unique<ReportText>(text);
            m_parsedFrom = text;
        }
        return *m_parsed;
    }

private:
    mutable QString m_parsedFrom;
    mutable std::unique_ptr<ReportText> m_parsed;
};
