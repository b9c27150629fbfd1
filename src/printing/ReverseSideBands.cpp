/*
 * Shows or hides three pairs of layout bands as a preparation begins, each list band together with
 * its header so that neither prints alone. A setting turns its pair on only when its text is
 * exactly "1"; other text, empty included, hides both.
 */
#include "printing/ReverseSideBands.h"

#include "core/TSettings.h"
#include "report/Report.h"

void ReverseSideBands::frxReport1BeginDoc(Report &report, const TSettings &settings)
{
    struct Bands {
        const char *key;
        const char *band;
        const char *header;
    };
    static const Bands lists[] = {
        {"KursOborot", "bndCourseWorks", "bndHeaderCourseWorks"},
        {"GosOborot", "bndExaminations", "bndHeaderExaminations"},
        {"PractOborot", "bndPractics", "bndHeaderPractics"},
    };
    for (const Bands &b : lists) {
        const bool onReverse = settings.GetValue(QString::fromLatin1(b.key)) == QLatin1String("1");
        report.setObjectVisible(QString::fromLatin1(b.band), onReverse);      // skipped when absent
        report.setObjectVisible(QString::fromLatin1(b.header), onReverse);
    }
}
