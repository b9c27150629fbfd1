#include "exchange/ExcelImport.h"

#include "exchange/CellFormats.h"
#include "exchange/ExchangeProgress.h"
#include "exchange/ImportChecks.h"
#include "exchange/ParseImportDate.h"
#include "exchange/TExcel.h"
#include "exchange/WholeCardWriter.h"
#include "journal/JournalError.h"
#include "journal/RecordWriter.h"

ExcelImport::ExcelImport(const TSettings &fieldList, const TSettings &templateCard)
    : fieldList_(fieldList), template_(templateCard)
{
    for (int i = 0; i + 1 < fieldList_.count(); ++i)
        captions_.append(fieldList_.name(i));
    fieldRows_ = int(captions_.size());
    bool ok = false;
    const int d = template_.GetValue(QStringLiteral("DiscCount")).trimmed().toInt(&ok);
    for (int k = 1; ok && k <= d && k <= 10000; ++k)
        captions_.append(template_.GetValue(QStringLiteral("Disc_%1_1").arg(k)));
}

TSettings ExcelImport::readFieldList()
{
    TSettings list;
    list.LoadSection(QString::fromLatin1(fieldListFile), QStringLiteral("main"));
    return list;
}

TSettings ExcelImport::readTemplate(const QString &templateFile)
{
    TSettings card;
    if (!templateFile.isEmpty())
        card.LoadSection(templateFile, QStringLiteral("student"));
    return card;
}

QList<QStringList> ExcelImport::fetch(const TExcel &book, int firstRow,
                                      const QList<std::optional<int>> &columns) const
{
    QList<QStringList> graduates;
    for (int g = 1;; ++g) {
        QStringList values;
        bool filled = false;
        for (int i = 0; i < captions_.size(); ++i) {
            const auto column = i < columns.size() ? columns.at(i) : std::nullopt;
            const QString text = column ? book.CellText(firstRow + g - 1, *column) : QString();
            filled = filled || !text.isEmpty();
            values.append(text);
        }
        if (!filled) {
            if (graduates.isEmpty())
                graduates.append(values);
            return graduates;
        }
        graduates.append(values);
    }
}

TSettings ExcelImport::preparedList(const QStringList &values, const TSettings &fieldTypeMap) const
{
    TSettings sheetCard;
    for (int i = 0; i < fieldRows_ && i < values.size(); ++i)
        sheetCard.AddLine(captions_.at(i) + u'=' + values.at(i));

    TSettings prepared;
    RecordWriter::MapCardFields(template_, prepared, false, fieldTypeMap);
    RecordWriter::MapCardFields(sheetCard, prepared, false, fieldList_);

    const int d = disciplineCount();
    prepared.AddLine(QStringLiteral("_DiscCount=%1").arg(d));
    for (int k = 1; k <= d; ++k) {
        const int r = fieldRows_ + k - 1;
        prepared.AddLine(QStringLiteral("_Disc_%1_1=").arg(k) + captions_.at(r));
        prepared.AddLine(QStringLiteral("_Disc_%1_2=0").arg(k));
        prepared.AddLine(QStringLiteral("_Disc_%1_3=0").arg(k));
        prepared.AddLine(QStringLiteral("_Disc_%1_5=").arg(k) + values.value(r));
    }

    TSettings dated;
    for (int i = 0; i < prepared.count(); ++i) {
        const QString name = prepared.name(i);
        dated.AddLine(name.startsWith(u'D') ? name + u'=' + ImportDate::forRecord(prepared.value(i)) : prepared.line(i));
    }
    return dated;
}

QString ExcelImport::problem(const QList<QStringList> &graduates, const Places &places) const
{
    const auto where = [&](int g, int i) {
        const auto column = i < places.columns.size() ? places.columns.at(i) : std::nullopt;
        const QString caption = QStringLiteral("выпускник %1, «%2»").arg(g + 1).arg(captions_.at(i));
        if (places.firstRow < 1 || !column)
            return caption[0].toUpper() + caption.mid(1);
        return QStringLiteral("Ячейка %1%2 (%3)").arg(CellFormats::columnLetters(*column)).arg(places.firstRow + g)
            .arg(caption);
    };
    for (int g = 0; g < graduates.size(); ++g) {
        const QStringList &values = graduates.at(g);
        for (int i = 0; i < captions_.size(); ++i) {
            const QString value = values.value(i);
            if (const QString why = ImportChecks::characterProblem(value); !why.isEmpty())
                return where(g, i) + QStringLiteral(": ") + why;
            const QString type = i < fieldRows_ ? fieldList_.value(i) : QString();
            QDate date;
            if (type.startsWith(u'D') && !ImportDate::read(value, date))
                return where(g, i) + QStringLiteral(": ") + ImportDate::problem(value) + u'.';
            if (type == u"TFIO")
                if (const QString why = ImportChecks::nameProblem(value.simplified()); !why.isEmpty())
                    return where(g, i) + QStringLiteral(": ") + why;
            if (i >= fieldRows_) {
                const QString mark = value.trimmed();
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
    result.error = problem(graduates, places);
    if (const QString why = ImportChecks::templateDateProblem(template_, fieldTypeMap);
        result.error.isEmpty() && !why.isEmpty())
        result.error = QStringLiteral("Импорт невозможен: ") + why;
    if (!result.error.isEmpty())
        return result;

    WholeCardWriter writer(workQuery);
    if (progress)
        progress->start(QStringLiteral("Импорт из Excel"), int(graduates.size()));
    for (int g = 0; g < graduates.size(); ++g) {
        if (progress && !progress->advance(g)) {
            result.cancelled = true;
            break;
        }
        TSettings columns, card;
        RecordWriter::SplitPreparedList(preparedList(graduates.at(g), fieldTypeMap), columns, card);
        try {
            writer.insertCard(columns, card);
        } catch (const JournalError &e) {
            result.error = QStringLiteral("Выпускник %1: %2").arg(g + 1).arg(e.text());
            break;
        }
        ++result.written;
    }
    writer.commit(result);
    if (progress)
        progress->finish();
    return result;
}
