/*
 * Reads a CSV file into journal cards in two passes, so a bad line stops the import before a card
 * is written. ImportCsv first sorts the lines into skipped ones and graduates, using lineProblem,
 * then checks the template's dates and settles duplicates. After that cardForLine builds a card
 * from each remaining line, columnsForCard turns it into database columns, and one WholeCardWriter
 * inserts them and is committed at the end. The column codes come from setColumns or, failing
 * that, from the layout, and they drive the checks and the card building alike.
 */
#include "exchange/CsvImporter.h"

#include "cards/DeclensionAdapter.h"
#include "exchange/CsvColumns.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeProgress.h"
#include "exchange/ExchangeTextFile.h"
#include "exchange/ImportChecks.h"
#include "exchange/ParseImportDate.h"
#include "exchange/WholeCardWriter.h"
#include "journal/JournalError.h"
#include "journal/RecordWriter.h"

#include <algorithm>
#include <utility>

// The query and the declension adapter are held by reference, so both must outlive the importer.
// The template source may be empty; cards are then built from the line and the column map alone.
CsvImporter::CsvImporter(TGradixZQuery &workQuery, DeclensionAdapter &declension,
                         TemplateCardSource templateCard)
    : q_(workQuery), declension_(declension), templateCard_(std::move(templateCard))
{
}

TSettings CsvImporter::readColumnMap()
{
    TSettings map;
    map.LoadSection(QString::fromLatin1(columnMapFile), QStringLiteral("main"));
    return map;
}

TSettings CsvImporter::cardForLine(const QString &line, CsvLayout layout, const TSettings &columnMap) const
{
    return cardForLine(line, CsvColumns::positional(layout), columnMap);
}

TSettings CsvImporter::cardForLine(const QString &line, const QStringList &names, const TSettings &columnMap) const
{
    TSettings card;
    const QStringList fields = SplitCsvLine(line);
    // Stops at the shorter of the two lists: with the codes FIO, SEX, DFIO a line of two fields
    // sets FIO and SEX, and fields beyond the last code are ignored.
    for (int j = 0; j < names.size() && j < fields.size(); ++j) {
        if (names.at(j).isEmpty())
            continue;
        // A date the file gives as the office types it, for the record writer.
        const bool date = columnMap.GetValue(names.at(j)).startsWith(u'D');
        card.SetValue(names.at(j), date ? ImportDate::forRecord(fields.at(j)) : fields.at(j));
    }

    card.SetValue(QStringLiteral("DIPL_SER_NOM"),
                  card.GetValue(QStringLiteral("DIPL_SER")) + u' ' + card.GetValue(QStringLiteral("DIPL_NOM")));

    if (templateCard_) {
        // During ImportCsv the prepared card is used; a call from elsewhere asks the template
        // source again.
        const TSettings editor = importEditorCard_ ? *importEditorCard_ : editorCard();
        for (const QString &entry : editor.lines())
            card.AddLine(entry);
    }

    // The editor's birth date field writes the same column after the file's fields.
    if (const QString birth = card.GetValue(QStringLiteral("BIRTH")); !birth.isEmpty() && templateCard_)
        card.SetValue(QStringLiteral("BirthDayEdit"), birth);

    // Keys of the column map that have no value so far get a blank entry, so the card names them
    // all.
    for (int i = 0; i < columnMap.count(); ++i) {
        const QString key = columnMap.name(i);
        if (!key.isEmpty() && card.GetValue(key).isEmpty())
            card.AddLine(key + u'=');
    }

    const QString fio = QStringLiteral("FIO"), sex = QStringLiteral("SEX"), dfio = QStringLiteral("DFIO");
    // The name is put together from its parts only when no full name was given. simplified()
    // removes the blanks left by missing parts: surname and first name without a patronymic give
    // two words with one blank between them and none at the end.
    if (card.GetValue(fio).isEmpty())
        card.SetValue(fio, (card.GetValue(QStringLiteral("F")) + u' ' + card.GetValue(QStringLiteral("I")) + u' '
                            + card.GetValue(QStringLiteral("O")))
                               .simplified());
    const QString fullName = card.GetValue(fio);
    const QString sexText = card.GetValue(sex);
    // A sex given by the line steers the declension. Without one, -1 is passed as the sex, and the
    // letter stored in the card is derived from the full name.
    if (!sexText.isEmpty()) {
        card.SetValue(dfio, declension_.DeclineFullName(fullName, 3, DeclensionAdapter::sexFromLetter(sexText)));
    } else {
        card.SetValue(dfio, declension_.DeclineFullName(fullName, 3, -1));
        card.SetValue(sex, DeclensionAdapter::letterFromSex(declension_.GetSex(fullName)));
    }
    return card;
}

// Calls the template source without testing it, so callers must check templateCard_ first.
TSettings CsvImporter::editorCard() const
{
    TSettings editor = templateCard_();
    // The line's sex (given or guessed) is what the card keeps; the editor's sex box
    // would otherwise replace it through the field-type map.
    editor.SetValue(QStringLiteral("SexBox"), QString());
    return editor;
}

TSettings CsvImporter::columnsForCard(const TSettings &card, const TSettings &columnMap,
                                      const TSettings &fieldTypeMap)
{
    // Both calls fill the same list, and the field-type map comes second so that the editor's
    // fields have the last word on a column both maps lead to.
    TSettings columns;
    RecordWriter::MapCardFields(card, columns, true, columnMap);
    RecordWriter::MapCardFields(card, columns, false, fieldTypeMap);
    return columns;
}

QString CsvImporter::lineProblem(const QString &line, CsvLayout layout, const TSettings &columnMap)
{
    return lineProblem(line, CsvColumns::positional(layout), columnMap);
}

namespace {

// The full name a line gives and the numbers of the fields it came from ("поле 2",
// "поля 2, 3, 4").
std::pair<QString, QString> lineName(const QStringList &fields, const QStringList &names)
{
    // A full-name column wins if it holds text. When it is blank or absent the separate name
    // columns are tried, and those not among the codes are passed over.
    const int whole = int(names.indexOf(QStringLiteral("FIO")));
    if (whole >= 0 && !fields.value(whole).trimmed().isEmpty())
        return {fields.value(whole).trimmed(), QStringLiteral("поле %1").arg(whole + 1)};
    QStringList parts, places;
    for (const char *code : {"F", "I", "O"}) {
        const int j = int(names.indexOf(QLatin1String(code)));
        if (j < 0)
            continue;
        parts << fields.value(j).trimmed();
        places << QString::number(j + 1);
    }
    // No separate name columns: the message points at the full-name column, or at field 1 when
    // there is none, since indexOf then gives -1 and max raises it to 0.
    if (places.isEmpty())
        return {QString(), QStringLiteral("поле %1").arg(std::max(whole, 0) + 1)};
    // Places are compared in the order F, I, O. Columns 2, 3, 4 give "поля 2–4", while 2, 3, 5 or
    // 4, 3, 2 are listed one by one.
    bool consecutive = true;
    for (int k = 1; k < places.size(); ++k)
        consecutive = consecutive && places.at(k).toInt() == places.at(k - 1).toInt() + 1;
    QString where = places.size() == 1 ? QStringLiteral("поле ") + places.first()
        : consecutive                  ? QStringLiteral("поля %1–%2").arg(places.first(), places.last())
                                       : QStringLiteral("поля ") + places.join(QStringLiteral(", "));
    return {parts.join(u' ').trimmed(), where};
}

} // namespace

// Reports the first problem found: the name is judged before the dates, and the dates from left to
// right. A date column is one whose entry in the column map starts with "D", the same test
// cardForLine uses, so the two must change together.
QString CsvImporter::lineProblem(const QString &line, const QStringList &names, const TSettings &columnMap)
{
    const QStringList fields = SplitCsvLine(line);
    const auto [name, place] = lineName(fields, names);
    if (const QString why = ImportChecks::nameProblem(name); !why.isEmpty())
        return place + QStringLiteral(": ") + why;
    for (int j = 0; j < names.size() && j < fields.size(); ++j) {
        QDate date;
        if (!names.at(j).isEmpty() && columnMap.GetValue(names.at(j)).startsWith(u'D') && !ImportDate::read(fields.at(j), date))
            return QStringLiteral("поле %1: %2.").arg(j + 1).arg(ImportDate::problem(fields.at(j)));
    }
    return {};
}

ImportResult CsvImporter::ImportCsv(const QString &fileName, CsvLayout layout, ExchangeProgress *progress,
                                    FirstLine firstLine)
{
    ImportResult result;
    QStringList lines;
    try {
        lines = ExchangeTextFile::readLines(fileName);
    } catch (const ExchangeError &e) {
        result.error = e.text();
        return result;
    }

    // The maps do not change during one import: read once, not for every line.
    const TSettings columnMap = readColumnMap();
    const TSettings fieldTypeMap = RecordWriter::readFieldTypeMap();
    const QStringList columns = columns_.isEmpty() ? CsvColumns::positional(layout) : columns_;

    // Every line is checked before the first card is written.
    QList<int> graduateLines;
    // The index i counts from 0, while the numbers shown to the user and stored in skipped count
    // from 1. The header test comes first, so a blank first line is listed as a header when the
    // caller said there is one.
    for (int i = 0; i < lines.size(); ++i) {
        if (i == 0 && firstLine == FirstLine::Header) {
            result.skipped.append({1, QStringLiteral("заголовок")});
            continue;
        }
        if (ImportChecks::isBlankLine(lines.at(i))) {
            result.skipped.append({i + 1, QStringLiteral("пустая строка")});
            continue;
        }
        if (const QString why = lineProblem(lines.at(i), columns, columnMap); !why.isEmpty()) {
            result.error = QStringLiteral("Файл «%1», строка %2, %3")
                               .arg(ExchangeTextFile::displayName(fileName)).arg(i + 1).arg(why);
            return result;
        }
        graduateLines.append(i);
    }
    // A bad date in the template would affect all the cards, so it is looked for once here, and
    // not at all when there is no graduate to import.
    if (templateCard_ && !graduateLines.isEmpty()) {
        if (const QString why = ImportChecks::templateDateProblem(templateCard_(), fieldTypeMap); !why.isEmpty()) {
            result.error = QStringLiteral("Импорт из файла «%1» невозможен: %2")
                               .arg(ExchangeTextFile::displayName(fileName), why);
            return result;
        }
    }

    if (duplicateRule_ && !graduateLines.isEmpty()) {
        QList<ImportDuplicates::Candidate> candidates;
        // Without a BIRTH column the index is -1 and the candidates carry a null date, leaving the
        // name to identify them.
        const int birth = int(columns.indexOf(QStringLiteral("BIRTH")));
        for (int i : graduateLines) {
            const QStringList fields = SplitCsvLine(lines.at(i));
            QDate date;
            if (birth >= 0)
                ImportDate::read(fields.value(birth), date);
            candidates.append({i + 1, lineName(fields, columns).first, date});
        }
        if (!ImportDuplicates::settle(ImportDuplicates::find(q_, candidates), duplicateRule_, result.skipped,
                                      [&](int place) { graduateLines.removeOne(place - 1); })) {
            result.cancelled = true;
            return result;
        }
    }

    if (progress)
        progress->start(QStringLiteral("Импорт из файла CSV"), int(graduateLines.size()));
    // Every line starts from the same editor's card: it is made once, not for each line.
    if (templateCard_)
        importEditorCard_ = editorCard();
    WholeCardWriter writer(q_);
    for (int n = 0; n < graduateLines.size(); ++n) {
        // Cancelling, like a failed insert below, leaves the loop and not the method, so that the
        // commit, the reset of the editor's card and the progress finish still run.
        if (progress && !progress->advance(n)) {
            result.cancelled = true;
            break;
        }
        const int i = graduateLines.at(n);
        const TSettings card = cardForLine(lines.at(i), columns, columnMap);
        try {
            writer.insertCard(columnsForCard(card, columnMap, fieldTypeMap), card);
        } catch (const JournalError &e) {
            result.error = QStringLiteral("Файл «%1», строка %2: %3")
                               .arg(ExchangeTextFile::displayName(fileName)).arg(i + 1).arg(e.text());
            break;
        }
        // Reached only after a successful insert, so a line that fails is not counted.
        ++result.written;
    }
    // Called after a cancel or an error too; the writer gets the result with the flags and the
    // count set above.
    writer.commit(result);
    // Dropped so that a later import, or a direct call of cardForLine, starts from a fresh
    // template and not from this one's.
    importEditorCard_.reset();
    if (progress)
        progress->finish();
    return result;
}
