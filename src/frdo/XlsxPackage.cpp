/*
 * Holds an .xlsx archive unpacked in memory, answers questions about its sheets, cells, names and
 * colours, and writes it out again. Reading loads the entries in archive order and then resolves
 * the sheets and defined names from them, which the range lookups rely on. Cell and style queries
 * parse their part anew on each call, while the shared strings are kept after their first use.
 * Reading reports trouble by throwing through fail(), writing by returning a message.
 */
#include "frdo/XlsxPackage.h"

#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTextFile.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

namespace {

const QString relNamespace = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// "AB12" -> row 12, column 28; false for anything else.
bool cellRef(QStringView ref, int &row, int &column)
{
    // Both outputs may hold partial values when the result is false, so callers must go by the
    // result.
    row = column = 0;
    int i = 0;
    while (i < ref.size() && ref.at(i).isLetter() && ref.at(i).unicode() < 128) {
        // Base 26 with digits from 1 to 26: "AB" gives 1, then 1 * 26 + 2 = 28.
        column = column * 26 + (ref.at(i).toUpper().unicode() - 'A' + 1);
        // 16384 is Excel's last column, XFD. Checking inside the loop also keeps a long run of
        // letters from overflowing.
        if (column > 16384)
            return false;
        ++i;
    }
    // Letters alone or digits alone are no cell reference.
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    row = ref.mid(i).toInt(&ok);
    return ok && row >= 1 && row <= 1048576;
}

// Text of <si> or <is>: its <t> pieces, phonetic runs left out.
QString richText(QXmlStreamReader &xml)
{
    // The reader must stand on the start tag; it is left on the matching end tag, so the caller's
    // loop goes on after the element.
    const QString end = xml.name().toString();
    QString text;
    // Counts the open elements inside. In <si><r><t>A</t></r></si>, <r> makes it 1, <t> makes it 2
    // and back to 1, </r> makes it 0, and </si> at 0 ends the loop.
    int depth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (xml.name() == u"rPh" || xml.name() == u"phoneticPr") {
                // Skipping, like readElementText() below, consumes the end tag, so the depth is
                // taken back by hand.
                xml.skipCurrentElement();
                --depth;
            } else if (xml.name() == u"t") {
                text += xml.readElementText();
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 0 && xml.name() == end)
                break;
            --depth;
        }
    }
    return text;
}

} // namespace

void XlsxPackage::fail(const QString &why) const
{
    // Always throws, so callers need no return after it.
    throw ExchangeError(QStringLiteral("Файл «%1» не удалось прочитать как книгу Excel (.xlsx): %2")
                            .arg(ExchangeTextFile::displayName(fileName_), why));
}

XlsxPackage XlsxPackage::read(const QString &fileName)
{
    XlsxPackage p;
    p.fileName_ = fileName;
    QuaZip zip(fileName);
    if (!zip.open(QuaZip::mdUnzip))
        p.fail(QStringLiteral("это не книга Excel 2007 и новее (не архив .xlsx)."));
    qint64 total = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        if (p.entries_.size() >= maxParts)
            p.fail(QStringLiteral("в книге слишком много частей."));
        QuaZipFileInfo64 info;
        zip.getCurrentFileInfo(&info);
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::ReadOnly))
            p.fail(QStringLiteral("часть %1 не распаковывается.").arg(info.name));
        // Time and compression method are kept so that write() can give the part the same ones.
        Entry e{info.name, {}, info.dateTime, info.method};
        char buffer[65536];
        for (;;) {
            const qint64 n = file.read(buffer, sizeof buffer);
            if (n < 0)
                p.fail(QStringLiteral("часть %1 повреждена.").arg(info.name));
            if (n == 0)
                break;
            total += n;
            // Counts the bytes really unpacked, not the size the archive states, so a small file
            // that expands enormously is stopped before the chunk is appended.
            if (e.data.size() + n > maxPartSize || total > maxTotalSize)
                p.fail(QStringLiteral("часть %1 слишком велика.").arg(info.name));
            e.data.append(buffer, n);
        }
        file.close();
        // The checksum of a part is known only once it has been read and closed, so damage can
        // first show here.
        if (file.getZipError() != UNZ_OK)
            p.fail(QStringLiteral("часть %1 повреждена.").arg(info.name));
        p.entries_ << e;
    }
    // The loop ends after the last entry and on an error alike; the code tells the two apart.
    if (zip.getZipError() != UNZ_OK || p.entries_.isEmpty())
        p.fail(QStringLiteral("архив повреждён."));
    zip.close();
    // Needs all entries loaded, as it looks parts up by name.
    p.readWorkbook();
    return p;
}

QString XlsxPackage::write(const QString &fileName) const
{
    QuaZip zip(fileName);
    if (!zip.open(QuaZip::mdCreate))
        return QStringLiteral("файл не создаётся (код %1).").arg(zip.getZipError());
    for (const Entry &e : entries_) {
        QuaZipNewInfo info(e.name);
        // A part without a valid time gets the current one.
        info.dateTime = e.time.isValid() ? e.time : QDateTime::currentDateTime();
        QuaZipFile file(&zip);
        // A part that was stored uncompressed (method 0) stays so; any other is deflated.
        if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, e.method == 0 ? 0 : Z_DEFLATED))
            return QStringLiteral("часть %1 не записывается (код %2).").arg(e.name).arg(file.getZipError());
        if (file.write(e.data) != e.data.size())
            return QStringLiteral("часть %1 не записывается: нет места на диске?").arg(e.name);
        file.close();
        // Closing flushes the last compressed bytes, so a full disk may show only now.
        if (file.getZipError() != ZIP_OK)
            return QStringLiteral("часть %1 не записывается (код %2).").arg(e.name).arg(file.getZipError());
    }
    // Closing writes the archive's directory, without which the file cannot be opened, so its
    // result counts as much as that of the parts.
    zip.close();
    if (zip.getZipError() != ZIP_OK)
        return QStringLiteral("книга не дописывается (код %1): нет места на диске?").arg(zip.getZipError());
    return {};
}

QStringList XlsxPackage::partNames() const
{
    QStringList names;
    for (const Entry &e : entries_)
        names << e.name;
    return names;
}

bool XlsxPackage::has(const QString &name) const
{
    for (const Entry &e : entries_)
        if (e.name == name)
            return true;
    return false;
}

QByteArray XlsxPackage::part(const QString &name) const
{
    // A missing part gives empty data, in which the XML loops find no elements; optional parts
    // such as the shared strings thus need no check of their own.
    for (const Entry &e : entries_)
        if (e.name == name)
            return e.data;
    return {};
}

void XlsxPackage::setPart(const QString &name, const QByteArray &data)
{
    // A replaced part keeps its place, time and method in the archive; an unknown name is appended
    // as a new deflated part.
    for (Entry &e : entries_)
        if (e.name == name) {
            e.data = data;
            return;
        }
    entries_ << Entry{name, data, QDateTime::currentDateTime(), 8};
}

void XlsxPackage::readWorkbook()
{
    const QString workbookPath = QStringLiteral("xl/workbook.xml");
    if (!has(workbookPath))
        fail(QStringLiteral("в книге нет части %1.").arg(workbookPath));
    QHash<QString, QString> targets;
    QXmlStreamReader rels(part(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd())
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == u"Relationship") {
            QString target = rels.attributes().value(QLatin1String("Target")).toString();
            // A target is absolute or relative to xl/: "/xl/worksheets/sheet1.xml" loses its
            // slash, and "worksheets/sheet1.xml" gets "xl/" in front.
            target = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
            targets.insert(rels.attributes().value(QLatin1String("Id")).toString(), target);
        }

    QXmlStreamReader xml(part(workbookPath));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"sheet") {
            Sheet s;
            s.name = xml.attributes().value(QLatin1String("name")).toString();
            const auto state = xml.attributes().value(QLatin1String("state"));
            s.hidden = state == u"hidden" || state == u"veryHidden";
            // The relationship id is told from other attributes by its namespace; the usual prefix
            // "r" is accepted too, should it be bound to another namespace.
            for (const QXmlStreamAttribute &a : xml.attributes())
                if (a.name() == u"id" && (a.namespaceUri() == relNamespace || a.prefix() == u"r"))
                    s.path = targets.value(a.value().toString());
            // Without a usable relationship the path follows from the position: the first sheet
            // gets sheet1.xml.
            if (s.path.isEmpty())
                s.path = QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheets_.size() + 1);
            sheets_ << s;
        } else if (xml.name() == u"definedName") {
            // The attributes must be taken before readElementText() moves the reader on. Names
            // that belong to one sheet are left out, as the same name may exist on several sheets.
            const bool ofSheet = xml.attributes().hasAttribute(QLatin1String("localSheetId"));
            const QString name = xml.attributes().value(QLatin1String("name")).toString();
            const QString reference = xml.readElementText().trimmed();
            if (!ofSheet && !name.isEmpty())
                names_.insert(name, reference);
        }
    }
    // atEnd() is also true after an error, so broken XML has to be asked for separately.
    if (xml.hasError())
        fail(QStringLiteral("часть %1 не является правильным XML (строка %2: %3).")
                 .arg(workbookPath).arg(xml.lineNumber()).arg(xml.errorString()));
    if (sheets_.isEmpty())
        fail(QStringLiteral("в книге нет листов."));
}

const QStringList &XlsxPackage::sharedStrings() const
{
    if (stringsRead_)
        return strings_;
    // A flag rather than a test for emptiness, so a workbook without shared strings is not parsed
    // again on each call.
    stringsRead_ = true;
    QXmlStreamReader xml(part(QStringLiteral("xl/sharedStrings.xml")));
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            strings_ << richText(xml);
    return strings_;
}

SheetCells XlsxPackage::cells(const QString &sheetPath) const
{
    SheetCells cells;
    QXmlStreamReader xml(part(sheetPath));
    // Rows and cells may omit their reference and then follow the previous one: after row 5 comes
    // row 6, after column 3 column 4.
    int row = 0, column = 0, nextRow = 1;
    QString type;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"row") {
            const int r = xml.attributes().value(QLatin1String("r")).toInt();
            row = r > 0 ? r : nextRow;
            nextRow = row + 1;
            column = 0;
        } else if (xml.name() == u"c") {
            int r = 0, c = 0;
            if (cellRef(xml.attributes().value(QLatin1String("r")), r, c)) {
                row = r;
                column = c;
            } else {
                ++column;
            }
            type = xml.attributes().value(QLatin1String("t")).toString();
        } else if (xml.name() == u"v") {
            const QString v = xml.readElementText();
            // Type "s" holds an index from 0: "7" means the eighth shared string. An index out of
            // range leaves the cell unset.
            if (type == u"s") {
                bool ok = false;
                const int index = v.toInt(&ok);
                if (ok && index >= 0 && index < sharedStrings().size())
                    cells.set(row, column, sharedStrings().at(index));
            } else {
                // Any other type is taken as stored, so a number or a formula's cached result
                // comes as its raw text.
                cells.set(row, column, v);
            }
        } else if (xml.name() == u"is") {
            cells.set(row, column, richText(xml));
        } else if (xml.name() == u"f") {
            // The formula's own text is passed over; its result stands in <v>.
            xml.skipCurrentElement();
        }
    }
    return cells;
}

QStringList XlsxPackage::rangeTexts(const QString &reference) const
{
    // Takes one cell or one rectangle on a named sheet, such as 'My list'!$A$2:$A$9. Whole
    // columns, several areas and formulas do not match and give an empty list.
    static const QRegularExpression form(
        QStringLiteral("^(?:'((?:[^']|'')+)'|([^!']+))!\\$?([A-Za-z]+)\\$?(\\d+)(?::\\$?([A-Za-z]+)\\$?(\\d+))?$"));
    const auto m = form.match(reference.trimmed());
    if (!m.hasMatch())
        return {};
    // Inside a quoted sheet name an apostrophe is written twice.
    const QString sheetName = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
    QString path;
    for (const Sheet &s : sheets_)
        if (s.name == sheetName)
            path = s.path;
    if (path.isEmpty())
        return {};
    int r1, c1, r2, c2;
    if (!cellRef(QString(m.captured(3) + m.captured(4)), r1, c1))
        return {};
    // Without a usable second corner the range is the single cell.
    if (m.captured(5).isEmpty() || !cellRef(QString(m.captured(5) + m.captured(6)), r2, c2)) {
        r2 = r1;
        c2 = c1;
    }
    const SheetCells cells = this->cells(path);
    QStringList texts;
    // The corners may come in either order. Texts are gathered row by row, blanks dropped and
    // repeats kept; the row limit counts from the first corner.
    for (int r = std::min(r1, r2); r <= std::max(r1, r2) && r - r1 < 100000; ++r)
        for (int c = std::min(c1, c2); c <= std::max(c1, c2); ++c)
            if (const QString t = cells.text(r, c).trimmed(); !t.isEmpty())
                texts << t;
    return texts;
}

int XlsxPackage::cellStyle(const QString &sheetPath, int row, int column) const
{
    QXmlStreamReader xml(part(sheetPath));
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"c") {
            int r = 0, c = 0;
            // Only cells that state their reference are found. The result is an index into the
            // cell formats of the styles part; 0, the default format, also stands for a cell that
            // is absent or has no style.
            if (cellRef(xml.attributes().value(QLatin1String("r")), r, c) && r == row && c == column)
                return xml.attributes().value(QLatin1String("s")).toInt();
        }
    return 0;
}

QString XlsxPackage::fillColour(int style) const
{
    // Resolves style to cell format to fill to colour: style 4 takes the fifth <xf> of <cellXfs>,
    // whose fillId 2 takes the third <fill>. Both lists are collected first, so their order in the
    // part does not matter.
    QXmlStreamReader xml(part(QStringLiteral("xl/styles.xml")));
    QStringList fills;
    QList<int> xfFills;
    // The flags matter because <xf> also occurs in <cellStyleXfs> and <fill> in the differential
    // formats; counting those would shift the indexes.
    bool inFills = false, inXfs = false, solid = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"fills")
                inFills = false;
            else if (xml.name() == u"cellXfs")
                inXfs = false;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == u"fills") {
            inFills = true;
        } else if (name == u"cellXfs") {
            inXfs = true;
        } else if (inFills && name == u"fill") {
            // Every fill gets an entry, even one without a colour, to keep positions equal to
            // fillId.
            fills << QString();
            solid = false;
        } else if (inFills && name == u"patternFill") {
            solid = xml.attributes().value(QLatin1String("patternType")) == u"solid";
        } else if (inFills && name == u"fgColor" && solid && !fills.isEmpty()) {
            // "FFFF0000" becomes "FF0000", without the alpha. A theme or indexed colour has no rgb
            // attribute and stays empty.
            fills.last() = xml.attributes().value(QLatin1String("rgb")).toString().right(6).toUpper();
        } else if (inXfs && name == u"xf") {
            xfFills << xml.attributes().value(QLatin1String("fillId")).toInt();
        }
    }
    // A style or fill index out of range gives an empty string, the same as no colour.
    return style >= 0 && style < xfFills.size() ? fills.value(xfFills.at(style)) : QString();
}
