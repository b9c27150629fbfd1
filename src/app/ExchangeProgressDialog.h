#pragma once

#include "exchange/ExchangeProgress.h"

#include <memory>

class QProgressDialog;
class QWidget;

// A modal progress dialog with a "Прервать" button for long imports and exports. It
// appears only when the job takes longer than half a second.
class ExchangeProgressDialog : public ExchangeProgress {
public:
    explicit ExchangeProgressDialog(QWidget *parent);
    ~ExchangeProgressDialog() override;

    void start(const QString &caption, int total) override;
    bool advance(int done) override;
    void finish() override;

private:
    QWidget *parent_;
    std::unique_ptr<QProgressDialog> dialog_;
};
