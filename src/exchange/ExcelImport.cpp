/*
 * Turns spreadsheet rows into journal cards, one row per graduate. Captions built from the field
 * list and the template's disciplines fix the order of values, and the same index addresses a
 * caption, a sheet column and a fetched value. fetch reads the values, problem checks them, and
 * importGraduates settles duplicates before it writes anything. For each remaining graduate
 * preparedList layers the sheet over the template card, and the result is split into columns and
 * card for the writer.
 */
#include "exchange/ExcelImport.h"

#include <algorithm>

#include "cards/CardKeys.h"
#include "cards/DeclensionAdapter.h"
#include "exchange/CellFormats.h"
#include "exchange/EditorCard.h"
#include "exchange/ExchangeProgress.h"
#include "exchange/ImportChecks.h"
#include "exchange/ParseImportDate.h"
#include "exchange/TExcel.h"
#include "exchange/WholeCardWriter.h"
#include "journal/JournalError.h"
#include "journal/RecordWriter.h"

#include <QHash>

ExcelImport::ExcelImport(const TSettings &fieldList, const TSettings &templateCard)
    : fieldList_(fieldList), template_(templateCard), editorCard_(EditorCard::fromTemplate(templateCard))
{
    editorCard_.SetValue(QStringLiteral("SexBox"), QString());
    for (int i = 0; i + 1 < fieldList_.count(); ++i)
        captions_.append(fieldList_.name(i));
    // Taken before the disciplines are appended, so it marks the border in captions_: indexes
    // below it are field-list rows, and discipline k sits at fieldRows_ + k - 1.
    fieldRows_ = int(captions_.size());
    bool ok = false;
    const int d = template_.GetValue(QStringLiteral("DiscCount")).trimmed().toInt(&ok);
    // A DiscCount that is missing or no number leaves ok false and adds no disciplines; the 10000
    // cap bounds the loop for an absurd count. With DiscCount=3 the captions come from Disc_1_1,
    // Disc_2_1 and Disc_3_1.
    for (int k = 1; ok && k <= d && k <= 10000; ++k)
        captions_.append(template_.GetValue(QStringLiteral("Disc_%1_1").arg(k)));
}

TSettings ExcelImport::readFieldList()
{
    TSettings list;
    list.LoadSection(QString::fromLatin1(fieldListFile), QStringLiteral("main"));
    return list;
}

QList<QStringList> ExcelImport::fetch(const TExcel &book, int firstRow,
                                      const QList<std::optional<int>> &columns) const
{
    QList<QStringList> graduates;
    int lastFilled = 0;
    // Up to the sheet's last row: an empty row in between (a gap the office left) is no
    // end of the list.
    for (int g = 1; firstRow + g - 1 <= book.lastRow(); ++g) {
        QStringList values;
        bool filled = false;
        for (int i = 0; i < captions_.size(); ++i) {
            // A row without a column still adds an empty string, so values keep the same indexes
            // as captions_.
            const auto column = i < columns.size() ? columns.at(i) : std::nullopt;
            const QString text = column ? book.CellText(firstRow + g - 1, *column) : QString();
            filled = filled || !text.isEmpty();
            values.append(text);
        }
        graduates.append(values);
        if (filled)
            lastFilled = g;
    }
    // Cuts the empty rows after the last filled one. With firstRow 3, a last sheet row of 10 and
    // text last seen in row 7, eight rows are read, lastFilled is 5 and five remain. When nothing
    // was filled, the minimum of 1 leaves a single graduate of empty strings, even if the loop
    // never ran.
    graduates.resize(qMax(lastFilled, 1), QStringList(captions_.size(), QString()));
    return graduates;
}

// A cell holding just spaces counts as text here, as it does in fetch, so such a row is not
// skipped as empty.
bool ExcelImport::isEmptyRow(const QStringList &values)
{
    return std::all_of(values.begin(), values.end(), [](const QString &v) { return v.isEmpty(); });
}

namespace {

// Reduces header and caption to the same comparable form: "Дата рожд." becomes "датарожд".
// Lowercasing comes first so that a capital "Ё" is also caught by the replacement.
QString headerKey(const QString &text)
{
    QString s = text.toLower();
    s.replace(u'ё', u'е');
    QString key;
    for (const QChar c : s)
        if (c.isLetterOrNumber())
            key += c;
    return key;
}

} // namespace

QList<std::optional<int>> ExcelImport::columnsFromHeader(const TExcel &book, int headerRow, int lastColumn) const
{
    QHash<QString, int> byHeader;
    for (int c = 1; c <= lastColumn; ++c) {
        const QString key = headerKey(book.CellText(headerRow, c));
        // Keeps the leftmost column when two headers reduce to the same key. Empty keys stay out,
        // so a caption without letters or digits finds no column instead of matching a blank
        // header.
        if (!key.isEmpty() && !byHeader.contains(key))
            byHeader.insert(key, c);
    }
    QList<std::optional<int>> columns;
    for (const QString &caption : captions_) {
        const auto it = byHeader.constFind(headerKey(caption));
        columns.append(it == byHeader.constEnd() ? std::nullopt : std::optional<int>(*it));
    }
    return columns;
}

TSettings ExcelImport::sheetCard(const QStringList &values) const
{
    TSettings card;
    QString name, dativeCaption, sexCaption;
    // The card is keyed by caption, but the roles of name, dative and sex are recognised by the
    // field list's column name, so captions can be reworded in the field list without touching
    // this code.
    for (int i = 0; i < fieldRows_ && i < values.size(); ++i) {
        card.AddLine(captions_.at(i) + u'=' + values.at(i));
        const QString column = fieldList_.value(i);
        if (column == u"TFIO")
            name = values.at(i).simplified();
        else if (column == u"Tdat_FIO")
            dativeCaption = captions_.at(i);
        else if (column == u"Tsex")
            sexCaption = captions_.at(i);
    }
    if (!declension_ || name.isEmpty())
        return card;
    const QString sexLetter = sexCaption.isEmpty() ? QString() : card.GetValue(sexCaption).trimmed();
    int sex = DeclensionAdapter::sexFromLetter(sexLetter);
    // The sex is settled before the dative form because the declension depends on it. A letter
    // given by the sheet is used as it stands; a guess from the name is made when the field list
    // has a sex row and its cell is blank.
    if (!sexCaption.isEmpty() && sexLetter.isEmpty()) {
        sex = declension_->GetSex(name);
        card.SetValue(sexCaption, DeclensionAdapter::letterFromSex(sex));
    }
    if (!dativeCaption.isEmpty() && card.GetValue(dativeCaption).trimmed().isEmpty())
        card.SetValue(dativeCaption, declension_->DeclineFullName(name, 3, sex));
    return card;
}

TSettings ExcelImport::preparedList(const QStringList &values, const TSettings &fieldTypeMap) const
{
    TSettings prepared;
    // The order matters: the template card goes in first and the sheet's values are mapped over
    // it. The two sources need different maps, as the editor card is keyed by card fields and the
    // sheet card by captions.
    RecordWriter::MapCardFields(editorCard_, prepared, false, fieldTypeMap);
    RecordWriter::MapCardFields(sheetCard(values), prepared, false, fieldList_);

    // The template's lists as the editor fills them: hours, credit units and marks; a
    // mark the sheet gives replaces the template's.
    TSettings lists = editorCard_;
    const int markColumn = CardKeys::markColumn(CardKeys::ListId::Disc);
    for (int k = 1; k <= disciplineCount(); ++k) {
        // With 20 field rows, discipline 1 reads value 20 and discipline 2 value 21. A blank or
        // absent value leaves the template's mark in place.
        const QString mark = values.value(fieldRows_ + k - 1).trimmed();
        if (!mark.isEmpty())
            lists.SetValue(CardKeys::cellKey(CardKeys::ListId::Disc, k, markColumn), mark);
    }
    for (const CardKeys::CardList &l : CardKeys::cardLists()) {
        const QString count = QLatin1String(l.countKey);
        const QString prefix = QLatin1String(l.prefix) + u'_';
        for (int i = 0; i < lists.count(); ++i) {
            const QString name = lists.name(i);
            // Takes a list's count line as well as its cells, since the rows mean nothing without
            // their count. The underscore put in front also keeps these names from starting with
            // "D", which the date pass below relies on.
            if (name.compare(count, Qt::CaseInsensitive) == 0 || name.startsWith(prefix, Qt::CaseInsensitive))
                prepared.AddLine(u'_' + lists.line(i));
        }
    }

    // Runs after both mappings, so dates from the template and from the sheet get the same
    // conversion. The leading "D" of a column name marks a date, as in Dbirth_date; other lines
    // are copied unchanged.
    TSettings dated;
    for (int i = 0; i < prepared.count(); ++i) {
        const QString name = prepared.name(i);
        dated.AddLine(name.startsWith(u'D') ? name + u'=' + ImportDate::forRecord(prepared.value(i)) : prepared.line(i));
    }
    return dated;
}

QString ExcelImport::problem(const QList<QStringList> &graduates, const Places &places) const
{
    // Names the place of a value from zero-based indexes. With firstRow 2, graduate index 1 and
    // column 2 the message points to cell B3; without a known row or column it names the graduate
    // by number and the caption.
    const auto where = [&](int g, int i) {
        // 0: the column is not known.
        const int column = i < places.columns.size() ? places.columns.at(i).value_or(0) : 0;
        const QString caption = QStringLiteral("выпускник %1, «%2»").arg(g + 1).arg(captions_.at(i));
        if (places.firstRow < 1 || column == 0)
            return caption[0].toUpper() + caption.mid(1);
        return QStringLiteral("Ячейка %1%2 (%3)").arg(CellFormats::columnLetters(column)).arg(places.firstRow + g)
            .arg(caption);
    };
    for (int g = 0; g < graduates.size(); ++g) {
        const QStringList &values = graduates.at(g);
        // A lone empty graduate is still checked, because importGraduates writes it rather than
        // skipping it.
        if (graduates.size() > 1 && isEmptyRow(values))
            continue; // left out by the import
        for (int i = 0; i < captions_.size(); ++i) {
            const QString value = values.value(i);
            if (const QString why = ImportChecks::characterProblem(value); !why.isEmpty())
                return where(g, i) + QStringLiteral(": ") + why;
            const QString type = i < fieldRows_ ? fieldList_.value(i) : QString();
            QDate date;
            if (type.startsWith(u'D') && !ImportDate::read(value, date))
                return where(g, i) + QStringLiteral(": ") + ImportDate::problem(value) + u'.';
            // The name is checked in its simplified form, the form sheetCard passes to the
            // declension.
            if (type == u"TFIO")
                if (const QString why = ImportChecks::nameProblem(value.simplified()); !why.isEmpty())
                    return where(g, i) + QStringLiteral(": ") + why;
            if (i >= fieldRows_) {
                const QString mark = value.trimmed();
                // An empty mark passes, since preparedList then keeps the template's; anything
                // else must parse as a whole number.
                bool ok = mark.isEmpty();
                if (!ok)
                    mark.toInt(&ok);
                if (!ok)
                    return where(g, i) + QStringLiteral(": оценка «%1» не является кодом оценки (целым числом).")
                                             .arg(mark);
            }
        }
    }
    return {};
}

ImportResult ExcelImport::importGraduates(TGradixZQuery &workQuery, const QList<QStringList> &graduates,
                                          ExchangeProgress *progress, const Places &places) const
{
    ImportResult result;
    const TSettings fieldTypeMap = RecordWriter::readFieldTypeMap();
    // Both checks come before any writing or question to the user. A problem in the sheet takes
    // precedence over one in the template's dates, so a single message is reported.
    result.error = problem(graduates, places);
    if (const QString why = ImportChecks::templateDateProblem(template_, fieldTypeMap);
        result.error.isEmpty() && !why.isEmpty())
        result.error = QStringLiteral("Импорт невозможен: ") + why;
    if (!result.error.isEmpty())
        return result;

    // Holds indexes into graduates, not copies, so a duplicate can be struck out later without
    // shifting the numbers used in messages.
    QList<int> chosen;
    for (int g = 0; g < graduates.size(); ++g) {
        // An empty row between graduates is left out and listed (a sheet of no graduate
        // at all still gives its one empty card, as before).
        if (graduates.size() > 1 && isEmptyRow(graduates.at(g)))
            result.skipped.append({places.firstRow > 0 ? places.firstRow + g : g + 1, QStringLiteral("пустая строка")});
        else
            chosen.append(g);
    }
    if (duplicateRule_) {
        int nameRow = -1, birthRow = -1;
        for (int i = 0; i < fieldRows_; ++i) {
            if (nameRow < 0 && fieldList_.value(i) == u"TFIO")
                nameRow = i;
            if (birthRow < 0 && fieldList_.value(i) == u"Dbirth_date")
                birthRow = i;
        }
        QList<ImportDuplicates::Candidate> candidates;
        for (int g = 0; g < graduates.size(); ++g) {
            // Stays a null date when there is no birth date row; the candidate is then offered
            // with its name alone. Graduates without a name are not compared at all.
            QDate birth;
            if (birthRow >= 0 && birthRow < fieldRows_)
                ImportDate::read(graduates.at(g).value(birthRow), birth);
            const QString name = nameRow >= 0 && nameRow < fieldRows_ ? graduates.at(g).value(nameRow) : QString();
            if (!name.trimmed().isEmpty())
                candidates.append({places.firstRow > 0 ? places.firstRow + g : g + 1, name, birth});
        }
        // Reverses the place given to the candidate. With firstRow 2, graduate index 3 has place
        // 5, and 5 - 2 leads back to 3; without a sheet row, place 4 leads to the same index.
        const auto leaveOut = [&](int place) {
            chosen.removeOne(places.firstRow > 0 ? place - places.firstRow : place - 1);
        };
        // A false return means the user gave up; leaving here, before the writer exists, keeps the
        // journal unchanged.
        if (!ImportDuplicates::settle(ImportDuplicates::find(workQuery, candidates), duplicateRule_, result.skipped,
                                      leaveOut)) {
            result.cancelled = true;
            return result;
        }
    }

    WholeCardWriter writer(workQuery);
    if (progress)
        progress->start(QStringLiteral("Импорт из Excel"), int(chosen.size()));
    for (int n = 0; n < chosen.size(); ++n) {
        const int g = chosen.at(n);
        // Asked before card n is inserted, so n is the number of cards already finished and a stop
        // falls between two cards.
        if (progress && !progress->advance(n)) {
            result.cancelled = true;
            break;
        }
        TSettings columns, card;
        RecordWriter::SplitPreparedList(preparedList(graduates.at(g), fieldTypeMap), columns, card);
        try {
            writer.insertCard(columns, card);
        } catch (const JournalError &e) {
            // The first failing card ends the import; result.written keeps the count of those
            // inserted before it.
            result.error = QStringLiteral("Выпускник %1: %2").arg(g + 1).arg(e.text());
            break;
        }
        ++result.written;
    }
    // Reached after a full pass, a stop and a failed card alike, so cards inserted before a break
    // go through the same closing step.
    writer.commit(result);
    if (progress)
        progress->finish();
    return result;
}
