/*
 * Stands in for the user by taking replies from three separate queues, one for questions and one
 * for each kind of file dialog. Order is therefore kept within a queue but not checked between
 * them. Each call is recorded before its queue is looked at, so unanswered calls appear in the
 * records too.
 */
#include "core/ScriptedPrompter.h"

#include <QDebug>

bool ScriptedPrompter::allAnswersUsed() const
{
    return answers_.isEmpty() && openFiles_.isEmpty() && saveFiles_.isEmpty();
}

void ScriptedPrompter::clearRecords()
{
    // Answers still queued are kept, so records can be cleared between the steps of a test.
    questions_.clear();
    messages_.clear();
    fileDialogs_.clear();
    unanswered_ = 0;
}

QMessageBox::StandardButton ScriptedPrompter::ask(const QString &text, const QString &caption,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton)
{
    questions_.append({text, caption, buttons, defaultButton});
    if (answers_.isEmpty()) {
        ++unanswered_;
        qWarning().noquote() << "ScriptedPrompter: no answer queued for" << text;
        // Returned even when `buttons` does not offer Cancel; `defaultButton` is only recorded.
        return QMessageBox::Cancel;
    }
    return answers_.takeFirst();
}

void ScriptedPrompter::message(const QString &text)
{
    messages_.append(text);
}

QString ScriptedPrompter::openFileName(const QString &filter)
{
    fileDialogs_.append({false, filter, QString()});
    if (openFiles_.isEmpty()) {
        ++unanswered_;
        qWarning() << "ScriptedPrompter: no file queued for the open dialog";
        return {};
    }
    // A queued empty name cancels without raising unanswered_.
    return openFiles_.takeFirst();
}

QString ScriptedPrompter::saveFileName(const QString &filter, const QString &proposed)
{
    fileDialogs_.append({true, filter, proposed});
    if (saveFiles_.isEmpty()) {
        ++unanswered_;
        qWarning() << "ScriptedPrompter: no file queued for the save dialog";
        return {};
    }
    return saveFiles_.takeFirst();
}
