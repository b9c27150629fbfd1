/*
 * Fills a worksheet by splicing its XML text, so that what lies outside the sheet data and the
 * used range is carried over as it stands. fill() scans the sheet once, noting the character
 * offsets of the parts and the style and formula of the cells. Rows up to the header are then
 * copied as written, rows below it are rebuilt by Writer, and the pieces are joined. The offsets
 * count characters of the decoded `text`, so cutting must be done on that string and not on the
 * original bytes.
 */
#include "frdo/FrdoSheetFiller.h"

#include "frdo/FrdoColumns.h"

#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

namespace FrdoSheetFiller {

namespace {

// What a cell below the header keeps from the template. Its old value is not recorded, so such a
// cell comes out with the new value or with none.
struct SourceCell {
    QString style;     // the s attribute, or empty
    QString formula;   // the <f> element as written, or empty
};

// A row of the template; `begin` and `end` bound its text with `end` exclusive, and the cells are
// keyed by column number from 1.
struct SourceRow {
    int number = 0;
    QString startTag;  // "<row ...>" as written (an empty row's "/>" made ">")
    qsizetype begin = 0, end = 0;
    QMap<int, SourceCell> cells;
};

// Reads the letters as a number in base 26 with A as 1: "AB7" gives 1 * 26 + 2 = 28, and the
// digits end the loop. False when there are no leading letters or the column lies past 16384, the
// last one a spreadsheet has.
bool columnOf(QStringView ref, int &column)
{
    column = 0;
    int i = 0;
    while (i < ref.size() && ref.at(i).unicode() < 128 && ref.at(i).isLetter())
        column = column * 26 + (ref.at(i).toUpper().unicode() - 'A' + 1), ++i;
    return i > 0 && column <= 16384;
}

// Where the tag that ends at `end` begins: '<' stands in no attribute value.
qsizetype tagStart(const QString &text, qsizetype end)
{
    return text.lastIndexOf(u'<', end - 1);
}

// Text as XML character data; characters XML cannot hold in the spreadsheet's own
// escape "_xHHHH_", so nothing is lost.
QString escaped(const QString &text)
{
    // Tab and line feed pass unchanged, while a carriage return is escaped, since an XML reader
    // would turn it into a line feed. Character 0x0B becomes "_x000b_", then "_X000B_" in upper
    // case, and the last replacement restores the small x.
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'&')
            out += QStringLiteral("&amp;");
        else if (u == u'<')
            out += QStringLiteral("&lt;");
        else if (u == u'>')
            out += QStringLiteral("&gt;");
        else if ((u < 0x20 && u != u'\t' && u != u'\n') || u == 0xFFFE || u == 0xFFFF)
            out += QStringLiteral("_x%1_").arg(int(u), 4, 16, QChar(u'0')).toUpper().replace(u'X', u'x');
        else
            out += c;
    }
    return out;
}

// Writes cells and rows with the namespace prefix that sheetData has, so that new elements belong
// to the same namespace as the old: beside "x:sheetData" a cell is written as "x:c".
class Writer {
public:
    explicit Writer(const QString &prefix) : p_(prefix.isEmpty() ? QString() : prefix + u':') {}

    // With neither a value nor a template cell nothing is written; a template cell without a value
    // keeps its style and formula.
    QString cell(int row, int column, const SourceCell *source, const Value *value) const
    {
        const bool hasValue = value && !value->text.isEmpty();
        const bool formula = source && !source->formula.isEmpty();
        if (!hasValue && !source)
            return {};
        QString c = QStringLiteral("<%1c r=\"%2%3\"").arg(p_, FrdoColumns::letters(column)).arg(row);
        if (source && !source->style.isEmpty())
            c += QStringLiteral(" s=\"%1\"").arg(source->style);
        if (!hasValue)
            return formula ? c + u'>' + source->formula + QStringLiteral("</%1c>").arg(p_) : c + QStringLiteral("/>");
        const QString v = escaped(value->text);
        // The formula stays and the value goes in as its stored result, which must be marked as a
        // string when it is not a number.
        if (formula)
            return c + (value->number ? QString() : QStringLiteral(" t=\"str\"")) + u'>' + source->formula
                   + QStringLiteral("<%1v>%2</%1v></%1c>").arg(p_, v);
        if (value->number)
            return c + QStringLiteral("><%1v>%2</%1v></%1c>").arg(p_, v);
        // Blanks at either end may be dropped by a reader unless the element asks to preserve
        // them. The text is written inline, so the workbook's shared strings need no change.
        const bool edges = value->text.front().isSpace() || value->text.back().isSpace();
        return c + QStringLiteral(" t=\"inlineStr\"><%1is><%1t%2>%3</%1t></%1is></%1c>")
                       .arg(p_, edges ? QStringLiteral(" xml:space=\"preserve\"") : QString(), v);
    }

    // A row present in the template keeps its own tag and cell styles; a new one borrows the
    // styles of the first data row. Columns are the union of the styled ones and those with a
    // value: template cells in A and C with values in B and C give A, B, C.
    QString row(int number, const SourceRow *source, const QMap<int, SourceCell> &styles, const Row *values) const
    {
        QList<int> columns = source ? source->cells.keys() : styles.keys();
        if (values)
            for (auto it = values->cbegin(); it != values->cend(); ++it)
                if (!it->text.isEmpty())
                    columns << it.key();
        // Cells must stand in ascending column order and each once, while the value columns were
        // simply appended.
        std::sort(columns.begin(), columns.end());
        columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
        QString cells;
        for (int column : columns) {
            const SourceCell *style = nullptr;
            SourceCell styleOnly;
            if (source && source->cells.contains(column)) {
                style = &*source->cells.constFind(column);
            } else if (!source && styles.contains(column)) {
                // Only the style is borrowed; a formula of the first data row is not repeated in
                // new rows.
                styleOnly.style = styles.value(column).style;
                style = &styleOnly;
            }
            const auto v = values ? values->constFind(column) : Row::const_iterator();
            cells += cell(number, column, style, values && v != values->cend() ? &*v : nullptr);
        }
        if (source)
            return source->startTag + cells + QStringLiteral("</%1row>").arg(p_);
        if (cells.isEmpty())
            return {};
        return QStringLiteral("<%1row r=\"%2\">%3</%1row>").arg(p_).arg(number).arg(cells);
    }

private:
    QString p_;
};

} // namespace

// The first of `rows` goes to the row right after `headerRow`. On failure the result is empty and
// `error` holds the text.
QByteArray fill(const QByteArray &sheet, int headerRow, const QList<Row> &rows, QString &error)
{
    const QString text = QString::fromUtf8(sheet);
    QXmlStreamReader xml(text);
    qsizetype dataBegin = -1, dataEnd = -1, dimBegin = -1, dimEnd = -1;
    QString prefix;
    QList<SourceRow> sourceRows;
    int nextRow = 1, column = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"dimension" && dataBegin < 0) {
                // After a start element the reader stands just past its tag, so the offset is the
                // tag's end and its beginning is searched for backwards.
                dimEnd = xml.characterOffset();
                dimBegin = tagStart(text, dimEnd);
            } else if (xml.name() == u"sheetData") {
                dataBegin = xml.characterOffset();
                prefix = xml.prefix().toString();
            } else if (xml.name() == u"row" && dataBegin >= 0) {
                SourceRow r;
                r.end = xml.characterOffset();
                r.begin = tagStart(text, r.end);
                r.startTag = text.mid(r.begin, r.end - r.begin);
                if (r.startTag.endsWith(QStringLiteral("/>")))
                    r.startTag = r.startTag.chopped(2) + u'>';
                const int n = xml.attributes().value(QLatin1String("r")).toInt();
                // A row without a number of its own follows the one before it: after row 5 it is
                // row 6.
                r.number = n > 0 ? n : nextRow;
                nextRow = r.number + 1;
                column = 0;
                sourceRows << r;
            } else if (xml.name() == u"c" && !sourceRows.isEmpty()) {
                if (!columnOf(xml.attributes().value(QLatin1String("r")), column))
                    ++column;
                sourceRows.last().cells[column].style = xml.attributes().value(QLatin1String("s")).toString();
            } else if (xml.name() == u"f" && !sourceRows.isEmpty()) {
                // The start has to be taken before the element is skipped; the text between the
                // two offsets then includes the closing tag.
                const qsizetype start = tagStart(text, xml.characterOffset());
                xml.skipCurrentElement();
                sourceRows.last().cells[column].formula = text.mid(start, xml.characterOffset() - start);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"row" && !sourceRows.isEmpty())
                sourceRows.last().end = xml.characterOffset();
            else if (xml.name() == u"sheetData")
                dataEnd = xml.characterOffset();
        }
    }
    if (xml.hasError() || dataBegin < 0 || dataEnd < 0) {
        error = xml.hasError() ? QStringLiteral("лист шаблона не является правильным XML (строка %1: %2).")
                                     .arg(xml.lineNumber()).arg(xml.errorString())
                               : QStringLiteral("в листе шаблона нет ячеек (sheetData).");
        return {};
    }

    // An empty <sheetData/> becomes an element with content.
    QString head = text.left(dataBegin), tail = text.mid(dataEnd);
    if (head.endsWith(QStringLiteral("/>"))) {
        head = head.chopped(2) + u'>';
        tail = QStringLiteral("</%1sheetData>").arg(prefix.isEmpty() ? QString() : prefix + u':') + tail;
    } else {
        // dataEnd lies past the closing tag, so the tail is taken from that tag's beginning to
        // keep it.
        tail = text.mid(tagStart(text, dataEnd));
    }

    const Writer w(prefix);
    QString data;
    QMap<int, SourceCell> firstDataStyles;
    int lastRow = headerRow;
    for (const SourceRow &r : sourceRows) {
        if (r.number <= headerRow) {
            data += text.mid(r.begin, r.end - r.begin);
            continue;
        }
        // Only the row directly below the header serves as the model; if the template lacks it,
        // new rows get no style.
        if (firstDataStyles.isEmpty() && r.number == headerRow + 1)
            for (auto it = r.cells.cbegin(); it != r.cells.cend(); ++it)
                firstDataStyles[it.key()].style = it->style;
    }
    int written = 0;
    auto next = sourceRows.cbegin();
    while (next != sourceRows.cend() && next->number <= headerRow)
        ++next;
    // Runs until both the values and the template's rows are used up. With the header in row 1,
    // two rows of values and template rows 2 and 10, row 2 joins both, row 3 is new, and at 4 the
    // counter is set to 9 so that the loop's step brings it to 10, which is written without
    // values.
    for (int n = headerRow + 1; written < rows.size() || next != sourceRows.cend(); ++n) {
        const Row *values = written < rows.size() ? &rows.at(written) : nullptr;
        const SourceRow *source = next != sourceRows.cend() && next->number == n ? &*next : nullptr;
        if (!values && !source) {
            n = next->number - 1; // jump to the sheet's next row
            continue;
        }
        data += w.row(n, source, firstDataStyles, values);
        if (values)
            ++written;
        if (source)
            ++next;
        lastRow = std::max(lastRow, n);
    }

    QString result = head + data + tail;
    if (dimBegin >= 0) {
        // The used range grows with the rows written.
        QString dim = text.mid(dimBegin, dimEnd - dimBegin);
        static const QRegularExpression ref(QStringLiteral("ref=\"([A-Z]+\\d+):([A-Z]+)(\\d+)\""));
        const auto m = ref.match(dim);
        // The range only grows: "A1:AT3" with a last row of 120 becomes "A1:AT120". A reference to
        // a single cell does not match and stays as it is.
        if (m.hasMatch() && m.captured(3).toInt() < lastRow) {
            dim.replace(m.capturedStart(3), m.capturedLength(3), QString::number(lastRow));
            // The dimension stands before the sheet data, where `text` and `result` are still
            // identical, so dimEnd is valid in both.
            result = text.left(dimBegin) + dim + result.mid(dimEnd);
        }
    }
    return result.toUtf8();
}

} // namespace FrdoSheetFiller
