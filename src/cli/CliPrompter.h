#pragma once

#include "core/Prompter.h"

#include <QTextStream>

// Prompter of the command-line tool: messages go to the error stream, questions are
// answered "Нет" (nothing is saved unless the command saves), dialogs are cancelled.
class CliPrompter : public Prompter {
public:
    explicit CliPrompter(QTextStream &err) : err_(err) {}

    QMessageBox::StandardButton ask(const QString &text, const QString &,
                                    QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        err_ << text << " -> Нет\n";
        return QMessageBox::No;
    }
    void message(const QString &text) override { err_ << text << '\n'; }
    QString openFileName(const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &) override { return {}; }

private:
    QTextStream &err_;
};
