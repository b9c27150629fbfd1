#pragma once

#include <QString>

// How an import ended. Graduates are written whole (one transaction each): `written`
// cards are in the journal, and nothing of a card that failed or was not reached.
struct ImportResult {
    int written = 0;
    bool cancelled = false;
    QString error; // empty when nothing went wrong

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
};
