/*
 * Prepares what is shown of a CSV file before its import: column captions, the first lines cut
 * into fields, and a guess whether the first line is a header. The guess first compares the fields
 * with a list of known column names and, if none matches, compares the sex column of the first two
 * lines.
 */
#include "exchange/CsvPreview.h"

#include <QSet>

namespace {

// Brings spellings of a column name together: "Ф.И.О." becomes "фио" and "Ф. И. О." becomes "ф и
// о". Inner blanks stay, which is why both forms are in the word list.
QString normalized(const QString &field)
{
    QString s = field.trimmed().toLower();
    s.replace(u'ё', u'е');
    s.remove(u'.');
    return s;
}

// Words a header line of a group list holds; compared lower-case, "ё" as "е",
// no dots.
const QSet<QString> &headerWords()
{
    // Entries must be written as normalized() returns them; one with a capital, a dot or "ё" would
    // never match.
    static const QSet<QString> words{
        QStringLiteral("фио"),
        QStringLiteral("ф и о"),
        QStringLiteral("фамилия"),
        QStringLiteral("имя"),
        QStringLiteral("отчество"),
        QStringLiteral("пол"),
        QStringLiteral("фамилия имя отчество"),
        QStringLiteral("фамилия, имя, отчество"),
        QStringLiteral("фио в дательном падеже"),
        QStringLiteral("дательный падеж"),
        QStringLiteral("снилс"),
        QStringLiteral("гражданство"),
        QStringLiteral("оксм"),
        QStringLiteral("форма обучения"),
        QStringLiteral("источник финансирования"),
        QStringLiteral("финансирование"),
        QStringLiteral("выпускник"),
        QStringLiteral("студент"),
        QStringLiteral("fio"),
        QStringLiteral("f"),
        QStringLiteral("i"),
        QStringLiteral("o"),
        QStringLiteral("sex"),
        QStringLiteral("dfio"),
        QStringLiteral("snils"),
        QStringLiteral("oksm"),
        QStringLiteral("forma"),
        QStringLiteral("finans"),
        QStringLiteral("№"),
        QStringLiteral("n"),
        QStringLiteral("№ п/п"),
        QStringLiteral("n п/п"),
    };
    return words;
}

bool isSexLetter(const QString &field)
{
    const QString s = field.trimmed().toUpper();
    return s == u"М" || s == u"Ж";
}

} // namespace

// The captions stand in the same order as the codes of csvImportFieldNames, so a change to one
// list needs the same change in the other.
QStringList CsvPreview::columnMeanings(CsvLayout layout)
{
    const QStringList registerFields{QStringLiteral("СНИЛС"), QStringLiteral("Гражданство (код ОКСМ)"),
        QStringLiteral("Форма обучения"), QStringLiteral("Источник финансирования")};
    const QStringList tail{QStringLiteral("Пол (М или Ж)"), QStringLiteral("ФИО в дательном падеже")};
    if (layout == CsvLayout::OneField)
        return QStringList{QStringLiteral("Фамилия, имя, отчество")} + tail + registerFields;
    return QStringList{QStringLiteral("Фамилия"), QStringLiteral("Имя"), QStringLiteral("Отчество")} + tail
        + registerFields;
}

QList<QStringList> CsvPreview::rows(const QStringList &lines, int count)
{
    QList<QStringList> result;
    for (int i = 0; i < lines.size() && i < count; ++i)
        result << SplitCsvLine(lines.at(i));
    return result;
}

bool CsvPreview::looksLikeHeader(const QStringList &lines, CsvLayout layout)
{
    if (lines.isEmpty())
        return false;
    const QStringList first = SplitCsvLine(lines.first());
    // One known name is enough, whichever column it stands in.
    for (const QString &field : first)
        if (headerWords().contains(normalized(field)))
            return true;
    // A header in words of its own: its sex column holds no sex letter where the
    // graduates below have one.
    const int sexField = int(csvImportFieldNames(layout).indexOf(QStringLiteral("SEX")));
    const QString firstSex = first.value(sexField).trimmed();
    // For the one-field layout, "Учащийся;Пол (М/Ж)" above "Иванов Иван;М" is a header by this
    // test. A file of one line, or a first line with its sex field blank or missing, is decided by
    // the names alone.
    return lines.size() > 1 && !firstSex.isEmpty() && !isSexLetter(firstSex)
        && isSexLetter(SplitCsvLine(lines.at(1)).value(sexField));
}
