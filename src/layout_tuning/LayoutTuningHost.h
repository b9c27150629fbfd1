#pragma once

class Report;

// What the layout windows need of the program around them: the graduates of the
// main list, the preview of a layout with a graduate's data, and the designer.
class LayoutTuningHost {
public:
    virtual ~LayoutTuningHost() = default;

    virtual int graduateCount() const = 0;
    // The selected row of the main list (from 0), -1 when none.
    virtual int selectedGraduate() const = 0;
    virtual void selectGraduate(int row) = 0;

    // Prepares the layout of document `documentNumber` as it stands in `report` (not
    // as saved) for the graduate of main-list row `row` and shows the preview modally.
    // The report keeps that layout and its file name afterwards.
    virtual void previewLayout(Report &report, int documentNumber, int row) = 0;
    // Prepares `report` afresh over the current graduate and shows the preview modally.
    virtual void previewReport(Report &report) = 0;
    // The report engine's designer, modally, on the layout loaded in `report`.
    virtual void openDesigner(Report &report) = 0;
};
