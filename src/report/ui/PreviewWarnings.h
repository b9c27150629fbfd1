#pragma once

#include <QString>

class PreparedDocument;

// What the preview tells of a preparation's faults: a one-line summary under the tool
// bar (empty when there is nothing to tell) and the full list it opens. A substituted
// font comes first, since it moves text on a blank.
namespace PreviewWarnings {

QString summary(const PreparedDocument &document);
QString details(const PreparedDocument &document);

} // namespace PreviewWarnings
