#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class Report;

// Which fields of a graduate card a layout prints, read from the names its text
// objects put in brackets ([Student."ФИО"], [Дата_выдачи_день], [Дисциплины."Оценка"]).
// Student fields are named by their card keys, lists by their count keys; the volume
// columns of a list by the count key and a suffix (see the constants).
class PrintedFields {
public:
    // The volume columns of lists.
    static QString hours(const QString &countKey) { return countKey + QStringLiteral(":hours"); }
    static QString credits(const QString &countKey) { return countKey + QStringLiteral(":credits"); }
    static QString duration(const QString &countKey) { return countKey + QStringLiteral(":duration"); }
    // What a text object prints from the journal's properties rather than a card.
    static QString journalProperties() { return QStringLiteral("JournalProperties"); }

    // The fields the loaded layout of `report` prints.
    static PrintedFields of(const Report &report);
    // Every field, as if a layout printed them all.
    static PrintedFields all();
    // The fields a text object with `text` prints, in the order a finding names them.
    static QStringList fieldsOfText(const QString &text);

    bool prints(const QString &key) const { return m_keys.contains(key); }
    // The field a text object prints; empty when it prints none of a card's fields.
    QString fieldOfObject(const QString &objectName) const { return m_objectField.value(objectName); }

private:
    QSet<QString> m_keys;
    QHash<QString, QString> m_objectField;
};
