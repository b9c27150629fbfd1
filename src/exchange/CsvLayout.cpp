/*
 * Defines the order of the fields in an imported line and cuts a line into those fields. The names
 * and the pieces are matched by position, so changing the order here changes how files without a
 * named header are read.
 */
#include "exchange/CsvLayout.h"

QStringList csvImportFieldNames(CsvLayout layout)
{
    // Fields of the federal register follow; files without them import as before.
    const QStringList registerFields{QStringLiteral("SNILS"), QStringLiteral("OKSM"), QStringLiteral("FORMA"),
                                     QStringLiteral("FINANS")};
    if (layout == CsvLayout::OneField)
        return QStringList{QStringLiteral("FIO"), QStringLiteral("SEX"), QStringLiteral("DFIO")} + registerFields;
    return QStringList{QStringLiteral("F"), QStringLiteral("I"), QStringLiteral("O"), QStringLiteral("SEX"),
                       QStringLiteral("DFIO")}
        + registerFields;
}

QStringList SplitCsvLine(const QString &line)
{
    QStringList fields;
    qsizetype start = 0;
    // A separator at the very end moves start to the line's size and ends the loop, so "a;;" gives
    // "a" and one empty field, not two.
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
