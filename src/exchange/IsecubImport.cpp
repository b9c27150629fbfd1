/*
 * Reads a comma-separated text file of graduates with their marks and adds each graduate to the
 * journal as a new card. parse checks the whole file first and throws on the first bad line, so
 * importFile starts writing only when every line has been read. After that each graduate goes
 * through cardOf, the mapping of card fields to columns, and a write of the student row together
 * with its disciplines. A stop or a journal error ends the loop, and the graduates written before
 * it stay counted in the result.
 */
#include "exchange/IsecubImport.h"

#include "cards/DeclensionAdapter.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeProgress.h"
#include "exchange/ExchangeTextFile.h"
#include "exchange/ImportChecks.h"
#include "exchange/ParseImportDate.h"
#include "exchange/WholeCardWriter.h"
#include "journal/JournalError.h"
#include "journal/RecordWriter.h"
#include "journal/TGradixZQuery.h"

namespace {

// The text before the first comma, removed with its comma; no comma: empty, nothing removed.
QString takeField(QString &rest)
{
    // A line with too few commas gives empty fields from the missing comma on, and the leftover
    // text stays in the rest.
    const qsizetype comma = rest.indexOf(u',');
    if (comma < 0)
        return {};
    const QString field = rest.left(comma);
    rest.remove(0, comma + 1);
    return field;
}

// Removes everything up to and including the next `c`; false when there is none.
bool skipPast(QString &rest, QChar c)
{
    // When the character is missing the rest is emptied, which lets the discipline loop in parse
    // run out of text and end.
    const qsizetype at = rest.indexOf(c);
    if (at < 0) {
        rest.clear();
        return false;
    }
    rest.remove(0, at + 1);
    return true;
}

// The text up to the next `c`, removed with it (the whole rest when there is none).
QString takeUntil(QString &rest, QChar c)
{
    const qsizetype at = rest.indexOf(c);
    const QString text = at < 0 ? rest : rest.left(at);
    rest.remove(0, at < 0 ? rest.size() : at + 1);
    return text;
}

} // namespace

QList<IsecubImport::Graduate> IsecubImport::parse(const QStringList &lines, const QString &fileName,
                                                  QList<ImportResult::SkippedLine> *skipped)
{
    const QString file = ExchangeTextFile::displayName(fileName);
    // The first line must equal the marker exactly, with no trimming or change of case.
    if (lines.isEmpty() || lines.first() != QLatin1String(marker))
        throw ExchangeError(QStringLiteral("Файл «%1» не является файлом ИС ЭКУБ: его первая строка должна быть "
                                           "«%2». Журнал не изменён.")
                                .arg(file, QLatin1String(marker)));
    QList<Graduate> graduates;
    const auto lineError = [&](int line, const QString &why) {
        return ExchangeError(QStringLiteral("Файл «%1», строка %2, %3").arg(file).arg(line).arg(why));
    };
    for (int i = 2; i < lines.size(); ++i) {
        if (ImportChecks::isBlankLine(lines.at(i))) {
            if (skipped)
                skipped->append({i + 1, QStringLiteral("пустая строка")});
            continue;
        }
        QString rest = lines.at(i);
        Graduate g;
        g.line = i + 1;
        // The order of these calls is the order of the fields in the file, since each call removes
        // what it returns. Slashes in the two dates become dots before the check, so "12/04/2006"
        // is read as "12.04.2006".
        g.surname = takeField(rest);
        g.firstName = takeField(rest);
        g.patronymic = takeField(rest);
        g.birthDate = takeField(rest).replace(u'/', u'.');
        g.diplomaSN = takeField(rest);
        g.issueDate = takeField(rest).replace(u'/', u'.');

        // Simplifying removes the double blank that an empty first name would leave, so the check
        // sees the name as a reader would.
        const QString name = QStringList{g.surname, g.firstName, g.patronymic}.join(u' ').simplified();
        if (const QString why = ImportChecks::nameProblem(name); !why.isEmpty())
            throw lineError(g.line, QStringLiteral("поля 1–3: ") + why);
        // The pointers let both dates be checked and rewritten in place, while the numbers 4 and 6
        // serve the error message. The message is built from the text as read, before forRecord
        // replaces it.
        for (auto [field, date] : {std::pair{4, &g.birthDate}, std::pair{6, &g.issueDate}}) {
            QDate read;
            if (!ImportDate::read(*date, read))
                throw lineError(g.line, QStringLiteral("поле %1: %2.").arg(field).arg(ImportDate::problem(*date)));
            *date = ImportDate::forRecord(*date);
        }

        // What is left holds pairs of a quoted name and a mark. From "Math",5,"Physics",4 the
        // first round takes Math and 5 and leaves "Physics",4, for the next. Because the name is
        // read between quotes, a comma inside it does not split it.
        QString part = rest + u',';
        for (;;) {
            skipPast(part, u'"');
            const QString name = takeUntil(part, u'"');
            skipPast(part, u',');
            const QString mark = takeUntil(part, u',');
            // A discipline without a mark is left out and the loop goes on; a mark that is present
            // must be a whole number, or the entire file is refused.
            if (!mark.isEmpty()) {
                bool ok = false;
                const int value = mark.trimmed().toInt(&ok);
                if (!ok)
                    throw ExchangeError(QStringLiteral("Файл «%1», строка %2: оценка «%3» дисциплины «%4» "
                                                       "не является целым числом.")
                                            .arg(ExchangeTextFile::displayName(fileName)).arg(g.line)
                                            .arg(mark, name));
                g.disciplines.append({name, value});
            }
            // An empty name ends the list. Exhausted text gives one too, so the loop cannot run
            // forever.
            if (name.isEmpty())
                break;
        }
        graduates.append(g);
    }
    return graduates;
}

IsecubImport::IsecubImport(TGradixZQuery &workQuery, DeclensionAdapter &declension)
    : q_(workQuery), declension_(declension)
{
}

// The keys are card field names, which MapCardFields later matches to journal columns through the
// field-type map. The full name is put together once and used both as it is and for its declined
// form.
TSettings IsecubImport::cardOf(const Graduate &g) const
{
    const QString fio = g.surname + u' ' + g.firstName + u' ' + g.patronymic;
    TSettings card;
    card.SetValue(QStringLiteral("FIOEdit"), fio);
    card.SetValue(QStringLiteral("DFIOEdit"), declension_.DeclineFullName(fio, 3, -1));
    card.SetValue(QStringLiteral("BirthDayEdit"), g.birthDate);
    card.SetValue(QStringLiteral("DiplomSNEdit"), g.diplomaSN);
    card.SetValue(QStringLiteral("VidDateEdit"), g.issueDate);
    return card;
}

ImportResult IsecubImport::importFile(const QString &fileName, ExchangeProgress *progress)
{
    ImportResult result;
    QList<Graduate> graduates;
    try {
        // Lines skipped by parse go straight into the result, so they are known even if a later
        // line makes it throw.
        graduates = parse(ExchangeTextFile::readLines(fileName), fileName, &result.skipped);
    } catch (const ExchangeError &e) {
        result.error = e.text();
        return result;
    }

    const TSettings fieldTypeMap = RecordWriter::readFieldTypeMap();
    RecordWriter writer(q_);
    WholeCardWriter cards(q_);
    if (progress)
        progress->start(QStringLiteral("Импорт из ИС ЭКУБ"), int(graduates.size()));
    for (int i = 0; i < graduates.size(); ++i) {
        if (progress && !progress->advance(i)) {
            result.cancelled = true;
            break;
        }
        const Graduate &g = graduates.at(i);
        TSettings columns;
        // Every mapped column is listed once with an empty value, even when several card fields
        // share it, before the card's values are mapped onto the list.
        for (int m = 0; m < fieldTypeMap.count(); ++m)
            if (!fieldTypeMap.name(m).isEmpty() && !columns.contains(fieldTypeMap.value(m)))
                columns.AddLine(fieldTypeMap.value(m) + u'=');
        RecordWriter::MapCardFields(cardOf(g), columns, false, fieldTypeMap);
        try {
            // The student row and its disciplines belong to one unit, so a failing discipline does
            // not leave a card with half its marks. The row goes first because the disciplines
            // need its id.
            cards.inCard([&] {
                const QString id = writer.InsertStudentRow(columns);
                for (const auto &[name, mark] : g.disciplines)
                    q_.exec(QStringLiteral("insert into disciplines (name, time_all, time_aud, ball, student_id) "
                                           "values (?, 0, 0, ?, ?)"),
                            {name, mark, id.toLongLong()});
            });
        } catch (const JournalError &e) {
            // The line number kept in the graduate is used here, as the loop index does not count
            // blank lines or the two leading ones.
            result.error = QStringLiteral("Файл «%1», строка %2: %3")
                               .arg(ExchangeTextFile::displayName(fileName)).arg(g.line).arg(e.text());
            break;
        }
        // Counted only after the card was written without an exception, so the failed graduate is
        // not included in the number shown to the user.
        ++result.written;
    }
    // Reached after a full run, a stop and a journal error alike, so the cards finished before an
    // early end are handled the same way.
    cards.commit(result);
    if (progress)
        progress->finish();
    return result;
}
