#pragma once

#include "core/TSettings.h"

#include <QList>
#include <QString>

class TGradixZQuery;

// What the federal register of issued documents (ФИС ФРДО) needs of a graduate and no
// card field holds: СНИЛС, citizenship, forms of study and of education at the end,
// source of financing, level and programme, the target-training contract, the reason
// of a duplicate and the original document's data. It lives in a table of its own,
// `frdo`, one row per graduate keyed by the `students` id, so `students` keeps its
// canonical layout. Journal-wide defaults (most of a group shares form of study and
// financing) live in `frdo_defaults`; an empty value of a graduate means "the
// journal's default".
//
// In card lists the values go under the card keys of `graduateFields()` and
// `defaultFields()`; the imports name the columns "frdo.<column>" in their maps.
namespace FrdoStore {

struct Field {
    const char *key;     // card key
    const char *column;  // column of `frdo`, or the name in `frdo_defaults`
    const char *caption; // as the card editor labels it
};

// Per graduate, in the editor's order.
const QList<Field> &graduateFields();
// Journal-wide defaults; `initialValue` for a journal that has none yet.
const QList<Field> &defaultFields();
QString initialValue(const QString &key);

// Card keys of the per-graduate fields that take a journal default, and that default's key.
QString defaultKeyFor(const QString &graduateKey);

inline constexpr char snilsKey[] = "FrdoSnilsEdit";
inline constexpr char oksmKey[] = "FrdoOksmEdit";
inline constexpr char studyFormKey[] = "FrdoFormBox";
inline constexpr char financeKey[] = "FrdoFinanceBox";
inline constexpr char duplicateReasonKey[] = "FrdoDuplicateBox";
inline constexpr char origNameKey[] = "FrdoOrigDocEdit";
inline constexpr char origSeriesKey[] = "FrdoOrigSeriesEdit";
inline constexpr char origNumberKey[] = "FrdoOrigNumberEdit";
inline constexpr char origRegNumKey[] = "FrdoOrigRegNumEdit";
inline constexpr char origDateKey[] = "FrdoOrigDateEdit";
inline constexpr char origSurnameKey[] = "FrdoOrigSurnameEdit";
inline constexpr char origFirstNameKey[] = "FrdoOrigFirstNameEdit";
inline constexpr char origPatronymicKey[] = "FrdoOrigPatronymicEdit";
inline constexpr char programmeKey[] = "FrdoProgrammeEdit";
inline constexpr char educationFormKey[] = "FrdoEduFormBox";
inline constexpr char levelKey[] = "FrdoLevelBox";
inline constexpr char contractKey[] = "FrdoContractBox";
inline constexpr char contractNumberKey[] = "FrdoContractNumberEdit";
inline constexpr char contractDateKey[] = "FrdoContractDateEdit";
inline constexpr char contractOrgKey[] = "FrdoContractOrgEdit";
inline constexpr char contractOgrnKey[] = "FrdoContractOgrnEdit";
inline constexpr char contractKppKey[] = "FrdoContractKppEdit";
inline constexpr char employerKey[] = "FrdoEmployerEdit";
inline constexpr char employerOgrnKey[] = "FrdoEmployerOgrnEdit";
inline constexpr char employerKppKey[] = "FrdoEmployerKppEdit";
inline constexpr char employerRegionKey[] = "FrdoEmployerRegionEdit";

inline constexpr char defOksmKey[] = "FrdoDefOksm";
inline constexpr char defStudyFormKey[] = "FrdoDefForm";
inline constexpr char defFinanceKey[] = "FrdoDefFinance";
inline constexpr char defDocNameKey[] = "FrdoDefDocName";
inline constexpr char defLevelKey[] = "FrdoDefLevel";
inline constexpr char defDocKindKey[] = "FrdoDefDocKind";
inline constexpr char defProgrammeKey[] = "FrdoDefProgramme";
inline constexpr char defEducationFormKey[] = "FrdoDefEduForm";
inline constexpr char defContractKey[] = "FrdoDefContract";
inline constexpr char defContractNumberKey[] = "FrdoDefContractNumber";
inline constexpr char defContractDateKey[] = "FrdoDefContractDate";
inline constexpr char defContractOrgKey[] = "FrdoDefContractOrg";
inline constexpr char defContractOgrnKey[] = "FrdoDefContractOgrn";
inline constexpr char defContractKppKey[] = "FrdoDefContractKpp";
inline constexpr char defEmployerKey[] = "FrdoDefEmployer";
inline constexpr char defEmployerOgrnKey[] = "FrdoDefEmployerOgrn";
inline constexpr char defEmployerKppKey[] = "FrdoDefEmployerKpp";
inline constexpr char defEmployerRegionKey[] = "FrdoDefEmployerRegion";

// Choices the editor offers, in the register's own spelling (its template's lists).
QStringList studyForms();
QStringList financeSources();
QStringList educationForms();
QStringList levels();
QStringList documentKinds();
QStringList yesNo();
QStringList duplicateReasons(); // "", "утрата", "обмен", "уничтожение"

// The register's spelling of a form of study or a source of financing an earlier
// version offered ("очная", "бюджет субъекта РФ", "по договору"); empty when `value`
// is no such earlier spelling.
QString registerSpelling(const QString &column, const QString &value);

// Creates the tables and adds columns a journal made by an older version lacks, and
// puts values in the earlier spellings into the register's, each such change said in
// `mapped` ("Форма обучения: «очная» → «Очная» (карточек: 3)"). Safe on every opening;
// raises JournalError when the journal cannot take them.
void upgrade(TGradixZQuery &q, QStringList *mapped = nullptr);

// Adds the graduate's values and the journal defaults to `card` (empty values included).
void appendTo(TGradixZQuery &q, const QString &cardId, TSettings &card);
// Writes the values `card` holds: the graduate's row (when the card has any of its
// keys) and the defaults (when it has any default key). Part of the caller's transaction.
void save(TGradixZQuery &q, const QString &cardId, const TSettings &card);
void remove(TGradixZQuery &q, const QString &cardId);

// The graduate's values with the defaults filled in where the graduate has none; the
// second form with the journal's defaults read once for many graduates (loadDefaults).
TSettings effectiveValues(TGradixZQuery &q, const QString &cardId);
TSettings effectiveValues(TGradixZQuery &q, const QString &cardId, const TSettings &defaults);
TSettings loadDefaults(TGradixZQuery &q);

// Eleven digits whose last two are the control number of the first nine (the Pension
// Fund's rule); a space or hyphen may stand between the groups.
bool isValidSnils(const QString &text);

// Imports: the entries of a column list ("T" + "frdo.<column>") move out of `columns`
// into the returned list (card key = value), ready for save().
TSettings takeImportColumns(TSettings &columns);

} // namespace FrdoStore
