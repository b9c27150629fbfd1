#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The columns of the federal register's template (ФИС ФРДО) that the export can fill,
// and how a header of a template is recognised: by its text with case, white space
// (line breaks included) and the difference of "ё" and "е" ignored.
enum class FrdoColumn {
    DocName, DocKind, Status, LossConfirmed, ExchangeConfirmed, DestructionConfirmed, Level,
    Series, Number, IssueDate, RegNumber, SpecCode, SpecName, Qualification,
    AdmissionYear, GraduationYear, StudyLength,
    Surname, FirstName, Patronymic, BirthDate, Sex, Snils, StudyForm, Finance, Citizenship,
    OrigName, OrigSeries, OrigNumber, OrigRegNumber, OrigIssueDate, OrigSurname, OrigFirstName, OrigPatronymic,
};

struct FrdoColumnInfo {
    FrdoColumn id;
    QString header;        // as the built-in template and the findings name it
    QStringList otherHeaders;
    const char *cardKey;   // the card field that holds it, for opening the card at it
};

namespace FrdoColumns {

const QList<FrdoColumnInfo> &all();
const FrdoColumnInfo &info(FrdoColumn id);
// The header text reduced to what recognition compares.
QString normalized(const QString &header);
std::optional<FrdoColumn> recognise(const QString &header);

} // namespace FrdoColumns
