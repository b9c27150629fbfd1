#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The 46 columns of the federal register's template for SPO documents (ФИС ФРДО), in the
// register's order, with what each must hold; and how a header of a template is
// recognised: by its text with case, white space (line breaks included) and the
// difference of "ё" and "е" ignored.
enum class FrdoColumn {
    DocName, DocKind, Status, LossConfirmed, ExchangeConfirmed, DestructionConfirmed, Level,
    Series, Number, IssueDate, RegNumber, SpecCode, SpecName, Qualification, Programme,
    AdmissionYear, GraduationYear, StudyLength,
    Surname, FirstName, Patronymic, BirthDate, Sex, Snils, Citizenship, StudyForm, EducationForm, Finance,
    TargetContract, ContractNumber, ContractDate, ContractOrg, ContractOgrn, ContractKpp,
    Employer, EmployerOgrn, EmployerKpp, EmployerRegion,
    OrigName, OrigSeries, OrigNumber, OrigRegNumber, OrigIssueDate, OrigSurname, OrigFirstName, OrigPatronymic,
};

// When a column must be filled.
enum class FrdoNeed {
    Always,
    UnlessCertificate, // not for a certificate of study
    From2021,          // documents issued in 2021 or later
    Snils,             // from 2021 for citizens of Russia
    Contract,          // exactly when there is a target-training contract
    Duplicate,         // exactly for a duplicate
};

// What a value must look like.
enum class FrdoForm {
    DocName,     // Cyrillic letters, space, hyphen
    Series,      // letters, digits, ". - / space"
    Digits,
    RegNumber,   // letters, digits, "( ) . / - space"
    Title,       // letters, digits, "( ) . space - : ; , /"
    PersonName,  // Cyrillic letters, "- . ' space ( )", no blank or hyphen at an end or twice
    Date,
    Year,
    Length,      // a whole number: Q - P
    Snils,
    Ogrn,        // 13 or 15 digits
    Kpp,         // 9 digits
    ContractNumber, // Cyrillic, digits, ". / space -"
    Free,
    List,        // one of the values of `list`
};

struct FrdoColumnInfo {
    FrdoColumn id;
    QString letter;        // in the register's template
    QString header;        // exact, as the register's template has it
    QStringList otherHeaders;
    const char *cardKey;   // the card field that holds it, for opening the card at it
    FrdoNeed need;
    FrdoForm form;
    int maxLength;         // 0: no limit of the register's own
    QString list;          // the named range of the template's lists (FrdoForm::List)
};

namespace FrdoColumns {

const QList<FrdoColumnInfo> &all();
const FrdoColumnInfo &info(FrdoColumn id);
// The header text reduced to what recognition compares.
QString normalized(const QString &header);
std::optional<FrdoColumn> recognise(const QString &header);
// "A", "Z", "AA": the letters of column `index` (from 1).
QString letters(int index);

} // namespace FrdoColumns
