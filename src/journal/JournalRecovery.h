#pragma once

#include "journal/WorkingCopy.h"

#include <QDateTime>
#include <memory>
#include <vector>

class JournalFile;
class Prompter;

// Working copies a program left in the temporary folder when it ended without closing
// its journal (a crash, a power cut, a killed process). The next start offers each one
// back, so the changes made since the last save are not lost, and removes the ones the
// user declines, since they hold the graduates' personal data.
class JournalRecovery {
public:
    struct Leftover {
        std::unique_ptr<WorkingCopy> copy;   // its session lock held
        QString journal;                     // the journal file; empty for a new journal
        QDateTime changed;                   // when the copy was last changed
    };

    // The leftovers, newest first. On the way it removes the copies that hold nothing
    // unsaved and whatever a copy left behind without the copy itself (SQLite's rollback
    // journal, the note, the session lock). A copy still used by a running program is
    // left alone.
    static std::vector<Leftover> collect();

    // Start-up: asks about each leftover, newest first, "Восстановить несохранённые
    // изменения журнала «…» от …?". "Да" opens it in `journal` and ends the offer (any
    // others are asked about at the next start); "Нет" removes it. True when a journal
    // was recovered.
    static bool offer(JournalFile &journal, Prompter &prompter);

    static QString question(const Leftover &leftover);
};
