#pragma once

#include <QString>

// How an export ended: written to `fileName`, abandoned by the user (nothing written,
// an existing file unchanged), or failed with `error` (nothing written either).
struct ExportResult {
    QString fileName;
    bool abandoned = false;
    QString error;
    int graduates = 0;

    bool written() const { return !abandoned && error.isEmpty(); }
};
