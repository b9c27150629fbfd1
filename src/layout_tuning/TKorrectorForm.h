#pragma once

#include "layout_tuning/CorrectorSheets.h"

#include <QDialog>

#include <memory>

class LayoutTuningHost;
class Prompter;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class Report;

// The corrector: prints one inscription at a chosen place of an already printed
// blank. It keeps a report of its own whose memo "MainMemo" carries the text, font
// and place, stored in the corrector's layout file so they come back next time.
class TKorrectorForm : public QDialog {
    Q_OBJECT
public:
    TKorrectorForm(Prompter &prompter, LayoutTuningHost &host, QWidget *parent = nullptr);
    ~TKorrectorForm() override;

    Report &report() const { return *m_report; }
    void setHint(const QString &text);
    // The fonts offered; the installed ones unless set.
    void setFonts(const QStringList &families) { m_fonts = families; }

    QComboBox *PageBox;
    QPlainTextEdit *KorrMemo;
    QComboBox *FontBox;
    QSpinBox *FontSizeEdit;
    QSpinBox *XEdit;
    QSpinBox *YEdit;
    QSpinBox *WEdit;
    QSpinBox *HEdit;
    QPlainTextEdit *HintPanel;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *CloseButton;

public slots:
    void FormShow();
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The controls into the memo, then the layout into its file; false (told) when it cannot be saved.
    bool takeControls();
    void fillFonts();
    void showSheet();

    Prompter &m_prompter;
    LayoutTuningHost &m_host;
    std::unique_ptr<Report> m_report;
    QStringList m_fonts;
    QList<CorrectorSheets::Sheet> m_sheets;
    QString m_chosenSheet;
};
