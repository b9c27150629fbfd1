/*
 * Turns a text file of sections into tables, and single texts into typed values. load() goes
 * through the lines once: a heading opens a table, the next data line gives its fields, and later
 * ones become rows of the table opened last. Cells are stored as text; typedValue() is separate
 * and applied by the caller when a value is needed.
 */
#include "cli/RenderDataFile.h"

#include "core/IniFile.h"

#include <QFile>
#include <QRegularExpression>

bool RenderDataFile::load(const QString &path, QString *error)
{
    // Cleared first, so a repeated load does not add to old tables. Since the format error can
    // arise only before the first heading, a failed load leaves no tables at all.
    m_tables.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Не удалось открыть файл данных \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i];
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // A line that is wholly a "[name]" heading; a row may start with "[" ("[1];x").
        if (const QString name = IniFile::sectionName(line); !name.isNull() && line.trimmed().endsWith(u']')) {
            m_tables.append({name, {}, {}});
            continue;
        }
        const QStringList cells = line.split(QLatin1Char(';'));
        if (m_tables.isEmpty()) {
            *error = QStringLiteral("Файл данных \"%1\", строка %2: перед строками нужен заголовок [Набор_данных]")
                         .arg(path).arg(i + 1);
            return false;
        }
        Table &table = m_tables.last();
        if (table.fields.isEmpty())
            table.fields = cells;
        else
            table.rows.append(cells);
    }
    return true;
}

QVariant RenderDataFile::typedValue(const QString &text)
{
    // At most 15 digits, which fit a 64-bit integer; a longer run stays text. So "12" becomes a
    // whole number and "-3.50" becomes -3.5, while "3,5" and "1." stay text.
    static const QRegularExpression whole(QStringLiteral("^-?\\d{1,15}$"));
    static const QRegularExpression decimal(QStringLiteral("^-?\\d{1,15}\\.\\d+$"));
    if (whole.match(text).hasMatch())
        return text.toLongLong();
    if (decimal.match(text).hasMatch())
        return text.toDouble();
    return text;
}
