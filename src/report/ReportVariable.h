#pragma once

#include <QString>

// A variable defined in the layout itself. Its value is an expression, like the
// text between brackets ("'text'", "12", "<Page#> + 1"); text that is not a valid
// expression stands for itself.
struct ReportVariable {
    QString name;
    QString value;

    bool operator==(const ReportVariable &) const = default;
};
