#pragma once

#include <QString>

// Progress of a long import or export, with a way to stop it. The windows show a
// progress dialog behind it; gradix-cli and tests pass none or a scripted one.
class ExchangeProgress {
public:
    virtual ~ExchangeProgress() = default;
    // The job has `total` steps (graduates).
    virtual void start(const QString &caption, int total) = 0;
    // `done` steps are finished; false when the user asked to stop.
    virtual bool advance(int done) = 0;
    virtual void finish() = 0;
};
