/*
 * Turns the students of a journal into rows of 45 text values and passes them to a caller-supplied
 * writer. exportRows drives the work: collect runs the select, asks the details source about each
 * graduate and builds the row, and the writer is called only once the whole list exists. The
 * position in a row is the only link between a value, its dBase name and its date flag, so
 * collect, dbaseFieldNames, isDateField and headerLine must change together. The remaining
 * functions are text helpers with no state of their own.
 */
#include "exchange/GraduateExportRows.h"
#include "core/JournalDate.h"
#include "journal/JournalError.h"
#include "exchange/ExportFile.h"

#include "exchange/ExchangeProgress.h"
#include "exchange/ExportDetails.h"
#include "journal/TGradixZQuery.h"

#include <QDate>

namespace GraduateExportRows {

namespace {

// A missing column and a NULL both give an empty text, so the select may leave columns out. Text
// that does not read as a date is passed on trimmed instead of being dropped.
QString dateText(const TGradixZQuery &q, const char *column)
{
    if (!q.hasColumn(QLatin1String(column)) || q.isNull(QLatin1String(column)))
        return {};
    const QString raw = q.text(QLatin1String(column)).trimmed();
    const QDate date = JournalDate::read(raw);
    return date.isValid() ? JournalDate::toCard(date) : raw; // whatever was stored, when no date
}

QString text(const TGradixZQuery &q, const char *column)
{
    return q.hasColumn(QLatin1String(column)) ? q.text(QLatin1String(column)) : QString();
}

// Only "0" and "1" are translated; NULL, a missing column or any other value gives an empty text,
// so an unknown flag is not exported as a "no".
QString flagText(const TGradixZQuery &q, const char *column, const QString &zero, const QString &one)
{
    const QString v = text(q, column).trimmed();
    return v == u"0" ? zero : v == u"1" ? one : QString();
}

} // namespace

// These names stand for indexes 29 to 44 of a row, in the same order, with a ";" closing the last
// one too.
QString headerLine()
{
    return QStringLiteral("BIRTHDAY;INTEST;VKR_BALL;GAK_BALL;DFIO;PRED_DOC_NOM;PRED_DOC_YEAR;INYEAR;SROK;"
                          "NAM_SPECIALIZE;UZ_END;UZ_IN;SCHOOL;PRED_DOC_NAME;GAK;VKR;");
}

// The order is that of the values in collect. Some names are shorter than in headerLine
// (PRED_DOC_NOM is PRED_NOM here) to stay within ten characters.
const QStringList &dbaseFieldNames()
{
    static const QStringList names{
        "KNIGA_IND", "REG_NOM", "POLE_3", "FIO", "SPECIALN", "SPEC_KOD", "SPEC_SPRAV", "STEPEN",
        "KOD_OKSO", "KVALIFY", "END_YEAR", "OTLICHIE", "DIPL_SER", "DIPL_NOM", "VID_DATE", "RESH_DATE",
        "PROT_GAK", "PRIK_DATE", "PRIK_NOM", "POLE_20", "POLE_21", "DUBLIKAT", "POLE_23", "POLE_24",
        "POLE_25", "POLE_26", "POLE_27", "POLE_28", "POLE_29", "BIRTHDAY", "INTEST", "VKR_BALL",
        "GAK_BALL", "DFIO", "PRED_NOM", "PRED_YEAR", "INYEAR", "SROK", "NAM_SPEC", "UZ_END",
        "UZ_IN", "SCHOOL", "PRED_NAME", "GAK", "VKR"};
    return names;
}

// These are the indexes where collect puts vid_date, resh_date, prikaz_date and birth_date;
// inserting a value before any of them shifts the numbers.
bool isDateField(int index)
{
    return index == 14 || index == 15 || index == 17 || index == 29;
}

QString lineSafe(const QString &value)
{
    QString safe = value;
    // The pair goes first, so that a CR LF becomes one blank and not two: "a\r\nb;c" gives "a
    // b,c".
    safe.replace(QLatin1String("\r\n"), QLatin1String(" "));
    safe.replace(u'\r', u' ');
    safe.replace(u'\n', u' ');
    safe.replace(u';', u',');
    return safe;
}

QString changeNote(const QStringList &row, int field, const QString &before, const QString &after)
{
    // Line breaks are drawn as a visible sign to keep the note on one line, and a text over 60
    // characters is cut there and marked with an ellipsis.
    const auto shown = [](const QString &v) {
        QString s = v;
        s.replace(QLatin1String("\r\n"), QStringLiteral("↵")).replace(u'\r', QStringLiteral("↵"))
            .replace(u'\n', QStringLiteral("↵"));
        return s.size() > 60 ? s.left(60) + QStringLiteral("…") : s;
    };
    return QStringLiteral("«%1», %2: «%3» записано как «%4»")
        .arg(row.value(fioField), dbaseFieldNames().value(field), shown(before), shown(after));
}

QStringList splitFullName(const QString &fio)
{
    const qsizetype first = fio.indexOf(u' ');
    if (first < 0)
        return {fio, QString(), QString()};
    const qsizetype second = fio.indexOf(u' ', first + 1);
    if (second < 0)
        return {fio.left(first), fio.mid(first + 1), QString()};
    return {fio.left(first), fio.mid(first + 1, second - first - 1), fio.mid(second + 1)};
}

// The same query object serves the count and then the select, so the first must be closed before
// the second opens. The count covers the whole students table and only sets the length of the
// progress display.
QList<QStringList> collect(TGradixZQuery &q, const QString &selectStatement, ExportDetailsSource &details,
                           ExchangeProgress *progress, bool &abandoned)
{
    abandoned = false;
    int total = 0;
    q.open(QStringLiteral("select count(*) from students"));
    total = q.text(0).toInt();
    q.close();

    QList<QStringList> rows;
    details.startExport();
    if (progress)
        progress->start(QStringLiteral("Экспорт выпускников"), total);
    for (q.open(selectStatement); !q.eof(); q.next()) {
        if (progress && !progress->advance(int(rows.size()))) {
            abandoned = true;
            break;
        }
        // No details means the user stopped, which ends the walk just as a refused progress step
        // does.
        const std::optional<ExportDetails> d = details.detailsFor(text(q, "FIO"), text(q, "specialnost"));
        if (!d) {
            abandoned = true;
            break;
        }
        // A graduate's own codes, a NULL being none: never the previous graduate's.
        const QString specKod = text(q, "spec_kod");
        const QString specSprav = text(q, "spec_sprav");

        const QString sn = text(q, "diplom_sn");
        // The series is the text before the first blank and the number is the rest: "AB 12 345"
        // gives "AB" and "12 345". Without a blank the whole text is the number and the series
        // stays empty.
        const qsizetype blank = sn.indexOf(u' ');
        QStringList row;
        row << d->bookIndex << text(q, "diplom_regnum") << QString() << text(q, "FIO") << text(q, "specialnost")
            << specKod << specSprav << d->degreeLetter() << d->oksoCode << text(q, "kvalify")
            << text(q, "zakonchil_god")
            << flagText(q, "diplom_otl", QStringLiteral("НЕТ"), QStringLiteral("ДА"))
            << (blank < 0 ? QString() : sn.left(blank)) << (blank < 0 ? sn : sn.mid(blank + 1))
            << dateText(q, "vid_date") << dateText(q, "resh_date") << d->gakProtocol
            << dateText(q, "prikaz_date") << text(q, "prikaz_num") << QString() << QString()
            << flagText(q, "diplom_dublikat", QStringLiteral("В"), QStringLiteral("Д"));
        // Seven empty values fill indexes 22 to 28, so that birth_date lands on index 29.
        for (int i = 0; i < 7; ++i)
            row << QString();
        row << dateText(q, "birth_date") << text(q, "in_test") << text(q, "diplom_mark") << text(q, "gak_mark")
            << text(q, "dat_FIO") << text(q, "dok_pred_num") << text(q, "dok_pred_year")
            << text(q, "postupil_god") << text(q, "srok_obuch") << text(q, "specialize")
            << text(q, "uz_zakonchil") << text(q, "uz_postupil") << text(q, "school") << text(q, "dok_pred")
            << text(q, "gak") << text(q, "diplom_work");
        rows.append(row);
    }
    q.close();
    if (progress)
        progress->finish();
    // Rows gathered before the stop are dropped, so a caller cannot take a partial list for a full
    // one.
    if (abandoned)
        rows.clear();
    return rows;
}

ExportResult exportRows(TGradixZQuery &query, const QString &selectStatement, const QString &fileName,
                        const QString &extension, ExportDetailsSource &details, ExchangeProgress *progress,
                        const RowsWriter &write)
{
    ExportResult result;
    result.fileName = ExportFile::withExtension(fileName, extension);
    QList<QStringList> rows;
    try {
        // result.abandoned is set by collect through the reference, which tells a stopped export
        // from a journal with no graduates.
        rows = collect(query, selectStatement, details, progress, result.abandoned);
    } catch (const JournalError &e) {
        result.error = e.text();
        return result;
    }
    if (result.abandoned)
        return result;
    result.graduates = int(rows.size());
    result.error = write(result.fileName, rows, result.changes);
    // A failed write leaves no file, so notes about changed values in it would mislead.
    if (!result.error.isEmpty())
        result.changes.clear();
    return result;
}

} // namespace GraduateExportRows
