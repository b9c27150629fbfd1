#pragma once

#include <QString>
#include <QStringList>

// How an export ended: written to `fileName`, abandoned by the user (nothing written,
// an existing file unchanged), or failed with `error` (nothing written either). A
// written file may hold values changed to fit its form: `changes` lists them.
struct ExportResult {
    QString fileName;
    bool abandoned = false;
    QString error;
    int graduates = 0;
    QStringList changes;

    bool written() const { return !abandoned && error.isEmpty(); }

    // The changed values as the user reads them after the export; empty when none.
    QString changesText() const
    {
        if (changes.isEmpty())
            return {};
        constexpr int shown = 30;
        QString text = QStringLiteral("Некоторые значения записаны в файл «%1» изменёнными:\n").arg(fileName)
            + changes.mid(0, shown).join(u'\n');
        if (changes.size() > shown)
            text += QStringLiteral("\n… и ещё %1.").arg(changes.size() - shown);
        return text;
    }
};
