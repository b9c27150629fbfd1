#pragma once

#include <memory>

class ReportObject;

// Deep copies of layout objects (a band with everything in it) for the designer's
// "duplicate". The copy keeps the original's name; the caller gives it a new one.
class ReportObjectCloner {
public:
    static std::unique_ptr<ReportObject> clone(const ReportObject &object);
};
