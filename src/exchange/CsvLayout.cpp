#include "exchange/CsvLayout.h"

QStringList csvImportFieldNames(CsvLayout layout)
{
    if (layout == CsvLayout::OneField)
        return {QStringLiteral("FIO"), QStringLiteral("SEX"), QStringLiteral("DFIO")};
    return {QStringLiteral("F"), QStringLiteral("I"), QStringLiteral("O"), QStringLiteral("SEX"),
            QStringLiteral("DFIO")};
}

QStringList SplitCsvLine(const QString &line)
{
    QStringList fields;
    qsizetype start = 0;
    while (start < line.size()) {
        const qsizetype sep = line.indexOf(u';', start);
        if (sep < 0) {
            fields.append(line.mid(start));
            break;
        }
        fields.append(line.mid(start, sep - start));
        start = sep + 1;
    }
    return fields;
}
