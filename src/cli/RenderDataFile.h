#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Rows for the user datasets of a layout rendered from the command line, read
// from a UTF-8 text file:
//
//   # a comment
//   [Дисциплины]
//   Название;Оценка
//   История;отлично
//   Физика;хорошо
//
// A section names a dataset; its first line lists the fields, separated by ";",
// and every further line is a row. Empty lines are skipped.
class RenderDataFile {
public:
    struct Table {
        QString name;
        QStringList fields;
        QList<QStringList> rows;
    };

    // False with a Russian message in `error` when the file cannot be read or is malformed.
    bool load(const QString &path, QString *error);
    const QList<Table> &tables() const { return m_tables; }

    // A value from the command line or a rows file: whole and decimal numbers
    // become numbers, so layouts can count with them; anything else stays text.
    static QVariant typedValue(const QString &text);

private:
    QList<Table> m_tables;
};
