#pragma once

#include "core/TSettings.h"
#include "exchange/CsvLayout.h"
#include "exchange/ImportDuplicates.h"
#include "exchange/ImportResult.h"
#include "exchange/TemplateCardSource.h"

#include <optional>
#include <utility>

class DeclensionAdapter;
class ExchangeProgress;
class TGradixZQuery;

// Import of graduates from a CSV file: one card per line, filled from the journal's
// template, named by the line, with the dative form and (when the line gives none) the
// sex from the declension library. The column map "csv.ini" takes the file's fields to
// `students` columns, the field-type map "sql.ini" the editor's fields.
//
// The whole file is read and checked before anything is written; blank lines are left
// out (and listed in the result), and so is a header line; each graduate is then written as a whole card.
class CsvImporter {
public:
    static constexpr char columnMapFile[] = "csv.ini";

    // What the file's first line is: a graduate, or a header that is left out.
    enum class FirstLine { Graduate, Header };

    CsvImporter(TGradixZQuery &workQuery, DeclensionAdapter &declension, TemplateCardSource templateCard);

    ImportResult ImportCsv(const QString &fileName, CsvLayout layout, ExchangeProgress *progress = nullptr,
                           FirstLine firstLine = FirstLine::Graduate);

    // What each column of the file holds (CsvColumns codes; an empty code is not
    // imported). Without it the columns are read by the layout's positions.
    void setColumns(const QStringList &codes) { columns_ = codes; }
    // Asked once, before anything is written, about the file's graduates the journal
    // already holds; without it they are imported again.
    void setDuplicateRule(DuplicateRule rule) { duplicateRule_ = std::move(rule); }

    // The card list of one line, given the column map (no database involved).
    TSettings cardForLine(const QString &line, CsvLayout layout, const TSettings &columnMap) const;
    TSettings cardForLine(const QString &line, const QStringList &columns, const TSettings &columnMap) const;
    // The column list of a card: the column map first, then the field-type map.
    static TSettings columnsForCard(const TSettings &card, const TSettings &columnMap,
                                    const TSettings &fieldTypeMap);
    static TSettings readColumnMap();
    // Why a line cannot be imported ("поле 1: ..."), empty when it can: a name that is no
    // name, a field of a date column that is no real date.
    static QString lineProblem(const QString &line, CsvLayout layout, const TSettings &columnMap);
    static QString lineProblem(const QString &line, const QStringList &columns, const TSettings &columnMap);

private:
    // The template's card with the sex box emptied, as each line's card takes it.
    TSettings editorCard() const;

    TGradixZQuery &q_;
    DeclensionAdapter &declension_;
    TemplateCardSource templateCard_;
    QStringList columns_;
    DuplicateRule duplicateRule_;
    // During ImportCsv: the editor's card, made once for all the lines.
    std::optional<TSettings> importEditorCard_;
};
