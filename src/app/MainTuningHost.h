#pragma once

#include "layout_tuning/LayoutTuningHost.h"

class PrinterOffsets;
class TMainForm;

// The main window as the parameters dialog and the corrector see it: the graduates
// of its list, previews prepared from the open journal, and the layout designer.
class MainTuningHost : public LayoutTuningHost {
public:
    MainTuningHost(TMainForm &form, PrinterOffsets &offsets);

    int graduateCount() const override;
    int selectedGraduate() const override;
    void selectGraduate(int row) override;
    void previewLayout(Report &report, int documentNumber, int row) override;
    void previewReport(Report &report) override;
    void openDesigner(Report &report) override;

private:
    void showPreview(Report &report);

    TMainForm &m_form;
    PrinterOffsets &m_offsets;
};
