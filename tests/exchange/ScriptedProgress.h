#pragma once

#include "exchange/ExchangeProgress.h"

// Progress that asks to stop when `stopAt` steps are done (never with -1).
struct ScriptedProgress : ExchangeProgress {
    int stopAt = -1;
    int total = -1;
    int last = -1;
    bool finished = false;
    QString caption;

    void start(const QString &c, int t) override { caption = c, total = t; }
    bool advance(int done) override
    {
        last = done;
        return stopAt < 0 || done < stopAt;
    }
    void finish() override { finished = true; }
};
