#include "exchange/CsvImporter.h"

#include "cards/DeclensionAdapter.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeProgress.h"
#include "exchange/ExchangeTextFile.h"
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

ImportResult CsvImporter::ImportCsv(const QString &fileName, CsvLayout layout, ExchangeProgress *progress)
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

    if (progress)
        progress->start(QStringLiteral("Импорт из файла CSV"), int(lines.size()));
    // Every line starts from the same editor's card: it is made once, not for each line.
    if (templateCard_)
        importEditorCard_ = editorCard();
    WholeCardWriter writer(q_);
    for (int i = 0; i < lines.size(); ++i) {
        if (progress && !progress->advance(i)) {
            result.cancelled = true;
            break;
        }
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
    importEditorCard_.reset();
    if (progress)
        progress->finish();
    return result;
}
