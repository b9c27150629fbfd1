#pragma once

#include <QPageSize>
#include <QStringList>

#include <memory>

class QPrinter;

// What paper a printer takes, as its driver tells it. Asked before anything is printed,
// so a sheet the printer would put on other paper (cut off or shrunk, a spoiled blank)
// is refused instead. Tests give a printer of their own making.
class PrinterPaper {
public:
    virtual ~PrinterPaper() = default;

    // Whether the printer takes paper of `size` (either way round), in full-page mode.
    virtual bool takes(const QPageSize &size) const = 0;
    // The sizes it names, for telling the user what it can do: "A4", "A5", ...
    virtual QStringList sizeNames() const = 0;

    // What `printer` takes: a file takes every size; a printer what its driver lists, and
    // any size between its smallest and largest when the driver allows custom sizes.
    static std::unique_ptr<PrinterPaper> of(const QPrinter &printer);
};
