// gradix-xlsx-writer FILE: writes the workbook described on standard input to FILE with
// libxlsxwriter. It is a program of its own because libxlsxwriter and QuaZip (which the
// program links for reading workbooks) both carry the zip functions of minizip under the
// same names, and in one process one of them would call the other's.
//
// Input, UTF-8 JSON: {"sheet": NAME, "header": [[TEXT, ...], ...], "rows": [[TEXT, ...], ...]}.
// Header cells are bold and wrapped; every other cell is text ("@"). Exit status 0 on
// success; otherwise 1 with the reason on standard error.
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <xlsxwriter.h>

namespace {

int fail(const char *why)
{
    std::fprintf(stderr, "%s\n", why);
    return 1;
}

void writeRows(lxw_worksheet *sheet, const QJsonArray &rows, lxw_row_t &row, lxw_format *format)
{
    for (const QJsonValue &r : rows) {
        const QJsonArray cells = r.toArray();
        for (qsizetype c = 0; c < cells.size() && c < 16384; ++c) {
            const QByteArray text = cells.at(c).toString().toUtf8();
            if (!text.isEmpty())
                worksheet_write_string(sheet, row, lxw_col_t(c), text.constData(), format);
        }
        ++row;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return fail("usage: gradix-xlsx-writer FILE < workbook.json");
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return fail("no input");
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &error);
    if (!doc.isObject())
        return fail("input is not a JSON object");
    const QJsonObject book = doc.object();

    lxw_workbook *workbook = workbook_new(argv[1]);
    if (!workbook)
        return fail("cannot create the workbook");
    const QByteArray sheetName = book.value(QLatin1String("sheet")).toString().toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, sheetName.isEmpty() ? nullptr : sheetName.constData());
    if (!sheet)
        sheet = workbook_add_worksheet(workbook, nullptr);

    lxw_format *header = workbook_add_format(workbook);
    format_set_bold(header);
    format_set_text_wrap(header);
    format_set_align(header, LXW_ALIGN_VERTICAL_TOP);
    format_set_border(header, LXW_BORDER_THIN);
    // "@": the register reads every cell as text, codes with leading zeros included.
    lxw_format *text = workbook_add_format(workbook);
    format_set_num_format(text, "@");

    const QJsonArray headerRows = book.value(QLatin1String("header")).toArray();
    qsizetype columns = 0;
    for (const QJsonValue &r : headerRows)
        columns = std::max(columns, r.toArray().size());
    if (columns > 0)
        worksheet_set_column(sheet, 0, lxw_col_t(std::min<qsizetype>(columns, 16384) - 1), 18, text);
    lxw_row_t row = 0;
    writeRows(sheet, headerRows, row, header);
    if (row > 0)
        worksheet_freeze_panes(sheet, row, 0);
    writeRows(sheet, book.value(QLatin1String("rows")).toArray(), row, text);

    const lxw_error rc = workbook_close(workbook);
    if (rc != LXW_NO_ERROR)
        return fail(lxw_strerror(rc));
    return 0;
}
