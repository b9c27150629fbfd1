#pragma once

#include <QMessageBox>
#include <QString>

// The one channel through which logic classes ask the user something, tell the user
// something or let the user choose a file. The program hands in a WidgetPrompter;
// tests hand in a ScriptedPrompter that answers from a queue and records what was asked.
//
// File filters use Qt's form: "Файл журналов (*.db3);;Все файлы (*)".
class Prompter {
public:
    virtual ~Prompter() = default;

    // A question with the given buttons; returns the button chosen
    // (QMessageBox::Cancel or NoButton when the box is closed otherwise).
    virtual QMessageBox::StandardButton ask(const QString &text, const QString &caption,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton) = 0;

    // Information and errors: one OK button.
    virtual void message(const QString &text) = 0;

    // An existing file to open; empty text when cancelled.
    virtual QString openFileName(const QString &filter) = 0;

    // A file to write, proposing `proposed`; the dialog confirms overwriting an existing
    // file. Empty text when cancelled.
    virtual QString saveFileName(const QString &filter, const QString &proposed) = 0;
};
