#pragma once

#include "app/DialogRunner.h"

#include <QList>
#include <QStringList>

#include <functional>

// Answers modal dialogs from a queue of steps; each step fills the real dialog's
// controls and returns the result the user's button gives. Records which dialogs
// were shown. A dialog with no step queued is rejected and counted.
class ScriptedDialogRunner : public DialogRunner
{
public:
    using Step = std::function<int(QDialog &)>;

    void then(Step step) { steps_.append(std::move(step)); }
    void thenReject() { then([](QDialog &) { return int(QDialog::Rejected); }); }

    int exec(QDialog &dialog) override
    {
        shown_ << dialog.objectName();
        if (steps_.isEmpty()) {
            ++unanswered_;
            return QDialog::Rejected;
        }
        return steps_.takeFirst()(dialog);
    }

    const QStringList &shown() const { return shown_; }
    int unanswered() const { return unanswered_; }
    bool allStepsUsed() const { return steps_.isEmpty(); }

private:
    QList<Step> steps_;
    QStringList shown_;
    int unanswered_ = 0;
};
