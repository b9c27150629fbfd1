/*
 * Writes a report as XML by walking it from the report to its pages and down through their
 * children. Every object follows the same pattern: start element, attributes, then text or
 * children, then end element; the stream writer accepts attributes only straight after the start
 * element, so this order cannot be changed. Settings equal to their default are mostly left out,
 * which works only while the defaults here agree with those the reader assumes.
 */
#include "report/ReportXmlWriter.h"

#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportBarcode.h"
#include "report/ReportLine.h"
#include "report/ReportMemo.h"
#include "report/ReportPage.h"
#include "report/ReportPicture.h"
#include "report/ReportXmlNames.h"

#include <QXmlStreamWriter>

namespace {

// A sum such as 0.1 + 0.2, held as 0.30000000000000004, is written as 0.3.
QString number(double v)
{
    // 12 significant digits drop the float noise of mm * 3.7795 and stay exact for layouts.
    const QString s = QString::number(v, 'g', 12);
    // Negative zero equals zero but prints differently, so the same geometry could otherwise give
    // two different files.
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

class Writer {
public:
    // Formatting adds line breaks and indents only between elements, so the text of memos and
    // barcodes is not changed by it.
    explicit Writer(QByteArray *out) : x(out) { x.setAutoFormatting(true); x.setAutoFormattingIndent(1); }

    void report(const Report &r)
    {
        // The declaration names UTF-8, the one encoding the reader accepts.
        x.writeStartDocument();
        x.writeStartElement(QStringLiteral("report"));
        x.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
        if (!r.name.isEmpty())
            x.writeAttribute(QStringLiteral("name"), r.name);
        // Variables and pages keep the order they have in the report, which the reader restores by
        // appending.
        for (const ReportVariable &v : r.variables) {
            x.writeStartElement(QStringLiteral("variable"));
            x.writeAttribute(QStringLiteral("name"), v.name);
            x.writeAttribute(QStringLiteral("value"), v.value);
            x.writeEndElement();
        }
        for (const auto &p : r.pages())
            page(*p);
        x.writeEndElement();
        x.writeEndDocument();
    }

private:
    void page(const ReportPage &p)
    {
        x.writeStartElement(QStringLiteral("page"));
        x.writeAttribute(QStringLiteral("name"), p.name());
        x.writeAttribute(QStringLiteral("paperWidth"), number(p.paperSizeMm.width()));
        x.writeAttribute(QStringLiteral("paperHeight"), number(p.paperSizeMm.height()));
        x.writeAttribute(QStringLiteral("orientation"),
                         p.orientation == ReportPage::Orientation::Landscape ? QStringLiteral("landscape")
                                                                             : QStringLiteral("portrait"));
        x.writeAttribute(QStringLiteral("marginLeft"), number(p.marginsMm.left()));
        x.writeAttribute(QStringLiteral("marginTop"), number(p.marginsMm.top()));
        x.writeAttribute(QStringLiteral("marginRight"), number(p.marginsMm.right()));
        x.writeAttribute(QStringLiteral("marginBottom"), number(p.marginsMm.bottom()));
        // The two attributes go together. A page with one column is written without either and
        // reads back as 1 column with width 0.
        if (p.columns > 1) {
            x.writeAttribute(QStringLiteral("columns"), QString::number(p.columns));
            x.writeAttribute(QStringLiteral("columnWidth"), number(p.columnWidthMm));
        }
        // The element exists for the sake of the image: without one, the background's flags and
        // size are not written.
        if (!p.backgroundImage.isEmpty()) {
            x.writeStartElement(QStringLiteral("background"));
            flag(QStringLiteral("printable"), p.printBackground, false);
            flag(QStringLiteral("visible"), p.backgroundVisible, true);
            // The size counts as empty when either side is 0 or less, the same condition under
            // which the reader ignores it.
            if (!p.backgroundSizeMm.isEmpty()) {
                x.writeAttribute(QStringLiteral("width"), number(p.backgroundSizeMm.width()));
                x.writeAttribute(QStringLiteral("height"), number(p.backgroundSizeMm.height()));
            }
            x.writeCharacters(QString::fromLatin1(p.backgroundImage.toBase64()));
            x.writeEndElement();
        }
        children(p);
        x.writeEndElement();
    }

    // Objects are written in the order the parent holds them. A band calls this again for its own
    // children.
    void children(const ReportObject &parent)
    {
        for (const auto &c : parent.children()) {
            // The casts are unchecked and rely on kind() telling the true class. There is no
            // default branch, so objects of a newly added kind would be dropped from the file
            // without notice until they get a case here.
            switch (c->kind()) {
            case ReportObject::Kind::Band: band(static_cast<const ReportBand &>(*c)); break;
            case ReportObject::Kind::Memo: memo(static_cast<const ReportMemo &>(*c)); break;
            case ReportObject::Kind::Line: line(static_cast<const ReportLine &>(*c)); break;
            case ReportObject::Kind::Picture: picture(static_cast<const ReportPicture &>(*c)); break;
            case ReportObject::Kind::Barcode: barcode(static_cast<const ReportBarcode &>(*c)); break;
            case ReportObject::Kind::Page: break;
            }
        }
    }

    // Bands pass false for withHorizontal: only their top and height are stored, and the reader
    // takes 0 for left and width.
    void common(const ReportObject &o, bool withHorizontal = true)
    {
        x.writeAttribute(QStringLiteral("name"), o.name());
        if (withHorizontal)
            x.writeAttribute(QStringLiteral("left"), number(o.left()));
        x.writeAttribute(QStringLiteral("top"), number(o.top()));
        if (withHorizontal)
            x.writeAttribute(QStringLiteral("width"), number(o.width()));
        x.writeAttribute(QStringLiteral("height"), number(o.height()));
        flag(QStringLiteral("visible"), o.isVisible(), true);
    }

    // With a default of true, a visible object writes nothing and a hidden one writes visible="0".
    // The default given here must be the one the reader passes for the same attribute.
    void flag(const QString &attr, bool value, bool defaultValue)
    {
        if (value != defaultValue)
            x.writeAttribute(attr, value ? QStringLiteral("1") : QStringLiteral("0"));
    }

    void band(const ReportBand &b)
    {
        x.writeStartElement(QStringLiteral("band"));
        x.writeAttribute(QStringLiteral("type"), ReportBand::typeName(b.type()));
        common(b, false);
        if (!b.dataSetName.isEmpty())
            x.writeAttribute(QStringLiteral("dataSet"), b.dataSetName);
        flag(QStringLiteral("stretch"), b.stretch, false);
        flag(QStringLiteral("repeat"), b.repeatOnNewColumn, true);
        children(b);
        x.writeEndElement();
    }

    void memo(const ReportMemo &m)
    {
        x.writeStartElement(QStringLiteral("memo"));
        common(m);
        x.writeAttribute(QStringLiteral("font"), m.font.family);
        x.writeAttribute(QStringLiteral("size"), number(m.font.pointSize));
        flag(QStringLiteral("bold"), m.font.bold, false);
        flag(QStringLiteral("italic"), m.font.italic, false);
        flag(QStringLiteral("underline"), m.font.underline, false);
        if (m.hAlign != ReportMemo::HAlign::Left)
            x.writeAttribute(QStringLiteral("hAlign"), ReportXmlNames::hAlign(m.hAlign));
        if (m.vAlign != ReportMemo::VAlign::Top)
            x.writeAttribute(QStringLiteral("vAlign"), ReportXmlNames::vAlign(m.vAlign));
        // Written in both states, unlike the other flags, so the file does not depend on the
        // reader's default for it.
        x.writeAttribute(QStringLiteral("wordWrap"), m.wordWrap ? QStringLiteral("1") : QStringLiteral("0"));
        flag(QStringLiteral("autoWidth"), m.autoWidth, false);
        flag(QStringLiteral("hideZeros"), m.hideZeros, false);
        // The width matters only with a frame; a memo without one drops it and reads back with
        // width 1.
        if (m.frame != ReportMemo::NoFrame) {
            x.writeAttribute(QStringLiteral("frame"), ReportXmlNames::frame(m.frame));
            x.writeAttribute(QStringLiteral("frameWidth"), number(m.frameWidth));
        }
        if (m.gapX != 0)
            x.writeAttribute(QStringLiteral("gapX"), number(m.gapX));
        if (m.gapY != 0)
            x.writeAttribute(QStringLiteral("gapY"), number(m.gapY));
        // Must stay after the last attribute, because text closes the start tag. Special
        // characters are escaped by the stream writer.
        x.writeCharacters(m.text);
        x.writeEndElement();
    }

    void line(const ReportLine &l)
    {
        x.writeStartElement(QStringLiteral("line"));
        common(l);
        x.writeAttribute(QStringLiteral("lineWidth"), number(l.lineWidth));
        x.writeEndElement();
    }

    void picture(const ReportPicture &p)
    {
        x.writeStartElement(QStringLiteral("picture"));
        common(p);
        flag(QStringLiteral("keepAspectRatio"), p.keepAspectRatio, true);
        // Base64 is plain ASCII, so the conversion from Latin-1 loses nothing.
        x.writeCharacters(QString::fromLatin1(p.imageData.toBase64()));
        x.writeEndElement();
    }

    void barcode(const ReportBarcode &b)
    {
        x.writeStartElement(QStringLiteral("barcode"));
        x.writeAttribute(QStringLiteral("type"), ReportBarcode::typeName());
        common(b);
        // Leaving out M relies on a new barcode starting at that level, since the reader does not
        // set a level that is missing.
        if (b.level != QrCode::Level::M)
            x.writeAttribute(QStringLiteral("level"), QrCode::levelName(b.level));
        x.writeCharacters(b.text);
        x.writeEndElement();
    }

    QXmlStreamWriter x;
};

} // namespace

QByteArray ReportXmlWriter::write(const Report &report)
{
    QByteArray out;
    // The temporary writer fills the array through the pointer and is gone before the array is
    // returned.
    Writer(&out).report(report);
    return out;
}
