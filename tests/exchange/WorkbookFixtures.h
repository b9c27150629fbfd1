/*
 * Builds small spreadsheets from maps of text cells and numbers, without a spreadsheet library.
 * For the old format, workbookStream lays out the records and xlsBytes wraps them in a
 * sector-based container, returned as bytes for the caller to store. For the new one, writeXlsx
 * composes the sheet and string XML, writeXlsxParts adds the fixed parts, and writeZip stores them
 * at a path, returning false on failure. Both formats keep a text once in a shared table and let
 * cells refer to it by index. A position belongs in one map only, since the maps are written one
 * after another without merging.
 */
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QPair>
#include <QString>
#include <QtEndian>
#include <quazip.h>
#include <quazipfile.h>

// Workbooks written by the tests themselves: a minimal Excel 97-2003 file (BIFF8 records
// in an OLE2 compound file) and a minimal Office Open XML workbook.
namespace WorkbookFixtures {

// Cells by (row, column), both from 1: text cells, or numbers when `numbers` holds them.
using Cells = QMap<QPair<int, int>, QString>;

namespace detail {

// Writes the low byte first whatever the machine's own order: 0x0809 becomes 09 08.
inline void put16(QByteArray &b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
inline void put32(QByteArray &b, quint32 v) { put16(b, quint16(v & 0xFFFF)), put16(b, quint16(v >> 16)); }

// The length field has 16 bits and data is never split into continuation records, so one record
// must stay within the BIFF8 limit of 8224 bytes. The shared string table is the one that grows
// with the texts.
inline QByteArray record(quint16 type, const QByteArray &data)
{
    QByteArray r;
    put16(r, type);
    put16(r, quint16(data.size()));
    return r + data;
}

// The kind is 0x0005 for the workbook globals and 0x0010 for a worksheet; both substreams must
// open with this record.
inline QByteArray bof(quint16 kind)
{
    QByteArray d;
    put16(d, 0x0600), put16(d, kind), put16(d, 0x0DBB), put16(d, 0x07CC), put32(d, 0), put32(d, 6);
    return record(0x0809, d);
}

inline QByteArray utf16(const QString &s)
{
    QByteArray b;
    for (QChar c : s)
        put16(b, c.unicode());
    return b;
}

// The BIFF8 workbook stream of one worksheet named "Лист1".
inline QByteArray workbookStream(const Cells &cells, const QMap<QPair<int, int>, double> &numbers)
{
    // The position in this list is the index that text cells store. Cells holding A, B, A give the
    // list A, B and the indexes 0, 1, 0.
    QStringList strings;
    for (const QString &s : cells)
        if (!strings.contains(s))
            strings << s;

    QByteArray sst;
    // References come first, then distinct strings: 3 and 2 for A, B, A.
    put32(sst, quint32(cells.size())), put32(sst, quint32(strings.size()));
    for (const QString &s : strings) {
        // The length counts UTF-16 units, not bytes, so a five-letter text stores 5 and is
        // followed by ten bytes.
        put16(sst, quint16(s.size()));
        sst.append(char(1)); // UTF-16 characters
        sst += utf16(s);
    }

    const QString sheetName = QStringLiteral("Лист1");
    auto boundSheet = [&](quint32 offset) {
        QByteArray d;
        // The offset runs from the start of the workbook stream to the opening record of the
        // sheet.
        put32(d, offset);
        d.append(char(0)).append(char(0));
        d.append(char(sheetName.size())).append(char(1));
        d += utf16(sheetName);
        return record(0x0085, d);
    };
    QByteArray codepage;
    put16(codepage, 1200);
    auto globals = [&](quint32 offset) {
        return bof(0x0005) + record(0x0042, codepage) + boundSheet(offset) + record(0x00FC, sst) + record(0x000A, {});
    };
    // The offset takes four bytes whatever its value, so globals built with a dummy 0 have the
    // same length as the final ones, and that length is where the sheet starts.
    const quint32 sheetOffset = quint32(globals(0).size());

    int lastRow = 0, lastColumn = 0;
    for (auto it = cells.keyBegin(); it != cells.keyEnd(); ++it)
        lastRow = qMax(lastRow, it->first), lastColumn = qMax(lastColumn, it->second);
    for (auto it = numbers.keyBegin(); it != numbers.keyEnd(); ++it)
        lastRow = qMax(lastRow, it->first), lastColumn = qMax(lastColumn, it->second);

    QByteArray sheet = bof(0x0010);
    QByteArray dim;
    // Bounds count from 0 and the upper ones are exclusive, so the last row and column, counted
    // from 1, fit unchanged: a last cell at (3, 2) gives rows 0 to 3 and columns 0 to 2.
    put32(dim, 0), put32(dim, quint32(lastRow)), put16(dim, 0), put16(dim, quint16(lastColumn)), put16(dim, 0);
    sheet += record(0x0200, dim);
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        QByteArray d;
        // Keys count from 1, the file from 0. The third value is the cell format index.
        put16(d, quint16(it.key().first - 1)), put16(d, quint16(it.key().second - 1)), put16(d, 0);
        put32(d, quint32(strings.indexOf(it.value())));
        sheet += record(0x00FD, d);
    }
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) {
        QByteArray d;
        put16(d, quint16(it.key().first - 1)), put16(d, quint16(it.key().second - 1)), put16(d, 0);
        double v = it.value();
        d.append(reinterpret_cast<const char *>(&v), 8); // little-endian machines
        sheet += record(0x0203, d);
    }
    sheet += record(0x000A, {});
    return globals(sheetOffset) + sheet;
}

} // namespace detail

// An OLE2 compound file (512-byte sectors) with one stream "Workbook".
inline QByteArray xlsBytes(const Cells &cells, const QMap<QPair<int, int>, double> &numbers = {})
{
    using namespace detail;
    QByteArray stream = workbookStream(cells, numbers);
    if (stream.size() < 4096) // smaller streams would belong in the mini stream
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    // Rounds up to whole sectors: 4096 bytes give 8, 4097 give 9. The padding after it makes the
    // length match.
    const int streamSectors = int((stream.size() + 511) / 512);
    stream.append(QByteArray(streamSectors * 512 - stream.size(), '\0'));
    const quint32 end = 0xFFFFFFFE, free = 0xFFFFFFFF;

    QByteArray header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(QByteArray(16, '\0'));
    // The 9 and 6 are powers of two: sectors of 512 bytes and mini sectors of 64.
    put16(header, 0x003E), put16(header, 0x0003), put16(header, 0xFFFE), put16(header, 9), put16(header, 6);
    header.append(QByteArray(6, '\0'));
    // One FAT sector, the directory at sector 1, and 0x1000 as the size below which a stream would
    // go to the mini stream. The next line says that there is no mini FAT and no further FAT list.
    put32(header, 0), put32(header, 1), put32(header, 1), put32(header, 0), put32(header, 0x1000);
    put32(header, end), put32(header, 0), put32(header, end), put32(header, 0);
    put32(header, 0); // the FAT is sector 0
    // The 109 FAT slots fill the header from byte 76 to exactly 512.
    for (int i = 1; i < 109; ++i)
        put32(header, free);

    QByteArray fat;
    put32(fat, 0xFFFFFFFD), put32(fat, end); // FAT sector, directory
    // The stream starts at sector 2, so its sector s has entry s + 2, which points to s + 3. With
    // 8 sectors, entries 2 to 8 point to 3 to 9 and entry 9 ends the chain. The single FAT sector
    // has 128 entries, two of them taken, so the stream must not exceed 126 sectors.
    for (int s = 0; s < streamSectors; ++s)
        put32(fat, s + 1 < streamSectors ? quint32(s + 3) : end);
    while (fat.size() < 512)
        put32(fat, free);

    // Each entry must come to 128 bytes. The name area has 64 bytes, and the stored name length is
    // in bytes with the terminator: 18 for "Workbook".
    auto entry = [&](const QString &name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e = utf16(name);
        e.append(QByteArray(64 - e.size(), '\0'));
        put16(e, quint16(name.isEmpty() ? 0 : (name.size() + 1) * 2));
        e.append(char(type)).append(char(1));
        put32(e, free), put32(e, free), put32(e, child);
        e.append(QByteArray(16 + 4 + 16, '\0'));
        put32(e, start), put32(e, size), put32(e, 0);
        return e;
    };
    // The root's child is entry 1, the stream. Two empty entries fill the directory up to one
    // 512-byte sector.
    QByteArray directory = entry("Root Entry", 5, 1, end, 0) + entry("Workbook", 2, free, 2, quint32(stream.size()))
                           + entry({}, 0, free, 0, 0) + entry({}, 0, free, 0, 0);
    // Sector numbers start after the header, so this order must match the FAT: 0 the FAT, 1 the
    // directory, 2 onwards the stream.
    return header + fat + directory + stream;
}

inline QString xmlEscaped(const QString &s)
{
    return s.toHtmlEscaped();
}

// A zip archive of the named parts.
inline bool writeZip(const QString &path, const QMap<QString, QByteArray> &parts)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        QuaZipFile f(&zip);
        if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(it.key())))
            return false;
        f.write(it.value());
        f.close();
    }
    zip.close();
    // Closing writes the archive's central directory, so the error is read after it.
    return zip.getZipError() == 0;
}

// A workbook of the given sheet and shared strings parts (whole XML documents).
inline bool writeXlsxParts(const QString &path, const QByteArray &sheet, const QByteArray &sharedStrings)
{
    // The sheet sits under a path that has to be found through relationship rId7. Style index 1,
    // with format 14, is the one writeXlsx gives to dates.
    return writeZip(path, {
        {"[Content_Types].xml", "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
        {"xl/workbook.xml", "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                            "<sheet name=\"Лист1\" sheetId=\"1\" r:id=\"rId7\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                       "<Relationship Id=\"rId7\" Type=\"worksheet\" Target=\"worksheets/list.xml\"/></Relationships>"},
        {"xl/styles.xml", "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                          "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>"},
        {"xl/sharedStrings.xml", sharedStrings},
        {"xl/worksheets/list.xml", sheet},
    });
}

// A workbook whose first sheet holds the cells as shared strings and the numbers as
// numbers; `dateStyled` numbers get a date style (built-in format 14).
inline bool writeXlsx(const QString &path, const Cells &cells, const QMap<QPair<int, int>, double> &numbers = {},
                      const QMap<QPair<int, int>, double> &dateStyled = {})
{
    QStringList strings;
    for (const QString &s : cells)
        if (!strings.contains(s))
            strings << s;
    QString sst = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"http://schemas.openxmlformats.org/"
                  "spreadsheetml/2006/main\">";
    for (const QString &s : strings)
        sst += "<si><t>" + xmlEscaped(s) + "</t></si>";
    sst += "</sst>";

    QMap<int, QString> rows;
    auto cellRef = [](QPair<int, int> rc) {
        QString letters;
        // Letters form a base-26 number without a zero, hence the c - 1: column 26 is Z, and 28
        // gives B, then A in front, so AB.
        for (int c = rc.second; c > 0; c = (c - 1) / 26)
            letters.prepend(QChar('A' + (c - 1) % 26));
        return letters + QString::number(rc.first);
    };
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        rows[it.key().first] += QString("<c r=\"%1\" t=\"s\"><v>%2</v></c>").arg(cellRef(it.key())).arg(strings.indexOf(it.value()));
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
        rows[it.key().first] += QString("<c r=\"%1\"><v>%2</v></c>").arg(cellRef(it.key())).arg(it.value(), 0, 'g', 15);
    for (auto it = dateStyled.cbegin(); it != dateStyled.cend(); ++it)
        rows[it.key().first] += QString("<c r=\"%1\" s=\"1\"><v>%2</v></c>").arg(cellRef(it.key())).arg(it.value(), 0, 'g', 15);
    QString sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/"
                    "spreadsheetml/2006/main\"><sheetData>";
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        sheet += QString("<row r=\"%1\">").arg(it.key()) + it.value() + "</row>";
    sheet += "</sheetData></worksheet>";

    return writeXlsxParts(path, sheet.toUtf8(), sst.toUtf8());
}

} // namespace WorkbookFixtures
