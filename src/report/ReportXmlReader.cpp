#include "report/ReportXmlReader.h"

#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportLine.h"
#include "report/ReportMemo.h"
#include "report/ReportPage.h"
#include "report/ReportPicture.h"
#include "report/ReportXmlNames.h"

#include <algorithm>
#include <QXmlStreamReader>

namespace {

// Reading stops at the first fault; the message names the element and the line.
class Reader {
public:
    explicit Reader(const QByteArray &xml) : x(xml) {}

    bool report(Report &r)
    {
        if (!x.readNextStartElement())
            return fail(QStringLiteral("нет корневого элемента"));
        if (x.name() != QLatin1String("report"))
            return fail(QStringLiteral("это не макет отчёта (корневой элемент <%1>)").arg(x.name().toString()));
        r.name = x.attributes().value(QLatin1String("name")).toString();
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

    QString error() const
    {
        const QString what = m_error.isEmpty() ? x.errorString() : m_error;
        return QStringLiteral("%1 (строка %2)").arg(what).arg(x.lineNumber());
    }

private:
    bool ok() const { return m_error.isEmpty() && !x.hasError(); }

    bool fail(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = message;
        return false;
    }

    QString attr(const QString &name) const { return x.attributes().value(name).toString(); }

    double number(const QString &name, double defaultValue)
    {
        if (!x.attributes().hasAttribute(name))
            return defaultValue;
        bool converted = false;
        const double v = attr(name).toDouble(&converted);
        if (!converted)
            fail(QStringLiteral("неверное число в атрибуте %1 элемента <%2>").arg(name, x.name().toString()));
        return v;
    }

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
        p.paperSizeMm = QSizeF(number(QStringLiteral("paperWidth"), 210), number(QStringLiteral("paperHeight"), 297));
        const QString orientation = attr(QStringLiteral("orientation"));
        if (orientation == QLatin1String("landscape"))
            p.orientation = ReportPage::Orientation::Landscape;
        else if (!orientation.isEmpty() && orientation != QLatin1String("portrait"))
            fail(QStringLiteral("неизвестная ориентация страницы \"%1\"").arg(orientation));
        p.marginsMm = QMarginsF(number(QStringLiteral("marginLeft"), 10), number(QStringLiteral("marginTop"), 10),
                                number(QStringLiteral("marginRight"), 10), number(QStringLiteral("marginBottom"), 10));
        p.columns = std::clamp(int(number(QStringLiteral("columns"), 1)), 1, 16);
        p.columnWidthMm = std::max(0.0, number(QStringLiteral("columnWidth"), 0));
        while (ok() && x.readNextStartElement()) {
            if (x.name() == QLatin1String("background")) {
                p.printBackground = flag(QStringLiteral("printable"), false);
                p.backgroundImage = base64(x.readElementText());
            } else if (x.name() == QLatin1String("band")) {
                band(p);
            } else {
                object(p);
            }
        }
    }

    void common(ReportObject &o)
    {
        o.setName(attr(QStringLiteral("name")));
        o.setRect(QRectF(number(QStringLiteral("left"), 0), number(QStringLiteral("top"), 0),
                         number(QStringLiteral("width"), 0), number(QStringLiteral("height"), 0)));
        o.setVisible(flag(QStringLiteral("visible"), true));
    }

    void band(ReportPage &p)
    {
        ReportBand::Type type;
        if (!ReportBand::typeFromName(attr(QStringLiteral("type")), &type)) {
            fail(QStringLiteral("неизвестный тип бэнда \"%1\"").arg(attr(QStringLiteral("type"))));
            return;
        }
        auto *b = p.add(std::make_unique<ReportBand>(type));
        common(*b);
        b->dataSetName = attr(QStringLiteral("dataSet"));
        b->stretch = flag(QStringLiteral("stretch"), false);
        while (ok() && x.readNextStartElement()) {
            if (x.name() == QLatin1String("band"))
                fail(QStringLiteral("бэнд внутри бэнда"));
            else
                object(*b);
        }
    }

    // A memo, a line or a picture; anything else is skipped so newer files still open.
    void object(ReportObject &parent)
    {
        if (x.name() == QLatin1String("memo")) {
            auto *m = parent.add(std::make_unique<ReportMemo>());
            common(*m);
            m->font.family = attr(QStringLiteral("font"));
            m->font.pointSize = number(QStringLiteral("size"), 10);
            m->font.bold = flag(QStringLiteral("bold"), false);
            m->font.italic = flag(QStringLiteral("italic"), false);
            m->font.underline = flag(QStringLiteral("underline"), false);
            const QString h = attr(QStringLiteral("hAlign")), v = attr(QStringLiteral("vAlign"));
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
            m->frameWidth = number(QStringLiteral("frameWidth"), 1);
            m->gapX = number(QStringLiteral("gapX"), 0);
            m->gapY = number(QStringLiteral("gapY"), 0);
            if (ok())
                m->text = x.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        } else if (x.name() == QLatin1String("line")) {
            auto *l = parent.add(std::make_unique<ReportLine>());
            common(*l);
            l->lineWidth = number(QStringLiteral("lineWidth"), 1);
            x.skipCurrentElement();
        } else if (x.name() == QLatin1String("picture")) {
            auto *p = parent.add(std::make_unique<ReportPicture>());
            common(*p);
            p->keepAspectRatio = flag(QStringLiteral("keepAspectRatio"), true);
            p->imageData = base64(x.readElementText());
        } else {
            x.skipCurrentElement();
        }
    }

    QByteArray base64(const QString &text)
    {
        auto decoded = QByteArray::fromBase64Encoding(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            fail(QStringLiteral("испорчены данные рисунка"));
        return *decoded;
    }

    QXmlStreamReader x;
    QString m_error;
};

} // namespace

ReportLoadResult ReportXmlReader::read(const QByteArray &xml, Report &report)
{
    Reader reader(xml);
    if (reader.report(report))
        return {ReportLoadResult::Status::Loaded, {}};
    return {ReportLoadResult::Status::Failed, reader.error()};
}
