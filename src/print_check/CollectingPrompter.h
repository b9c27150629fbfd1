#pragma once

#include "core/Prompter.h"

#include <QStringList>

// Keeps the messages of a preparation run for the check instead of showing them:
// the check prepares documents nobody sees, so a failing value must not open boxes.
class CollectingPrompter : public Prompter {
public:
    QMessageBox::StandardButton ask(const QString &, const QString &, QMessageBox::StandardButtons,
                                    QMessageBox::StandardButton) override
    {
        return QMessageBox::Cancel;
    }
    void message(const QString &text) override { messages << text; }
    QString openFileName(const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &) override { return {}; }

    QStringList messages;
};
