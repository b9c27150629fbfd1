/*
 * Unpacks an .xlsx archive and reads one worksheet, the first that has a relation id, into sparse
 * cell texts. Workbook::read() sets the order: the workbook part gives the date system and the
 * sheet's relation, the styles part tells which styles are dates, then come the sheet and the
 * shared strings its cells point at. readSheet() needs date1904_ and dateStyles_ filled beforehand
 * and leaves stringCells_ for the last step. Parts, cells and strings are capped, and a problem
 * found on the way ends in an ExchangeError.
 */
#include "exchange/XlsxSheetReader.h"

#include "exchange/CellFormats.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTextFile.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QList>
#include <QSet>
#include <QXmlStreamReader>
#include <quazip.h>
#include <quazipfile.h>

#include <optional>
#include <utility>

namespace {

const QString relNamespace = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// Serves one read() of one book, since its members gather state as the parts are read. It holds
// the archive by reference, so the archive must be open and outlive it.
class Workbook {
public:
    Workbook(QuaZip &zip, const QString &fileName, const QSet<int> &columns)
        : zip_(zip), fileName_(fileName), columns_(columns) {}

    SheetCells read()
    {
        // value() cannot fail here: part() throws when a required part is absent.
        const QByteArray workbook = part(QStringLiteral("xl/workbook.xml"), true).value();
        readWorkbook(workbook);
        // Without a styles part dateStyles_ stays empty, and date cells come out as plain serial
        // numbers.
        if (auto styles = part(QStringLiteral("xl/styles.xml"), false))
            readStyles(*styles);
        // The sheet first: only the shared strings its kept cells name are then kept.
        SheetCells cells = readSheet(part(sheetPath(), true).value());
        if (!stringCells_.isEmpty()) {
            // If the part is absent, strings_ stays empty and the loop below fails on its first
            // cell.
            if (auto strings = part(QStringLiteral("xl/sharedStrings.xml"), false))
                readSharedStrings(*strings);
        }
        for (const StringCell &c : std::as_const(stringCells_)) {
            const auto text = strings_.constFind(c.index);
            if (text == strings_.constEnd())
                fail(QStringLiteral("ячейка %1%2 ссылается на общую строку № %3, которой в книге нет. "
                                    "Книга повреждена; откройте и сохраните её заново в Excel.")
                         .arg(CellFormats::columnLetters(c.column)).arg(c.row).arg(c.index));
            cells.set(c.row, c.column, *text);
        }
        return cells;
    }

private:
    [[noreturn]] void fail(const QString &why) const
    {
        throw ExchangeError(QStringLiteral("Файл «%1» не удалось прочитать как книгу Excel (.xlsx): %2")
                                .arg(ExchangeTextFile::displayName(fileName_), why));
    }

    // Unpacks a whole part into memory. Only absence is forgiven for an optional part; one that is
    // present but cannot be unpacked fails in either case.
    std::optional<QByteArray> part(const QString &name, bool required)
    {
        if (!zip_.setCurrentFile(name)) {
            if (required)
                fail(QStringLiteral("в книге нет части %1.").arg(name));
            return std::nullopt;
        }
        QuaZipFile file(&zip_);
        if (!file.open(QIODevice::ReadOnly))
            fail(QStringLiteral("часть %1 не распаковывается.").arg(name));
        QByteArray data;
        char buffer[65536];
        for (;;) {
            const qint64 n = file.read(buffer, sizeof buffer);
            if (n < 0)
                fail(QStringLiteral("часть %1 повреждена.").arg(name));
            if (n == 0)
                break;
            // Counts the unpacked bytes as they arrive and before they are appended, so `data`
            // never grows past the cap, however small the packed part was.
            if (data.size() + n > XlsxSheetReader::maxPartSize)
                fail(QStringLiteral("часть %1 слишком велика.").arg(name));
            data.append(buffer, n);
        }
        file.close();
        // The checksum of a zip entry is verified when the entry is closed, so this test has to
        // come after close().
        if (file.getZipError() != UNZ_OK)
            fail(QStringLiteral("часть %1 повреждена.").arg(name));
        return data;
    }

    void checkXml(const QXmlStreamReader &xml, const QString &name) const
    {
        // The reading loops also stop at an XML error, because atEnd() is true then; without this
        // check a broken part would pass for a shorter one.
        if (xml.hasError())
            fail(QStringLiteral("часть %1 не является правильным XML (строка %2: %3).")
                     .arg(name).arg(xml.lineNumber()).arg(xml.errorString()));
    }

    void readWorkbook(const QByteArray &data)
    {
        QXmlStreamReader xml(data);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"workbookPr") {
                const auto v = xml.attributes().value(QLatin1String("date1904"));
                date1904_ = v == u"1" || v == u"true";
            } else if (xml.name() == u"sheet" && sheetRelation_.isEmpty()) {
                // The plain sheetId attribute is not the one wanted: the relation id is named "id"
                // and told by its namespace or by the prefix "r".
                for (const QXmlStreamAttribute &a : xml.attributes())
                    if (a.name() == u"id" && (a.namespaceUri() == relNamespace || a.prefix() == u"r"))
                        sheetRelation_ = a.value().toString();
            }
        }
        checkXml(xml, QStringLiteral("xl/workbook.xml"));
    }

    QString sheetPath()
    {
        // Used when the book has no relations part, the sheet has no relation id, or no
        // relationship carries that id.
        const QString fallback = QStringLiteral("xl/worksheets/sheet1.xml");
        auto rels = part(QStringLiteral("xl/_rels/workbook.xml.rels"), false);
        if (!rels || sheetRelation_.isEmpty())
            return fallback;
        QXmlStreamReader xml(*rels);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
                continue;
            const auto attrs = xml.attributes();
            if (attrs.value(QLatin1String("Id")) != sheetRelation_)
                continue;
            // A leading slash means a path from the archive root, and zip names have none, so it
            // is cut. Other targets are relative to xl/: "worksheets/sheet2.xml" gives
            // "xl/worksheets/sheet2.xml".
            QString target = attrs.value(QLatin1String("Target")).toString();
            if (target.startsWith(u'/'))
                return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
        checkXml(xml, QStringLiteral("xl/_rels/workbook.xml.rels"));
        return fallback;
    }

    // The text of the current element's <t> descendants, phonetic runs left out.
    static QString runText(QXmlStreamReader &xml)
    {
        QString text;
        // Remembers the element the reader stands on, "si" or "is", so that the loop stops at its
        // closing tag. Formatted text is split into several <t> pieces, which are joined in order.
        const QString end = xml.name().toString();
        int phonetic = 0;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (xml.name() == u"rPh")
                    ++phonetic;
                else if (xml.name() == u"t" && phonetic == 0)
                    text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (token == QXmlStreamReader::EndElement) {
                if (xml.name() == u"rPh")
                    --phonetic;
                else if (xml.name() == end)
                    break;
            }
        }
        return text;
    }

    void readSharedStrings(const QByteArray &data)
    {
        QSet<qint64> wanted;
        for (const StringCell &c : std::as_const(stringCells_))
            wanted.insert(c.index);
        QXmlStreamReader xml(data);
        qint64 index = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"si")
                continue;
            if (index >= XlsxSheetReader::maxSharedStrings)
                fail(tooMany(QStringLiteral("строк текста"), XlsxSheetReader::maxSharedStrings));
            // Read even when not wanted, to step past the element. Every <si> counts, because a
            // cell names its string by position from 0: the third one is 2.
            const QString text = runText(xml);
            if (wanted.contains(index))
                strings_.insert(index, text);
            ++index;
        }
        checkXml(xml, QStringLiteral("xl/sharedStrings.xml"));
    }

    // A format is a date if a "d" or "y" stands outside its literal parts: quoted text, the
    // character after a backslash, "_" or "*", and anything in square brackets. So dd.mm.yyyy is a
    // date, while [Red]0 is not, its "d" being in brackets. "m" alone does not count, as it may
    // mean minutes: h:mm stays a number.
    static bool isDateFormatCode(const QString &code)
    {
        bool quoted = false;
        int bracket = 0;
        for (qsizetype i = 0; i < code.size(); ++i) {
            const QChar c = code.at(i);
            if (c == u'"')
                quoted = !quoted;
            else if (quoted)
                continue;
            else if (c == u'\\' || c == u'_' || c == u'*')
                ++i;
            else if (c == u'[')
                ++bracket;
            else if (c == u']')
                bracket = qMax(0, bracket - 1);
            else if (bracket == 0 && (c.toLower() == u'd' || c.toLower() == u'y'))
                return true;
        }
        return false;
    }

    // Built-in formats need no numFmt entry in the book, so they are known by id alone. Time-only
    // formats such as 18 to 21 are left out, in line with isDateFormatCode().
    static bool isBuiltInDateFormat(int id)
    {
        return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
    }

    void readStyles(const QByteArray &data)
    {
        QXmlStreamReader xml(data);
        QSet<int> customDates;
        bool inCellXfs = false;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs")
                inCellXfs = false;
            if (token != QXmlStreamReader::StartElement)
                continue;
            const auto attrs = xml.attributes();
            if (xml.name() == u"numFmt") {
                if (isDateFormatCode(attrs.value(QLatin1String("formatCode")).toString()))
                    customDates.insert(attrs.value(QLatin1String("numFmtId")).toInt());
            } else if (xml.name() == u"cellXfs") {
                inCellXfs = true;
            } else if (xml.name() == u"xf" && inCellXfs) {
                const int id = attrs.value(QLatin1String("numFmtId")).toInt();
                // One entry per xf, in order, so the position equals the style number in a cell's
                // "s" attribute. The custom formats are known by now because numFmts precedes
                // cellXfs in the part.
                dateStyles_.append(isBuiltInDateFormat(id) || customDates.contains(id));
            }
        }
        checkXml(xml, QStringLiteral("xl/styles.xml"));
    }

    QString numberText(const QString &raw, int style) const
    {
        bool ok = false;
        const double value = raw.toDouble(&ok);
        if (!ok)
            return raw;
        // A style of -1 means the cell names none. A date style on a negative or too large value
        // falls through and is shown as a number.
        if (style >= 0 && style < dateStyles_.size() && dateStyles_.at(style) && value >= 0 && value < 2958466) {
            // Serial day numbers: 1900 system counts from 30.12.1899 (its 29.02.1900 is not
            // a real day, so serials from 61 on come out right); 1904 system from 01.01.1904.
            const QDate base = date1904_ ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
            // The fraction of a serial is the time of day and is dropped: 43963.4375 in the 1900
            // system gives 12.05.2020.
            return CellFormats::date(base.addDays(qint64(value)));
        }
        return CellFormats::number(value);
    }

    static QString tooMany(const QString &what, int cap)
    {
        // The Russian locale may group digits with no-break spaces; they are turned into plain
        // ones for the message.
        return QStringLiteral("в книге больше %1 %2 — столько не бывает в списке группы. Оставьте в книге "
                              "(на первом листе) только список выпускников и повторите импорт.")
            .arg(QLocale(QLocale::Russian).toString(cap).replace(QChar(0xA0), u' '), what);
    }

    // Walks the cells in file order, storing ready texts at once and queueing shared strings for
    // read() to resolve.
    SheetCells readSheet(const QByteArray &data)
    {
        SheetCells cells;
        QXmlStreamReader xml(data);
        int row = 0, column = 0, read = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"row") {
                const int r = xml.attributes().value(QLatin1String("r")).toInt();
                // The "r" attribute is optional: a row without it follows the previous one. The
                // column restarts at 0, so a first cell without a reference lands in column 1.
                row = r > 0 ? r : row + 1;
                column = 0;
            } else if (xml.name() == u"c") {
                // Counts every cell element, including blank ones and those in columns that are
                // not kept.
                if (++read > XlsxSheetReader::maxCells)
                    fail(tooMany(QStringLiteral("ячеек"), XlsxSheetReader::maxCells));
                const auto attrs = xml.attributes();
                const int c = CellFormats::columnNumber(attrs.value(QLatin1String("r")));
                // A cell without a usable reference follows its neighbour: after column 3 comes 4.
                column = c > 0 ? c : column + 1;
                const QString type = attrs.value(QLatin1String("t")).toString();
                const int style = attrs.hasAttribute(QLatin1String("s")) ? attrs.value(QLatin1String("s")).toInt() : -1;
                QString raw, inlineText;
                bool hasInline = false;
                // Consumes everything up to the closing tag, even for a cell that is then dropped,
                // so the outer loop resumes at the next cell.
                while (!xml.atEnd()) {
                    const auto token = xml.readNext();
                    if (token == QXmlStreamReader::EndElement && xml.name() == u"c")
                        break;
                    if (token != QXmlStreamReader::StartElement)
                        continue;
                    if (xml.name() == u"v")
                        raw = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                    else if (xml.name() == u"is") {
                        inlineText = runText(xml);
                        hasInline = true;
                    }
                }
                // Filtered only now, because skipped cells must still advance `column` for
                // neighbours without a reference.
                if (!columns_.isEmpty() && !columns_.contains(column))
                    continue;
                QString text;
                if (type == u"s") {
                    // A string cell without an index is treated as blank, not as damage.
                    if (raw.trimmed().isEmpty())
                        continue;
                    bool ok = false;
                    const qint64 index = raw.trimmed().toLongLong(&ok);
                    if (!ok || index < 0)
                        fail(QStringLiteral("в ячейке %1%2 вместо номера общей строки «%3».")
                                 .arg(CellFormats::columnLetters(column)).arg(row).arg(raw));
                    // A cell outside any row has row 0, which SheetCells would ignore, so its
                    // string is not looked up.
                    if (row > 0)
                        stringCells_.append({row, column, index});
                    continue;
                } else if (type == u"inlineStr" || hasInline) {
                    text = inlineText;
                } else if (type == u"b") {
                    text = raw == u"1" ? QStringLiteral("ИСТИНА") : QStringLiteral("ЛОЖЬ");
                } else if (type == u"str" || type == u"e") {
                    text = raw;
                } else if (type == u"d") {
                    text = CellFormats::isoDateTime(raw);
                } else if (!raw.isEmpty()) {
                    // Reached by numbers and by cells without a type. A cell with formatting alone
                    // has no value, and its empty text is not stored below.
                    text = numberText(raw, style);
                }
                cells.set(row, column, text);
            }
        }
        checkXml(xml, sheetPath_);
        return cells;
    }

    QuaZip &zip_;
    QString fileName_;
    QString sheetRelation_;
    // A label for the XML error message only; the part to read comes from sheetPath().
    QString sheetPath_ = QStringLiteral("лист книги");
    bool date1904_ = false;
    // Columns to keep, counted from 1; an empty set keeps them all.
    QSet<int> columns_;
    // Cells holding a shared string, resolved once the sheet is read.
    struct StringCell {
        int row, column;
        qint64 index;
    };
    QList<StringCell> stringCells_;
    // Texts by their position in the shared list, limited to those that stringCells_ asks for.
    QHash<qint64, QString> strings_;
    QList<bool> dateStyles_;
};

SheetCells readZip(QuaZip &zip, const QString &fileName, const QSet<int> &columns)
{
    if (!zip.open(QuaZip::mdUnzip))
        throw ExchangeError(QStringLiteral("Файл «%1» не удалось прочитать как книгу Excel (.xlsx): "
                                           "архив книги повреждён.")
                                .arg(ExchangeTextFile::displayName(fileName)));
    Workbook workbook(zip, fileName, columns);
    SheetCells cells = workbook.read();
    // Reached on success only; when an exception passes, the QuaZip destructor closes the archive.
    zip.close();
    return cells;
}

} // namespace

namespace XlsxSheetReader {

SheetCells read(const QString &fileName, const QSet<int> &columns)
{
    QuaZip zip(fileName);
    return readZip(zip, fileName, columns);
}

// The bytes come from the device here, and `fileName` serves only for messages.
SheetCells read(QIODevice &device, const QString &fileName, const QSet<int> &columns)
{
    QuaZip zip(&device);
    return readZip(zip, fileName, columns);
}

} // namespace XlsxSheetReader
