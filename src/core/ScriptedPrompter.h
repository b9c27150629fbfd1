#pragma once

#include "core/Prompter.h"

#include <QList>
#include <QStringList>

// Prompter for tests: answers come from queues filled beforehand, and every question,
// message and file dialog is recorded in order. A call with no queued answer gets
// Cancel / an empty file name and is counted in unanswered(), so a test can check that
// nothing unexpected was asked.
class ScriptedPrompter : public Prompter {
public:
    struct Question {
        QString text;
        QString caption;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
    };
    struct FileDialog {
        bool save = false;
        QString filter;
        QString proposed;
    };

    // Queue answers, taken first in, first out; an empty file name cancels the dialog.
    void answer(QMessageBox::StandardButton button) { answers_.append(button); }
    void chooseOpenFile(const QString &fileName) { openFiles_.append(fileName); }
    void chooseSaveFile(const QString &fileName) { saveFiles_.append(fileName); }

    const QList<Question> &questions() const { return questions_; }
    const QStringList &messages() const { return messages_; }
    const QList<FileDialog> &fileDialogs() const { return fileDialogs_; }
    int unanswered() const { return unanswered_; }
    // True when every queued answer has been used.
    bool allAnswersUsed() const;
    void clearRecords();

    QMessageBox::StandardButton ask(const QString &text, const QString &caption,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) override;
    void message(const QString &text) override;
    QString openFileName(const QString &filter) override;
    QString saveFileName(const QString &filter, const QString &proposed) override;

private:
    QList<QMessageBox::StandardButton> answers_;
    QStringList openFiles_;
    QStringList saveFiles_;
    QList<Question> questions_;
    QStringList messages_;
    QList<FileDialog> fileDialogs_;
    int unanswered_ = 0;
};
