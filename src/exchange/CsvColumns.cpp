#include "exchange/CsvColumns.h"

#include "exchange/ImportChecks.h"
#include "exchange/ParseImportDate.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>

namespace {

// A header's name as it is compared: lower case, "ё" as "е", without spaces, dots,
// commas, dashes and brackets.
QString normalized(const QString &field)
{
    QString s = field.toLower();
    s.replace(u'ё', u'е');
    static const QRegularExpression noise(QStringLiteral("[\\s.,\\-_()/]"));
    s.remove(noise);
    return s;
}

const QHash<QString, QString> &namedColumns()
{
    static const QHash<QString, QString> names = [] {
        const QList<std::pair<QString, QStringList>> words{
            {QStringLiteral("FIO"),
             {QStringLiteral("ФИО"), QStringLiteral("Ф.И.О."), QStringLiteral("Фамилия, имя, отчество"),
              QStringLiteral("Фамилия, имя и отчество"), QStringLiteral("Выпускник"), QStringLiteral("Студент"),
              QStringLiteral("Обучающийся"), QStringLiteral("FIO")}},
            {QStringLiteral("F"), {QStringLiteral("Фамилия"), QStringLiteral("F")}},
            {QStringLiteral("I"), {QStringLiteral("Имя"), QStringLiteral("I")}},
            {QStringLiteral("O"), {QStringLiteral("Отчество"), QStringLiteral("O")}},
            {QStringLiteral("SEX"), {QStringLiteral("Пол"), QStringLiteral("Пол (М или Ж)"), QStringLiteral("SEX")}},
            {QStringLiteral("DFIO"),
             {QStringLiteral("ФИО в дательном падеже"), QStringLiteral("Дательный падеж"), QStringLiteral("DFIO")}},
            {QStringLiteral("BIRTH"),
             {QStringLiteral("Дата рождения"), QStringLiteral("Дата рожд."), QStringLiteral("День рождения"),
              QStringLiteral("BIRTH")}},
            {QStringLiteral("SNILS"), {QStringLiteral("СНИЛС"), QStringLiteral("SNILS")}},
            {QStringLiteral("OKSM"),
             {QStringLiteral("Гражданство"), QStringLiteral("Гражданство (код ОКСМ)"), QStringLiteral("ОКСМ"),
              QStringLiteral("OKSM")}},
            {QStringLiteral("FORMA"), {QStringLiteral("Форма обучения"), QStringLiteral("FORMA")}},
            {QStringLiteral("FINANS"),
             {QStringLiteral("Источник финансирования"), QStringLiteral("Финансирование"),
              QStringLiteral("FINANS")}},
        };
        QHash<QString, QString> h;
        for (const auto &[code, list] : words)
            for (const QString &w : list)
                h.insert(normalized(w), code);
        return h;
    }();
    return names;
}

bool isSexLetter(const QString &s)
{
    const QString t = s.trimmed().toUpper();
    return t == u"М" || t == u"Ж" || t == u"M";
}

} // namespace

namespace CsvColumns {

const QList<Meaning> &meanings()
{
    static const QList<Meaning> list{
        {QString(), QStringLiteral("не импортируется")},
        {QStringLiteral("FIO"), QStringLiteral("Фамилия, имя, отчество")},
        {QStringLiteral("F"), QStringLiteral("Фамилия")},
        {QStringLiteral("I"), QStringLiteral("Имя")},
        {QStringLiteral("O"), QStringLiteral("Отчество")},
        {QStringLiteral("SEX"), QStringLiteral("Пол (М или Ж)")},
        {QStringLiteral("BIRTH"), QStringLiteral("Дата рождения")},
        {QStringLiteral("DFIO"), QStringLiteral("ФИО в дательном падеже")},
        {QStringLiteral("SNILS"), QStringLiteral("СНИЛС")},
        {QStringLiteral("OKSM"), QStringLiteral("Гражданство (код ОКСМ)")},
        {QStringLiteral("FORMA"), QStringLiteral("Форма обучения")},
        {QStringLiteral("FINANS"), QStringLiteral("Источник финансирования")},
    };
    return list;
}

QString caption(const QString &code)
{
    for (const Meaning &m : meanings())
        if (m.code == code)
            return m.caption;
    return meanings().first().caption;
}

QStringList positional(CsvLayout layout)
{
    return csvImportFieldNames(layout);
}

QStringList fromHeader(const QString &headerLine)
{
    QStringList codes;
    for (const QString &field : SplitCsvLine(headerLine)) {
        const QString code = namedColumns().value(normalized(field));
        codes << (codes.contains(code) ? QString() : code);
    }
    return codes;
}

bool namesColumns(const QStringList &codes)
{
    for (const QString &c : codes)
        if (!c.isEmpty())
            return true;
    return false;
}

QStringList ignoredColumns(const QString &headerLine, const QStringList &codes)
{
    QStringList ignored;
    const QStringList fields = SplitCsvLine(headerLine);
    for (int i = 0; i < fields.size(); ++i)
        if (codes.value(i).isEmpty())
            ignored << QStringLiteral("%1 «%2»").arg(i + 1).arg(fields.at(i).trimmed());
    return ignored;
}

QString misfit(const QString &code, const QString &value)
{
    const QString v = value.trimmed();
    if (v.isEmpty() || code.isEmpty())
        return {};
    if (code == u"SEX")
        return isSexLetter(v) ? QString() : QStringLiteral("«%1» — не пол (М или Ж)").arg(v);
    if (code == u"BIRTH") {
        QDate d;
        return ImportDate::read(v, d) ? QString() : QStringLiteral("«%1» — не дата").arg(v);
    }
    if (code == u"SNILS") {
        QString digits = v;
        digits.remove(QRegularExpression(QStringLiteral("[\\s-]")));
        static const QRegularExpression eleven(QStringLiteral("^\\d{11}$"));
        return eleven.match(digits).hasMatch() ? QString() : QStringLiteral("«%1» — не СНИЛС (11 цифр)").arg(v);
    }
    if (code == u"FIO" || code == u"F" || code == u"I" || code == u"O" || code == u"DFIO") {
        static const QRegularExpression notName(QStringLiteral("[0-9]"));
        if (v.contains(notName) || isSexLetter(v))
            return QStringLiteral("«%1» — не %2").arg(v, code == u"FIO" || code == u"DFIO" ? QStringLiteral("ФИО")
                                                                                             : caption(code).toLower());
    }
    return {};
}

bool namesGraduate(const QStringList &codes)
{
    return codes.contains(QStringLiteral("FIO")) || codes.contains(QStringLiteral("F"));
}

QString layoutKey(const QString &firstLine, bool header, CsvLayout layout)
{
    QString text;
    if (header) {
        QStringList names;
        for (const QString &f : SplitCsvLine(firstLine))
            names << normalized(f);
        text = QStringLiteral("header:") + names.join(u';');
    } else {
        text = QStringLiteral("layout:%1:%2").arg(int(layout)).arg(SplitCsvLine(firstLine).size());
    }
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

QString toText(const QStringList &codes)
{
    return codes.join(u',');
}

QStringList fromText(const QString &text)
{
    QStringList codes = text.split(u',');
    for (QString &c : codes)
        if (!c.isEmpty() && caption(c) == meanings().first().caption)
            c.clear(); // a code this program no longer knows
    return codes;
}

} // namespace CsvColumns
