#pragma once

#include "report/ui/LayoutEditor.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// The designer's property panel: name, geometry in millimetres, and for memos
// their text, font, size, style, alignment and word wrap; for QR codes their text and
// error-correction level; for bands their dataset.
// Every change goes to the LayoutEditor as an undo command; with several objects
// selected, a change applies to all of them.
class DesignerPropertyPanel : public QWidget {
    Q_OBJECT
public:
    explicit DesignerPropertyPanel(LayoutEditor &editor, QWidget *parent = nullptr);

    void setSelection(const QList<ReportObject *> &objects);
    // Re-reads the values of the selection from the model.
    void refresh();

    // The controls, for tests and for focusing the text of a new memo.
    QLineEdit *nameEdit() const { return m_name; }
    QDoubleSpinBox *geometryBox(LayoutEditor::Field field) const;
    QPlainTextEdit *textEdit() const { return m_text; }
    QFontComboBox *fontBox() const { return m_font; }
    QDoubleSpinBox *sizeBox() const { return m_size; }
    QToolButton *boldButton() const { return m_bold; }
    QToolButton *italicButton() const { return m_italic; }
    QToolButton *underlineButton() const { return m_underline; }
    QComboBox *hAlignBox() const { return m_hAlign; }
    QComboBox *vAlignBox() const { return m_vAlign; }
    QCheckBox *wordWrapBox() const { return m_wrap; }
    QCheckBox *autoWidthBox() const { return m_autoWidth; }
    QCheckBox *hideZerosBox() const { return m_hideZeros; }
    QCheckBox *visibleBox() const { return m_visible; }
    // The frame side boxes: left, top, right, bottom.
    QCheckBox *frameBox(ReportMemo::FrameSide side) const;
    // A QR code's text and error-correction level (L, M, Q, H).
    QPlainTextEdit *barcodeTextEdit() const { return m_barcodeText; }
    QComboBox *barcodeLevelBox() const { return m_barcodeLevel; }

signals:
    // A message for the status bar (a name already taken, ...).
    void notice(const QString &text);

private:
    QList<ReportMemo *> memos() const;
    void editMemos(const QString &what, const std::function<void(MemoStyle &)> &edit, bool typing = false);
    void geometryEdited(LayoutEditor::Field field, double mm);
    void nameEdited();
    void bandEdited();
    void barcodeEdited(bool typing);

    LayoutEditor &m_editor;
    QList<ReportObject *> m_selection;
    bool m_updating = false;

    QLabel *m_title;
    QLineEdit *m_name;
    QGroupBox *m_geometryGroup;
    QDoubleSpinBox *m_x, *m_y, *m_width, *m_height;
    QGroupBox *m_memoGroup;
    QPlainTextEdit *m_text;
    QFontComboBox *m_font;
    QDoubleSpinBox *m_size;
    QToolButton *m_bold, *m_italic, *m_underline;
    QComboBox *m_hAlign, *m_vAlign;
    QCheckBox *m_wrap;
    QCheckBox *m_autoWidth, *m_hideZeros, *m_visible;
    QList<std::pair<ReportMemo::FrameSide, QCheckBox *>> m_frame;
    QGroupBox *m_barcodeGroup;
    QPlainTextEdit *m_barcodeText;
    QComboBox *m_barcodeLevel;
    QGroupBox *m_bandGroup;
    QLabel *m_bandType;
    QLineEdit *m_dataSet;
    QCheckBox *m_stretch;
    QCheckBox *m_repeat;
};
