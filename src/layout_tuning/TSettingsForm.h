#pragma once

#include "layout_tuning/LayoutFieldGrid.h"
#include "layout_tuning/SettingsDialogValues.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QMap>

class LayoutFieldTable;
class LayoutTuningHost;
class Prompter;
class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class Report;
class TSettings;

// The parameters dialog: the template and reverse-side settings on "Основные
// настройки", and on "Настройка печатных макетов" the tuning of the offered
// layouts in the program's report object: margins and the field grid, saving,
// the designer, the preview with a graduate, the factory layout and layout files.
// A layout replaced by the factory copy or by a file can be got back with
// "Вернуть прежний макет" while the dialog is open.
class TSettingsForm : public QDialog {
    Q_OBJECT
public:
    TSettingsForm(Report &report, Prompter &prompter, LayoutTuningHost &host, QWidget *parent = nullptr);
    ~TSettingsForm() override;

    // The program's settings list: the Z-fill keys are written into it whenever
    // the grid is applied to a layout.
    void setSettings(TSettings *settings) { m_settings = settings; }
    void setValues(const SettingsDialogValues &values);
    SettingsDialogValues values() const;
    // The hints of the two pages (empty when the help has none).
    void setHints(const QString &mainPage, const QString &layoutsPage);
    // The fonts offered in the grid; the installed ones unless set.
    void setFonts(const QStringList &families) { m_fonts = families; }

    bool isLayoutLoaded() const { return m_layoutLoaded; }
    const QString &loadedPath() const { return m_loadedPath; }
    // Document number of the layout chosen in the list.
    int chosenDocument() const;

    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    QPlainTextEdit *HintPanel;
    QPlainTextEdit *QrTextEdit;
    QPushButton *QrDefaultButton;
    QLabel *QrDensityLabel;
    QGroupBox *TableGroup;
    QComboBox *BlankBox;
    QDoubleSpinBox *MLeftEdit;
    QDoubleSpinBox *MRightEdit;
    QDoubleSpinBox *MUpEdit;
    QDoubleSpinBox *MDownEdit;
    LayoutFieldTable *ComponentsGrid;
    QPushButton *Button3;
    QPushButton *Button4;
    QPushButton *Button5;
    QPushButton *Button6;
    QPushButton *Button9;
    QPushButton *Button7;
    QPushButton *Button8;
    QPushButton *UndoButton;
    QLabel *SavedLabel;
    QAction *PreviewAction;
    QPushButton *OkButton;
    QPushButton *CancelButton;

public slots:
    void FormShow();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button9Click();
    void Button7Click();
    void Button8Click();
    void UndoReplaceClick();
    // On "ОК", "Отмена" and the window's close button alike: asks about saving only
    // when something would be lost, and names it.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildMainPage();
    QWidget *buildLayoutsPage();
    QWidget *buildTableGroup();
    void TabSheet2Show(int page);
    void setLayoutButtonsEnabled(bool enabled);
    // The grid, margins and Z-fill keys into the loaded layout; false (told) when a size is no number.
    bool applyGrid();
    bool saveLayout();
    // Writes `bytes` over the chosen layout's file, keeping the old file for undo, and loads it again.
    void replaceLayoutFile(const QByteArray &bytes);
    QString chosenName() const;
    // The layout list's choice changed: unsaved grid edits of the layout shown are
    // offered for saving first; "Отмена" keeps that layout.
    void BlankBoxChange();
    void rememberShownLayout();
    bool gridChanged() const;

    struct ReplacedLayout {
        QString path;
        bool existed;
        QByteArray bytes;
    };

    Report &m_report;
    Prompter &m_prompter;
    LayoutTuningHost &m_host;
    LayoutFieldGrid m_grid;
    TSettings *m_settings = nullptr;
    QStringList m_fonts;
    QString m_mainHint;
    QString m_layoutsHint;
    QString m_loadedPath;
    bool m_layoutLoaded = false;
    // The grid and margins as last loaded or saved, and the list entry they belong to.
    QList<LayoutFieldRow> m_shownRows;
    QMarginsF m_shownMargins;
    int m_shownIndex = -1;
    // The main page as shown, to ask on closing only when it was changed.
    void rememberMainPage();
    bool mainPageChanged() const;
    QList<bool> m_generalShown;
    QString m_qrTextShown;
    QList<ReplacedLayout> m_replaced;
    QMap<QString, QCheckBox *> m_switches;
    QMap<QString, QDoubleSpinBox *> m_numbers;
};
