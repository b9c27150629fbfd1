#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// How an import ended. Graduates are written whole (one transaction each): `written`
// cards are in the journal, and nothing of a card that failed or was not reached.
struct ImportResult {
    // A line of the file that is no graduate and was left out (a blank line, a header).
    struct SkippedLine {
        int line = 0; // from 1
        QString reason;
    };

    int written = 0;
    bool cancelled = false;
    QString error; // empty when nothing went wrong
    QList<SkippedLine> skipped;

    bool ok() const { return error.isEmpty() && !cancelled; }
    // The text to show when the import did not end normally; empty otherwise.
    QString message() const
    {
        if (!error.isEmpty())
            return written == 0 ? error + QStringLiteral("\nВыпускники не импортированы.")
                                : error + QStringLiteral("\nИмпортировано выпускников до ошибки: %1.").arg(written);
        if (cancelled)
            return QStringLiteral("Импорт прерван. Импортировано выпускников: %1.").arg(written);
        return {};
    }
    // What the user is told after an import that ended normally: how many graduates
    // came in and which lines were left out and why.
    QString summary() const
    {
        QString text = QStringLiteral("Импортировано выпускников: %1.").arg(written);
        if (!skipped.isEmpty())
            text += QStringLiteral("\nПропущены строки:\n") + skippedText();
        return text;
    }
    // The lines left out, one a line ("строка 3: пустая строка"); empty when none.
    QString skippedText() const
    {
        QStringList lines;
        for (const SkippedLine &s : skipped)
            lines << QStringLiteral("строка %1: %2").arg(s.line).arg(s.reason);
        return lines.join(u'\n');
    }
};
