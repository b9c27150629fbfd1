/*
 * Shows the progress of a long job in a window-modal dialog that exists from start() until
 * finish(), with advance() called in between and returning false once the user has cancelled.
 */
#include "app/ExchangeProgressDialog.h"

#include <QProgressDialog>

ExchangeProgressDialog::ExchangeProgressDialog(QWidget *parent)
    : parent_(parent)
{
}

ExchangeProgressDialog::~ExchangeProgressDialog() = default;

void ExchangeProgressDialog::start(const QString &caption, int total)
{
    // A total of 0 becomes 1, because Qt draws a 0..0 range as an endless busy bar.
    dialog_ = std::make_unique<QProgressDialog>(caption + QStringLiteral("..."), QStringLiteral("Прервать"), 0,
                                                qMax(total, 1), parent_);
    dialog_->setObjectName(QStringLiteral("ExchangeProgress"));
    dialog_->setWindowTitle(caption);
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(500);
    // Otherwise reaching the maximum would reset and hide the dialog before finish().
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setValue(0);
}

bool ExchangeProgressDialog::advance(int done)
{
    if (!dialog_)
        return true;
    dialog_->setValue(done); // a modal progress dialog lets the "Прервать" click through here
    return !dialog_->wasCanceled();
}

void ExchangeProgressDialog::finish()
{
    dialog_.reset();
}
