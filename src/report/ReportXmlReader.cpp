/*
 * Builds a report from layout XML in one forward pass. The root method checks the encoding and the
 * root element, then hands each page to a method that creates bands and objects and fills them
 * from attributes. All of them share one stream reader and one error message: a failed check only
 * records the message, and the loops stop because they test ok() before going on. Attributes
 * belong to the start element the stream stands on, so they are taken before its text or children
 * are read, and each method leaves the stream at the end of its element.
 */
#include "report/ReportXmlReader.h"

#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportBarcode.h"
#include "report/ReportLine.h"
#include "report/ReportMemo.h"
#include "report/ReportPage.h"
#include "report/ReportPicture.h"
#include "report/ReportXmlNames.h"

#include "report/ReportUnits.h"

#include <QXmlStreamReader>

#include <cmath>

namespace {

// The largest sheet any printer of the office takes is well under 2 m; positions may
// stand off the page by as much, sizes and gaps may be as large.
constexpr double maxPaperMm = 2000;
// Holds for the sheet only; background sizes and column widths may be 0, which stands for not
// given.
constexpr double minPaperMm = 10;
constexpr double maxLineWidth = 100;

// Reading stops at the first fault; the message names the element and the line.
class Reader {
public:
    explicit Reader(const QByteArray &xml) : m_bytes(xml), x(xml) {}

    bool report(Report &r)
    {
        // Layouts are UTF-8, as the designer writes them. Text read in another encoding
        // may hold what UTF-8 cannot (UTF-7 makes half characters of "+…"), and the
        // layout written back from it would not open again.
        if (m_bytes.startsWith("\xfe\xff") || m_bytes.startsWith("\xff\xfe") || m_bytes.startsWith(QByteArray("\0\0", 2)))
            return fail(QStringLiteral("макет записан не в кодировке UTF-8"));
        // The first token comes even without an XML declaration; the encoding is then empty and
        // passes as UTF-8.
        if (x.readNext() == QXmlStreamReader::StartDocument) {
            const QString encoding = x.documentEncoding().toString();
            if (!encoding.isEmpty() && encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
                return fail(QStringLiteral("макет записан в кодировке «%1», а не в UTF-8").arg(encoding));
        }
        // Moves on to the root past comments and the like. Malformed input also ends here, and
        // then the generic message is the one recorded.
        if (x.tokenType() != QXmlStreamReader::StartElement && !x.readNextStartElement())
            return fail(QStringLiteral("нет корневого элемента"));
        if (x.name() != QLatin1String("report"))
            return fail(QStringLiteral("это не макет отчёта (корневой элемент <%1>)").arg(x.name().toString()));
        r.name = x.attributes().value(QLatin1String("name")).toString();
        // ok() comes first so that nothing more is read after a fault; readNextStartElement()
        // turns false at the end of the root.
        while (ok() && x.readNextStartElement()) {
            if (x.name() == QLatin1String("variable")) {
                r.variables.append({attr(QStringLiteral("name")), attr(QStringLiteral("value"))});
                x.skipCurrentElement();
            } else if (x.name() == QLatin1String("page")) {
                page(*r.addPage(std::make_unique<ReportPage>()));
            } else {
                x.skipCurrentElement();
            }
        }
        return ok();
    }

    // A message recorded by fail() wins over the parser's own, which serves when the XML itself is
    // broken. The line is where the stream stands at the time of the call.
    QString error() const
    {
        const QString what = m_error.isEmpty() ? x.errorString() : m_error;
        return QStringLiteral("%1 (строка %2)").arg(what).arg(x.lineNumber());
    }

private:
    bool ok() const { return m_error.isEmpty() && !x.hasError(); }

    // Keeps the first message, since later ones may only follow from it. Returns false so that a
    // caller can leave with the same statement, but does not by itself stop the caller.
    bool fail(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = message;
        return false;
    }

    QString attr(const QString &name) const { return x.attributes().value(name).toString(); }

    // A number within [min, max]; anything else (not a number, NaN, infinities, out of
    // range) fails naming the object and the attribute, since an absurd size would make
    // preparation, drawing and the designer's grid work for hours or overflow.
    double number(const QString &name, double defaultValue, double min, double max)
    {
        // The default is returned without a range check, so it is up to the caller to pass a
        // sensible one.
        if (!x.attributes().hasAttribute(name))
            return defaultValue;
        bool converted = false;
        const double v = attr(name).toDouble(&converted);
        // Qt converts "nan" and "inf" successfully, so the conversion flag alone is not enough.
        if (!converted || !std::isfinite(v)) {
            fail(QStringLiteral("%1: неверное число в атрибуте %2 («%3»)").arg(objectName(), name, attr(name)));
            return defaultValue;
        }
        // Both limits are allowed values: for columns 16 passes and 17 fails.
        if (v < min || v > max) {
            fail(QStringLiteral("%1: значение %2 атрибута %3 вне допустимых пределов (от %4 до %5)")
                     .arg(objectName(), attr(name), name, QString::number(min), QString::number(max)));
            return defaultValue;
        }
        return v;
    }

    // Millimetres given in layout units.
    static double units(double mm) { return ReportUnits::fromMm(mm); }

    // Gives <memo> «Total» for a named element and <memo> for one without a name. It describes the
    // current element, so it must be called before the stream moves on.
    QString objectName() const
    {
        const QString name = attr(QStringLiteral("name"));
        const QString element = x.name().toString();
        return name.isEmpty() ? QStringLiteral("<%1>").arg(element) : QStringLiteral("<%1> «%2»").arg(element, name);
    }

    // After a bad value the result is false whatever the default was; the recorded fault ends the
    // reading anyway.
    bool flag(const QString &name, bool defaultValue)
    {
        if (!x.attributes().hasAttribute(name))
            return defaultValue;
        const QString v = attr(name);
        if (v != QLatin1String("0") && v != QLatin1String("1"))
            fail(QStringLiteral("атрибут %1 элемента <%2> должен быть 0 или 1").arg(name, x.name().toString()));
        return v == QLatin1String("1");
    }

    void page(ReportPage &p)
    {
        p.setName(attr(QStringLiteral("name")));
        p.paperSizeMm = QSizeF(number(QStringLiteral("paperWidth"), 210, minPaperMm, maxPaperMm),
                               number(QStringLiteral("paperHeight"), 297, minPaperMm, maxPaperMm));
        const QString orientation = attr(QStringLiteral("orientation"));
        if (orientation == QLatin1String("landscape"))
            p.orientation = ReportPage::Orientation::Landscape;
        else if (!orientation.isEmpty() && orientation != QLatin1String("portrait"))
            fail(QStringLiteral("неизвестная ориентация страницы \"%1\"").arg(orientation));
        p.marginsMm = QMarginsF(number(QStringLiteral("marginLeft"), 10, 0, maxPaperMm),
                                number(QStringLiteral("marginTop"), 10, 0, maxPaperMm),
                                number(QStringLiteral("marginRight"), 10, 0, maxPaperMm),
                                number(QStringLiteral("marginBottom"), 10, 0, maxPaperMm));
        // Checked only while everything before it was valid, since a failed number has been
        // replaced by its default. On a sheet 210 wide, margins of 105 and 105 fail, while 105 and
        // 104 leave 1 mm and pass. Width and height are compared as stored, whatever the
        // orientation.
        if (ok() && (p.marginsMm.left() + p.marginsMm.right() >= p.paperSizeMm.width() ||
                     p.marginsMm.top() + p.marginsMm.bottom() >= p.paperSizeMm.height()))
            fail(QStringLiteral("%1: поля не оставляют места на листе").arg(objectName()));
        // The fraction is dropped, so "2.9" gives 2 columns.
        p.columns = int(number(QStringLiteral("columns"), 1, 1, 16));
        p.columnWidthMm = number(QStringLiteral("columnWidth"), 0, 0, maxPaperMm);
        // Relies on every branch ending at the close of its child; a branch that stopped earlier
        // would make this loop take grandchildren for children of the page.
        while (ok() && x.readNextStartElement()) {
            if (x.name() == QLatin1String("background")) {
                p.printBackground = flag(QStringLiteral("printable"), false);
                p.backgroundVisible = flag(QStringLiteral("visible"), true);
                const double w = number(QStringLiteral("width"), 0, 0, maxPaperMm);
                const double h = number(QStringLiteral("height"), 0, 0, maxPaperMm);
                // A size needs both sides: width 50 without a height gives an empty size, the same
                // as no size at all.
                p.backgroundSizeMm = (w > 0 && h > 0) ? QSizeF(w, h) : QSizeF();
                // Comes last because reading the text moves the stream to the end of the element,
                // where the attributes above are no longer at hand.
                p.backgroundImage = base64(x.readElementText());
            } else if (x.name() == QLatin1String("band")) {
                band(p);
            } else {
                object(p);
            }
        }
    }

    // Reads what all objects have in common. Geometry is in layout units, so the limits are
    // converted: 2000 mm * 3.7795 = 7559, which lets left run from -7559 to 7559 and width from 0
    // to 7559. Bands are written without left and width and so get 0 for both.
    void common(ReportObject &o)
    {
        o.setName(attr(QStringLiteral("name")));
        o.setRect(QRectF(number(QStringLiteral("left"), 0, units(-maxPaperMm), units(maxPaperMm)),
                         number(QStringLiteral("top"), 0, units(-maxPaperMm), units(maxPaperMm)),
                         number(QStringLiteral("width"), 0, 0, units(maxPaperMm)),
                         number(QStringLiteral("height"), 0, 0, units(maxPaperMm))));
        o.setVisible(flag(QStringLiteral("visible"), true));
    }

    void band(ReportPage &p)
    {
        ReportBand::Type type;
        // The type is needed to construct the band, so an unknown one leaves before anything is
        // added. The children stay unread, which is harmless because the page loop stops on the
        // fault.
        if (!ReportBand::typeFromName(attr(QStringLiteral("type")), &type)) {
            fail(QStringLiteral("неизвестный тип бэнда \"%1\"").arg(attr(QStringLiteral("type"))));
            return;
        }
        auto *b = p.add(std::make_unique<ReportBand>(type));
        common(*b);
        b->dataSetName = attr(QStringLiteral("dataSet"));
        b->stretch = flag(QStringLiteral("stretch"), false);
        // The default must match the one the writer leaves out; otherwise a saved band would come
        // back with the other setting.
        b->repeatOnNewColumn = flag(QStringLiteral("repeat"), true);
        while (ok() && x.readNextStartElement()) {
            // Refused outright, since object() would skip an inner band silently and its contents
            // would be lost.
            if (x.name() == QLatin1String("band"))
                fail(QStringLiteral("бэнд внутри бэнда"));
            else
                object(*b);
        }
    }

    // A memo, a line, a picture or a barcode; anything else is skipped so newer files still open.
    void object(ReportObject &parent)
    {
        if (x.name() == QLatin1String("memo")) {
            auto *m = parent.add(std::make_unique<ReportMemo>());
            common(*m);
            m->font.family = attr(QStringLiteral("font"));
            m->font.pointSize = number(QStringLiteral("size"), 10, 1, 500);
            m->font.bold = flag(QStringLiteral("bold"), false);
            m->font.italic = flag(QStringLiteral("italic"), false);
            m->font.underline = flag(QStringLiteral("underline"), false);
            const QString h = attr(QStringLiteral("hAlign")), v = attr(QStringLiteral("vAlign"));
            // An absent attribute keeps the alignment a new memo starts with; only a word that is
            // present and unknown is a fault.
            if (!h.isEmpty() && !ReportXmlNames::hAlignFromName(h, &m->hAlign))
                fail(QStringLiteral("неизвестное выравнивание \"%1\"").arg(h));
            if (!v.isEmpty() && !ReportXmlNames::vAlignFromName(v, &m->vAlign))
                fail(QStringLiteral("неизвестное выравнивание \"%1\"").arg(v));
            m->wordWrap = flag(QStringLiteral("wordWrap"), true);
            m->autoWidth = flag(QStringLiteral("autoWidth"), false);
            m->hideZeros = flag(QStringLiteral("hideZeros"), false);
            const QString frame = attr(QStringLiteral("frame"));
            if (!frame.isEmpty() && !ReportXmlNames::frameFromName(frame, &m->frame))
                fail(QStringLiteral("неизвестная рамка \"%1\"").arg(frame));
            m->frameWidth = number(QStringLiteral("frameWidth"), 1, 0, maxLineWidth);
            m->gapX = number(QStringLiteral("gapX"), 0, 0, units(maxPaperMm));
            m->gapY = number(QStringLiteral("gapY"), 0, 0, units(maxPaperMm));
            // Skipped after a fault so that the stream stays on the memo's start and the error
            // names that line. A nested element inside the text is an error of the parser.
            if (ok())
                m->text = x.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        } else if (x.name() == QLatin1String("line")) {
            auto *l = parent.add(std::make_unique<ReportLine>());
            common(*l);
            l->lineWidth = number(QStringLiteral("lineWidth"), 1, 0, maxLineWidth);
            // A line has no text or children to read, but the stream still has to reach its end.
            x.skipCurrentElement();
        } else if (x.name() == QLatin1String("picture")) {
            auto *p = parent.add(std::make_unique<ReportPicture>());
            common(*p);
            p->keepAspectRatio = flag(QStringLiteral("keepAspectRatio"), true);
            p->imageData = base64(x.readElementText());
        } else if (x.name() == QLatin1String("barcode")) {
            auto *b = parent.add(std::make_unique<ReportBarcode>());
            common(*b);
            const QString type = attr(QStringLiteral("type"));
            // No exception is made for an empty value here, unlike level below: the type has to be
            // given.
            if (type != ReportBarcode::typeName())
                fail(QStringLiteral("%1: неизвестный тип штрихкода \"%2\"").arg(objectName(), type));
            // The writer leaves the level out when it is M, so a missing attribute keeps the level
            // of a new barcode.
            const QString level = attr(QStringLiteral("level"));
            if (!level.isEmpty() && !QrCode::levelFromName(level, &b->level))
                fail(QStringLiteral("%1: неизвестный уровень коррекции \"%2\" (L, M, Q или H)").arg(objectName(), level));
            if (ok())
                b->text = x.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        } else {
            x.skipCurrentElement();
        }
    }

    // Decodes strictly: one character outside the alphabet fails the whole layout instead of
    // giving a damaged picture. Only white space around the text is forgiven, and empty text gives
    // empty data without a fault.
    QByteArray base64(const QString &text)
    {
        auto decoded = QByteArray::fromBase64Encoding(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            fail(QStringLiteral("испорчены данные рисунка"));
        return *decoded;
    }

    // Kept beside the stream because the check of the first bytes needs them undecoded.
    QByteArray m_bytes;
    QXmlStreamReader x;
    QString m_error;
};

} // namespace

ReportLoadResult ReportXmlReader::read(const QByteArray &xml, Report &report)
{
    // A reader serves one document: its position and its first error are never reset.
    Reader reader(xml);
    if (reader.report(report))
        return {ReportLoadResult::Status::Loaded, {}};
    return {ReportLoadResult::Status::Failed, reader.error()};
}
