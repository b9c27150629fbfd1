#pragma once

#include <QString>
#include <QStringList>

class TSettings;

// The journal properties that the properties dialog and the new-journal wizard edit,
// as the fields hold them. Multi-line texts use "\n" here and "\r\n" in the list.
struct JournalPropertyValues {
    QString templ;
    QString fioDir;
    QString fioDekan;
    QString fioPredgak;
    QString fioSekretar;
    QString uzName;
    QString uzForeignName;
    QString uzPlace;
    int endYear = 2009;
    int firstNumber = 1;
    int practUnits = 0;   // 0 "Недели", 1 "Часы"
    int kind = 0;         // `listtype`; 0 when the list holds none. Written by the journal, not here.

    // Reads the dialog's keys; numbers that are absent or not whole keep their defaults,
    // a practice unit other than 0 or 1 gives "Недели".
    static JournalPropertyValues fromList(const TSettings &list);
    // Sets the dialog's keys; other keys (`listtype`, `sort`, ...) stay as they are.
    void writeDialogKeys(TSettings &list) const;
    // The wizard's result: the list emptied except for `listtype`, then its keys set.
    void writeWizardKeys(TSettings &list) const;

    // Position of `templ` among `names` without regard to case, or -1.
    static int templateIndex(const QStringList &names, const QString &templ);

    static QString toListText(const QString &fieldText);
    static QString toFieldText(const QString &listText);
};
