/*
 * Holds the tables of card fields, lists and default marks, and builds the keys under which their
 * values are stored. The tables are local statics, filled on first call and never changed, so
 * references and pointers handed out stay good while the program runs. Field and list lookups
 * search these tables, and the key builders rely on the prefixes found there. The remaining
 * functions turn single values into text or check the row counts of a whole card.
 */
#include "cards/CardKeys.h"

#include "core/TSettings.h"

#include <QDate>
#include <cmath>

namespace CardKeys {

const QList<StudentField> &studentFields()
{
    using F = FieldForm;
    // The last number is a sum of bits: 1 marks a personal field, 2, 4 and 8 hide it in kinds 1, 2
    // and 3. So 3 is personal and hidden for a class, 14 is hidden in all three kinds, and 0 is
    // shown everywhere. The order of entries is the order in which cards are written.
    static const QList<StudentField> fields = {
        {"BirthDayEdit", "Дата рождения:", "", F::Date, 1},
        {"VstIspEdit", "Вступительные испытания:", "", F::Position, 3},
        {"VKRBallEdit", "Оценка:", "", F::Position, 3},
        {"GAKBallEdit", "Оценка:", "", F::Position, 3},
        {"FIOEdit", "Фамилия, имя и отчество:", "", F::Text, 1},
        {"ExcellentCB", "С отличием", "", F::Flag, 3},
        {"DublicatCB", "Дубликат", "", F::Flag, 3},
        {"DiplomSNEdit", "Серия и номер документа:", "", F::Text, 1},
        {"DiplomRegNumEdit", "Рег. номер:", "", F::Text, 3},
        {"DFIOEdit", "Дательный падеж:", "", F::Text, 4},
        {"DocNEdit", "Номер:", "", F::Text, 3},
        {"DYearEdit", "в", "году", F::Digits, 3},
        {"UzEndYear", "в", "году", F::Digits, 3},
        {"UzInYear", "поступил(а) в", "году", F::Digits, 3},
        {"SrokEdit", "Срок обучения:", "", F::Text, 2},
        {"SpecialnostEdit", "Специальность:", "", F::Text, 2},
        {"SpecializyEdit", "Специализация:", "", F::Text, 2},
        {"ReshDateEdit", "Дата протокола ГАК:", "", F::Date, 0},
        {"VidDateEdit", "Дата выдачи:", "", F::Date, 0},
        {"PrikazDateEdit", "Дата приказа об отчислении:", "", F::Date, 2},
        {"PrikazNumEdit", "Номер приказа об отчислении:", "", F::Text, 2},
        {"SpecKodEdit", "Код специальности:", "", F::Text, 4},
        {"SpecSpravEdit", "", "", F::Text, 2},
        {"SexBox", "Пол", "", F::Sex, 1},
        {"BirthPlaceEdit", "Место рождения:", "", F::Text, 4},
        {"ReshNumEdit", "№ протокола ГАК:", "", F::Text, 2},
        {"DocSEdit", "Серия:", "", F::Text, 3},
        {"PredDocStrEdit", "Страниц в приложении:", "", F::Digits, 0},
        {"KvalifyLevelEdit", "Специальное звание:", "", F::Text, 2},
        {"PodgotovkaEdit", "подготовки:", "", F::Text, 8},
        {"UzPMemo", "Поступил(а) в:", "", F::Memo, 2},
        {"UzEMemo", "Завершил(а):", "", F::Memo, 3},
        {"SchoolMemo", "Выданный:", "", F::Memo, 3},
        {"DocMemo", "Документ:", "", F::Memo, 3},
        {"GakMemo", "Междисц. ГЭК:", "", F::Memo, 3},
        {"VKRMemo", "Выпускная работа:", "", F::Memo, 3},
        {"SrokGosEdit", "Длительность итоговой аттестации, недель:", "", F::Text, 2},
        // Credit units belong to university documents; no college document prints them.
        {"ZEGosEdit", "Трудоемкость итоговой аттестации (зач. единиц):", "", F::Text, 14},
        {"AllProgrammEdit", "Общая трудоемкость образовательной программы, недель", "", F::Text, 0},
        {"AllProgrammAudEdit", "в том числе аудиторных часов", "", F::Text, 0},
        {"KvalifyEdit", "Квалификация:", "", F::Text, 2},
        {"DiplomOEdit", "Диплом:", "", F::Text, 2},
    };
    return fields;
}

const StudentField *studentField(const QString &key)
{
    // Letter case is ignored as in the card keys themselves; callers must expect nullptr for an
    // unknown key.
    for (const StudentField &f : studentFields())
        if (key.compare(QLatin1String(f.key), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

QString hoursCaption(const QString &key)
{
    if (key.compare(QLatin1String("AllProgrammEdit"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Общий объём образовательной программы, академических часов");
    if (key.compare(QLatin1String("SrokGosEdit"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Объём итоговой аттестации, академических часов");
    const StudentField *f = studentField(key);
    // An unknown key stands as its own caption; a known one loses its colon, so "Оценка:" gives
    // "Оценка".
    QString text = f ? QString::fromUtf8(f->caption).trimmed() : key;
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

bool groupHides(int group, int kind)
{
    // The range check keeps the shift within an int, and a kind outside it hides nothing. Group 3
    // in kind 1 gives 3 & 2, hidden; in kind 2 it gives 3 & 4, shown.
    return kind >= 0 && kind < 31 && (group & (1 << kind)) != 0;
}

bool groupIsPersonal(int group)
{
    return (group & 1) != 0;
}

const QList<CardList> &cardLists()
{
    static const QList<CardList> lists = [] {
        QList<CardList> made;
        for (const CardListTables::ListTable &t : CardListTables::all()) {
            // Headers and widths start with an entry for the number column, 40 pixels wide, so
            // that their indexes equal grid column numbers; the table's own cells follow from 1.
            // The column count leaves the number column out.
            CardList l{t.id, t.countKey, t.prefix, t.cellCount(), t.table, {QStringLiteral("№ п/п")}, {40}};
            for (const CardListTables::Cell &c : t.cells) {
                l.headers << QString::fromUtf8(c.header);
                l.widths << c.width;
            }
            made << l;
        }
        return made;
    }();
    return lists;
}

const CardList &cardList(ListId id)
{
    for (const CardList &l : cardLists())
        if (l.id == id)
            return l;
    // Each ListId passed in must have its table in CardListTables::all(); reaching this point is
    // undefined behaviour, not an error that can be caught.
    Q_UNREACHABLE();
}

QString cellKey(const CardList &list, int row, int column)
{
    // Row 3, column 2 of the list with prefix "Kurs" gives "Kurs_3_2".
    return QStringLiteral("%1_%2_%3").arg(QLatin1String(list.prefix)).arg(row).arg(column);
}

QString cellKey(ListId id, int row, int column)
{
    return cellKey(cardList(id), row, column);
}

int markColumn(ListId id)
{
    return CardListTables::of(id).markCell();
}

QString markKey(int code)
{
    return QStringLiteral("m%1").arg(code);
}

QString entranceKey(int code)
{
    return QStringLiteral("ii%1").arg(code);
}

const QStringList &defaultMarkList()
{
    // Entries run without gaps from firstMarkCode, so the index is the code less 2: "5. отлично"
    // stands at index 3.
    static const QStringList list = {
        QStringLiteral("2. неудовлетворительно"), QStringLiteral("3. удовлетворительно"),
        QStringLiteral("4. хорошо"), QStringLiteral("5. отлично"), QStringLiteral("6. зачтено"),
        QStringLiteral("7. не выполнял(а)"), QStringLiteral("8. не защищал(а)"),
        QStringLiteral("9. освобожден"),
    };
    return list;
}

const QStringList &defaultEntranceList()
{
    // Here the index is the code less 1.
    static const QStringList list = {
        QStringLiteral("1. сдал"), QStringLiteral("2. сдала"), QStringLiteral("3. не предусмотрены"),
    };
    return list;
}

QString entryWords(const QString &entry)
{
    const qsizetype dot = entry.indexOf(u'.');
    // Only the first dot divides, so later dots stay in the words; an entry without a dot is
    // returned whole.
    return (dot < 0 ? entry : entry.mid(dot + 1)).trimmed();
}

QString formatReal(double value)
{
    // Infinity and NaN leave early, since they cannot be converted to an integer below.
    if (!std::isfinite(value))
        return QString::number(value);
    // The limit keeps the value well inside qint64, where a double still holds whole numbers
    // exactly.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    QString text = QString::number(value, 'f', 10);
    // 1.5 is first "1.5000000000" and shrinks to "1.5". The dot stops the loop before it reaches
    // zeros of the whole part: a value that rounds to "0.0000000000" ends as "0.", then "0". The
    // comma is put in last because these tests look for a dot.
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    text.replace(u'.', u',');
    return text;
}

QString listCountProblem(const TSettings &card)
{
    for (const CardList &list : cardLists()) {
        const QString key = QString::fromLatin1(list.countKey);
        const QString value = card.GetValue(key).trimmed();
        bool ok = false;
        const qint64 count = value.toLongLong(&ok);
        // A count of 1000 passes and 1001 is reported. A missing or wordy value passes too, but a
        // long one that starts with a digit and will not convert, such as twenty nines, is
        // reported as too large. The size test also keeps front() from being called on an empty
        // string.
        if ((ok && (count < 0 || count > maxListRows)) || (!ok && value.size() > 9 && value.front().isDigit()))
            return key + u'=' + value;
    }
    return {};
}

} // namespace CardKeys
