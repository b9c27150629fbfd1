/*
 * Reads a register workbook into a FrdoTemplate and answers questions about its columns and lists.
 * Reading picks the sheet, finds the header row, describes the columns from it, then gathers the
 * lists from three sources in falling priority: the file itself, the built-in template, the
 * program. The queries work on the finished columns and lists and do not go back to the workbook,
 * so they give nothing useful before read() has run. Columns sit at index 0 and up, but are
 * numbered from 1 in lookups and messages.
 */
#include "frdo/FrdoTemplate.h"

#include "core/InstallFolder.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTextFile.h"
#include "journal/FrdoStore.h"

#include <QFileInfo>

namespace {

// Lists the program knows without any template: those the register spells out in its
// filling instruction.
QHash<QString, QStringList> ownLists()
{
    const QStringList yesNo = FrdoStore::yesNo();
    // The keys must equal the workbook's defined names letter for letter, as QHash tells upper
    // from lower case.
    return {
        {QStringLiteral("спВиды"), FrdoStore::documentKinds()},
        {QStringLiteral("спСтатусыДокумента"), {QStringLiteral("Оригинал"), QStringLiteral("Дубликат")}},
        {QStringLiteral("спПодтверждение"), yesNo},
        {QStringLiteral("СпУровниОбразования"), FrdoStore::levels()},
        {QStringLiteral("спПол"), {QStringLiteral("Муж"), QStringLiteral("Жен")}},
        {QStringLiteral("ФОРМА"), FrdoStore::studyForms()},
        {QStringLiteral("ОТ"), FrdoStore::educationForms()},
        {QStringLiteral("ФИН"), FrdoStore::financeSources()},
        {QStringLiteral("дог"), yesNo},
    };
}

QHash<QString, QStringList> namedLists(const XlsxPackage &package)
{
    QHash<QString, QStringList> lists;
    // A name whose range gives no text is left out, so it counts as lacking and the next source
    // may supply the list.
    for (auto it = package.definedNames().cbegin(); it != package.definedNames().cend(); ++it)
        if (const QStringList values = package.rangeTexts(*it); !values.isEmpty())
            lists.insert(it.key(), values);
    return lists;
}

} // namespace

QString FrdoTemplate::builtInPath()
{
    return InstallFolder::resolve(QString::fromLatin1(builtInFileName));
}

FrdoTemplate FrdoTemplate::read(const QString &fileName)
{
    FrdoTemplate t;
    t.package = XlsxPackage::read(fileName);
    const XlsxPackage::Sheet *sheet = nullptr;
    for (const XlsxPackage::Sheet &s : t.package.sheets())
        if (s.name == QString::fromUtf8(sheetTitle))
            sheet = &s;
    // Once a sheet is chosen the condition fails for the rest, so the first visible one wins, and
    // only when no title matched.
    for (const XlsxPackage::Sheet &s : t.package.sheets())
        if (!sheet && !s.hidden)
            sheet = &s;
    // The workbook can list a sheet whose part is absent from the archive, hence the second check.
    if (!sheet || !t.package.has(sheet->path))
        throw ExchangeError(QStringLiteral("В файле «%1» нет листа «%2». Выберите шаблон, полученный в ФИС ФРДО.")
                                .arg(ExchangeTextFile::displayName(fileName), QString::fromUtf8(sheetTitle)));
    t.sheetName = sheet->name;
    t.sheetPath = sheet->path;
    const SheetCells cells = t.package.cells(t.sheetPath);

    int lastColumn = 0, bestCount = 0;
    t.headerRow = 0;
    for (int r = 1; r <= maxHeaderRows; ++r) {
        int recognised = 0;
        for (int c = 1; c <= maxColumns; ++c)
            if (FrdoColumns::recognise(cells.text(r, c)))
                ++recognised;
        // The strict comparison keeps the upper row on a tie: with 3, 40 and 40 recognised headers
        // in rows 1 to 3, row 2 is the header row.
        if (recognised > bestCount) {
            bestCount = recognised;
            t.headerRow = r;
        }
    }
    if (t.headerRow == 0)
        throw ExchangeError(QStringLiteral("В файле «%1» не найдено ни одного известного столбца ФИС ФРДО в первых "
                                           "%2 строках листа «%3». Выберите шаблон, полученный в ФИС ФРДО.")
                                .arg(ExchangeTextFile::displayName(fileName))
                                .arg(maxHeaderRows)
                                .arg(t.sheetName));
    // Title rows count towards the width too: headers up to column 48 and a title in column 50
    // give 50 columns.
    for (int r = 1; r <= t.headerRow; ++r)
        for (int c = 1; c <= maxColumns; ++c)
            if (!cells.text(r, c).trimmed().isEmpty())
                lastColumn = std::max(lastColumn, c);
    for (int r = 1; r <= t.headerRow; ++r) {
        QStringList row;
        for (int c = 1; c <= lastColumn; ++c)
            row << cells.text(r, c);
        t.headerRows << row;
    }
    for (int c = 1; c <= lastColumn; ++c) {
        Column column;
        // An empty header takes the text above it, as a merged group header reads.
        for (int r = t.headerRow; r >= 1 && column.header.trimmed().isEmpty(); --r)
            column.header = cells.text(r, c);
        column.id = FrdoColumns::recognise(column.header);
        // Only unknown columns get the marks, since unfillableRequired() looks at no others. The
        // colour is that of the cell in the header row, even when the text came from a row above.
        if (!column.id && !column.header.trimmed().isEmpty()) {
            const QString colour = t.package.fillColour(t.package.cellStyle(t.sheetPath, t.headerRow, c));
            bool ok = false;
            // An empty colour does not parse, so `ok` stays false and neither mark is set.
            const uint rgb = colour.toUInt(&ok, 16);
            const int red = int(rgb >> 16) & 0xFF, green = int(rgb >> 8) & 0xFF, blue = int(rgb) & 0xFF;
            // FF0000 passes as red; FFC0CB (255, 192, 203) passes as pink; white fails both, its
            // green being above 0xEF. The green ranges do not overlap, so a column gets one mark
            // at most.
            column.required = ok && red >= 0xC0 && green <= 0x60 && blue <= 0x60;
            column.requiredForDuplicate = ok && red >= 0xE0 && green >= 0x80 && blue >= 0x80 && green < 0xF0;
        }
        t.columns << column;
    }

    t.lists = namedLists(t.package);
    // Lists the template lacks come from the built-in template, then from the program.
    const QString builtIn = builtInPath();
    // Canonical paths make the built-in template recognisable through a link or a relative path as
    // well, so it is not read a second time.
    if (QFileInfo(fileName).canonicalFilePath() != QFileInfo(builtIn).canonicalFilePath() && QFileInfo::exists(builtIn)) {
        try {
            // Only the package is read here, not a whole FrdoTemplate, so read() does not call
            // itself and the header checks do not apply.
            const QHash<QString, QStringList> shipped = namedLists(XlsxPackage::read(builtIn));
            for (auto it = shipped.cbegin(); it != shipped.cend(); ++it)
                if (!t.lists.contains(it.key())) {
                    t.lists.insert(it.key(), *it);
                    t.builtInLists.insert(it.key());
                }
        } catch (const ExchangeError &) {
            // A damaged built-in template leaves the program's own lists.
        }
    } else {
        for (auto it = t.lists.cbegin(); it != t.lists.cend(); ++it)
            t.builtInLists.insert(it.key());
    }
    // These come last, so they fill only the names that neither workbook supplied.
    const QHash<QString, QStringList> own = ownLists();
    for (auto it = own.cbegin(); it != own.cend(); ++it)
        if (!t.lists.contains(it.key())) {
            t.lists.insert(it.key(), *it);
            t.builtInLists.insert(it.key());
        }
    return t;
}

bool FrdoTemplate::has(FrdoColumn id) const
{
    return columnOf(id) > 0;
}

int FrdoTemplate::columnOf(FrdoColumn id) const
{
    // If two columns carry the same id, the first is reported. A column without an id never
    // matches, as an empty optional equals no value.
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).id == id)
            return i + 1;
    return 0;
}

QStringList FrdoTemplate::list(const QString &name) const
{
    // The fallback serves a template that did not come from read(), which has already merged these
    // lists. An unknown name gives an empty list.
    if (lists.contains(name))
        return lists.value(name);
    return ownLists().value(name);
}

QStringList FrdoTemplate::unknownHeaders() const
{
    QStringList headers;
    for (const Column &c : columns)
        if (!c.id && !c.header.trimmed().isEmpty())
            headers << c.header.simplified();
    return headers;
}

FrdoTemplate::Changes FrdoTemplate::changes() const
{
    Changes ch;
    ch.added = unknownHeaders();
    // Positions are compared one by one, so a single column inserted at the front reports each
    // known column after it as moved.
    for (const FrdoColumnInfo &info : FrdoColumns::all()) {
        const int at = columnOf(info.id);
        if (at == 0)
            ch.missing << QStringLiteral("%1 «%2»").arg(info.letter, info.header);
        else if (FrdoColumns::letters(at) != info.letter)
            ch.moved << QStringLiteral("%1 «%2»: в столбце %3").arg(info.letter, info.header, FrdoColumns::letters(at));
    }
    return ch;
}

QStringList FrdoTemplate::unfillableRequired(bool duplicates) const
{
    QStringList names;
    for (int i = 0; i < columns.size(); ++i) {
        const Column &c = columns.at(i);
        // A red header is listed in both modes, a pink one only when duplicates are exported.
        if (!c.id && (c.required || (duplicates && c.requiredForDuplicate)))
            names << QStringLiteral("%1 «%2»").arg(FrdoColumns::letters(i + 1), c.header.simplified());
    }
    return names;
}
