#pragma once

#include <QString>

// The answer of loading a layout file. The report is emptied before any load, so
// after Missing or Failed it holds no pages.
struct ReportLoadResult {
    enum class Status { Loaded, Missing, Failed };
    Status status = Status::Loaded;
    QString error;              // Failed: a message for the user, in Russian

    bool existed() const { return status != Status::Missing; }
    bool ok() const { return status == Status::Loaded; }
};
