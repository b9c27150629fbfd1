#pragma once

#include <QDialog>

#include <memory>

class DesignerPropertyPanel;
class DesignerScene;
class DesignerView;
class LayoutEditor;
class Prompter;
class QAction;
class QLabel;
class Report;
class ReportPage;
class ReportObject;

// The layout designer, a modal window on the layout loaded into a report. It works
// on a copy: "Сохранить" writes the copy to the layout's own file and loads the
// report from it again; what is not saved is dropped when the window closes. It
// cannot open another layout.
class ReportDesignerDialog : public QDialog {
    Q_OBJECT
public:
    ReportDesignerDialog(Report &report, Prompter &prompter, QWidget *parent = nullptr);
    ~ReportDesignerDialog() override;

    LayoutEditor &editor() const { return *m_editor; }
    DesignerScene &scene() const { return *m_scene; }
    DesignerView &view() const { return *m_view; }
    DesignerPropertyPanel &panel() const { return *m_panel; }
    // Actions by their caption, for tests ("Сохранить", "Дублировать", ...).
    QAction *action(const QString &caption) const;

    bool save();

public slots:
    // Closing asks whether to save a changed layout.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildActions();
    void addMemo();
    void addBand(int type);
    void addLine();
    // Asks for an image file; one that is no image is refused with a message.
    void addPicture();
    void addBarcode();
    ReportPage *currentPage() const;
    void loadScan();
    // Moves the selected objects onto their page, or into the band under each of them.
    void moveSelection(bool intoBands);
    void pageSetup();
    void duplicate();
    void updateTitle();
    void selectionChanged();
    ReportObject *targetContainer(QPointF *posMm) const;

    Report &m_original;
    Prompter &m_prompter;
    std::unique_ptr<Report> m_working;
    std::unique_ptr<LayoutEditor> m_editor;
    DesignerScene *m_scene;
    DesignerView *m_view;
    DesignerPropertyPanel *m_panel;
    QLabel *m_cursorLabel;
    QLabel *m_noticeLabel;
    QList<QAction *> m_actions;
};
