#pragma once

#include "layout_tuning/LayoutTuningHost.h"

class GraduateSelection;
class JournalSession;
class PrinterOffsets;
class QWidget;

// The program as the parameters dialog and the corrector see it: the graduates of the
// main list, previews prepared from the session's journal, and the layout designer
// (its windows children of `parent`).
class MainTuningHost : public LayoutTuningHost {
public:
    MainTuningHost(JournalSession &session, GraduateSelection &list, QWidget *parent, PrinterOffsets &offsets);

    int graduateCount() const override;
    int selectedGraduate() const override;
    void selectGraduate(int row) override;
    void previewLayout(Report &report, int documentNumber, int row) override;
    void previewReport(Report &report) override;
    void openDesigner(Report &report) override;

private:
    void showPreview(Report &report);

    JournalSession &m_session;
    GraduateSelection &m_list;
    QWidget *m_parent;
    PrinterOffsets &m_offsets;
};
