#pragma once

#include "core/TSettings.h"
#include "frdo/FrdoColumns.h"

#include <QHash>
#include <QString>

class TGradixZQuery;

// One graduate as the register takes him: every column's value as text in the register's
// form (dates "дд.мм.гггг", "Оригинал"/"Дубликат", sex "Муж"/"Жен", the full name split
// into surname, first name and patronymic, series and number split from the card's
// "Серия и номер документа"), read from the journal's `students` row, the graduate's
// register data and the journal's defaults for it.
struct FrdoGraduate {
    int row = -1;          // main-list row, from 0
    QString cardId;
    QString journal;       // the journal's name as findings show it
    QString fullName;
    bool duplicate = false;
    QHash<FrdoColumn, QString> values;

    QString value(FrdoColumn c) const { return values.value(c); }

    // Raises JournalError for an unknown card. `defaults`: the journal's register
    // defaults (FrdoStore::loadDefaults), read once for the journal's graduates.
    static FrdoGraduate read(TGradixZQuery &q, const QString &cardId, int row, const TSettings &defaults);

    // The pieces, exposed for the tests of their rules.
    // "Ахмедов Рашид Алирза оглы" -> surname, first name, "Алирза оглы"; two words: no
    // patronymic; more words than three: the middle ones are a double first name.
    static void splitName(const QString &fullName, QString &surname, QString &firstName, QString &patronymic);
    // "123456 7654321", "123456 № 7654321", "1234567654321" (6 + 7 digits).
    static void splitSeriesNumber(const QString &text, QString &series, QString &number);
    // A stored date ("yyyy-mm-dd" or "dd.mm.yyyy") as "dd.mm.yyyy"; the journal's empty date
    // 01.01.1900 as empty; anything else as it stands, for the check to name.
    static QString registerDate(const QString &stored);
    // "38.02.01 Экономика и бухгалтерский учёт (по отраслям)" or the code and the name
    // apart: the code, and the name without it.
    static void splitSpeciality(const QString &code, const QString &name, QString &outCode, QString &outName);
    // Eleven digits as "XXX-XXX-XXX YY"; anything else as typed.
    static QString formattedSnils(const QString &typed);
};
