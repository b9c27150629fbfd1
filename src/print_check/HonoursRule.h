#pragma once

#include "core/TSettings.h"

#include <QString>
#include <QStringList>

// Whether the marks of a card allow a document with honours: every mark of the
// supplement other than "зачтено" is "отлично" or "хорошо", every mark of the state
// final attestation (the final qualifying work and each state examination) is
// "отлично", and at least 75 % of the marks other than "зачтено", those of the
// attestation counted, are "отлично".
// Marks are read in words from the journal mark list, so a list a template renames
// is read as printed. Rows without a mark are left out (they are reported apart).
class HonoursRule {
public:
    struct Verdict {
        bool allowed = false;
        bool hasMarks = false;  // there is any mark to judge by
        QString reason;         // why not, as a sentence ending without a full stop
    };

    static Verdict judge(const TSettings &card, const QStringList &marks);

    static constexpr int excellentPercent = 75;
};
