#include "exchange/CsvImporter.h"

#include "cards/DeclensionAdapter.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeProgress.h"
#include "exchange/ExchangeTextFile.h"
#include "exchange/ImportChecks.h"
#include "exchange/ParseImportDate.h"
#include "exchange/WholeCardWriter.h"
#include "journal/JournalError.h"
#include "journal/RecordWriter.h"

#include <utility>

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
    TSettings card;
    const QStringList names = csvImportFieldNames(layout);
    const QStringList fields = SplitCsvLine(line);
    for (int j = 0; j < names.size() && j < fields.size(); ++j)
        card.SetValue(names.at(j), fields.at(j));

    card.SetValue(QStringLiteral("DIPL_SER_NOM"),
                  card.GetValue(QStringLiteral("DIPL_SER")) + u' ' + card.GetValue(QStringLiteral("DIPL_NOM")));

    if (templateCard_) {
        const TSettings editor = importEditorCard_ ? *importEditorCard_ : editorCard();
        for (const QString &entry : editor.lines())
            card.AddLine(entry);
    }

    for (int i = 0; i < columnMap.count(); ++i) {
        const QString key = columnMap.name(i);
        if (!key.isEmpty() && card.GetValue(key).isEmpty())
            card.AddLine(key + u'=');
    }

    const QString fio = QStringLiteral("FIO"), sex = QStringLiteral("SEX"), dfio = QStringLiteral("DFIO");
    if (card.GetValue(fio).isEmpty())
        card.SetValue(fio, card.GetValue(QStringLiteral("F")).trimmed() + u' '
                               + card.GetValue(QStringLiteral("I")).trimmed() + u' '
                               + card.GetValue(QStringLiteral("O")).trimmed());
    const QString fullName = card.GetValue(fio);
    const QString sexText = card.GetValue(sex);
    if (!sexText.isEmpty()) {
        card.SetValue(dfio, declension_.DeclineFullName(fullName, 3, DeclensionAdapter::sexFromLetter(sexText)));
    } else {
        card.SetValue(dfio, declension_.DeclineFullName(fullName, 3, -1));
        card.SetValue(sex, DeclensionAdapter::letterFromSex(declension_.GetSex(fullName)));
    }
    return card;
}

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
    TSettings columns;
    RecordWriter::MapCardFields(card, columns, true, columnMap);
    RecordWriter::MapCardFields(card, columns, false, fieldTypeMap);
    return columns;
}

QString CsvImporter::lineProblem(const QString &line, CsvLayout layout, const TSettings &columnMap)
{
    const QStringList names = csvImportFieldNames(layout);
    const QStringList fields = SplitCsvLine(line);
    const int nameFields = layout == CsvLayout::OneField ? 1 : 3;
    QStringList nameParts;
    for (int j = 0; j < nameFields; ++j)
        nameParts << fields.value(j).trimmed();
    const QString name = nameParts.join(u' ').trimmed();
    if (const QString why = ImportChecks::nameProblem(name); !why.isEmpty())
        return (nameFields == 1 ? QStringLiteral("поле 1: ") : QStringLiteral("поля 1–3: ")) + why;
    for (int j = 0; j < names.size() && j < fields.size(); ++j) {
        QDate date;
        if (columnMap.GetValue(names.at(j)).startsWith(u'D') && !ImportDate::read(fields.at(j), date))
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

    // Every line is checked before the first card is written.
    QList<int> graduateLines;
    for (int i = 0; i < lines.size(); ++i) {
        if (i == 0 && firstLine == FirstLine::Header) {
            result.skipped.append({1, QStringLiteral("заголовок")});
            continue;
        }
        if (ImportChecks::isBlankLine(lines.at(i))) {
            result.skipped.append({i + 1, QStringLiteral("пустая строка")});
            continue;
        }
        if (const QString why = lineProblem(lines.at(i), layout, columnMap); !why.isEmpty()) {
            result.error = QStringLiteral("Файл «%1», строка %2, %3")
                               .arg(ExchangeTextFile::displayName(fileName)).arg(i + 1).arg(why);
            return result;
        }
        graduateLines.append(i);
    }
    if (templateCard_ && !graduateLines.isEmpty()) {
        if (const QString why = ImportChecks::templateDateProblem(templateCard_(), fieldTypeMap); !why.isEmpty()) {
            result.error = QStringLiteral("Импорт из файла «%1» невозможен: %2")
                               .arg(ExchangeTextFile::displayName(fileName), why);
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
        if (progress && !progress->advance(n)) {
            result.cancelled = true;
            break;
        }
        const int i = graduateLines.at(n);
        const TSettings card = cardForLine(lines.at(i), layout, columnMap);
        try {
            writer.insertCard(columnsForCard(card, columnMap, fieldTypeMap), card);
        } catch (const JournalError &e) {
            result.error = QStringLiteral("Файл «%1», строка %2: %3")
                               .arg(ExchangeTextFile::displayName(fileName)).arg(i + 1).arg(e.text());
            break;
        }
        ++result.written;
    }
    writer.commit(result);
    importEditorCard_.reset();
    if (progress)
        progress->finish();
    return result;
}
