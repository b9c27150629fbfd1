#pragma once

#include <QStringList>

// The two layouts of a graduate line in CSV files: the full name in one field or
// surname, first name and patronymic in three.
enum class CsvLayout {
    OneField,       // import: FIO;SEX;DFIO[;SNILS;OKSM;FORMA;FINANS]      export: 45 fields
    SeparateFields, // import: F;I;O;SEX;DFIO[;SNILS;OKSM;FORMA;FINANS]    export: 47 fields
};

// Field names of an imported line in order.
QStringList csvImportFieldNames(CsvLayout layout);

// Fields of a CSV line: the text before each ";" is one field, the text after the last
// ";" is the last field unless it is empty. So "a;;b" gives a, "" and b; "a;" gives a;
// an empty line gives none. No quoting and no trimming.
QStringList SplitCsvLine(const QString &line);
