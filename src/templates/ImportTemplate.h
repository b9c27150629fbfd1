#pragma once

#include "core/TSettings.h"

// The speciality template an import applies to every new card, read together with what
// the user must be told when it cannot be applied: without it the cards get none of the
// template's values and lists.
namespace ImportTemplate {

struct Read {
    TSettings card;   // section "student"; empty when there is no template to apply
    QString problem;  // empty when the template (or the lack of one) is as it should be
};

// The journal's own template (`templ` of the journal properties in the templates folder).
// No template named: an empty list and no problem. Named but missing, with a name that
// cannot be a template name, unreadable or damaged: an empty list and the problem.
Read journalTemplate(const TSettings &mainSettings, const TSettings &journalProperties);

// A template file named on the command line; a relative path is taken from the current
// folder. Missing, unreadable or no template: an empty list and the problem.
Read file(const QString &path);

} // namespace ImportTemplate
