#pragma once

#include <QPlainTextEdit>
#include <QPointer>

// A memo of the student tab: one line high, taller while it has the focus, so long
// institution names can be read and typed without taking room from the other fields.
//
// The layout holds the memo's place (`place()`); the memo itself lies on a canvas above
// it (`floatOn`). While the memo has the focus its place grows with it and pushes the
// fields below down: the memo never covers a field, so a click lands in the field the
// user sees under the pointer. The memo shrinks back only once the mouse button that
// took the focus away is released, so the field clicked does not move under the press.
class GrowingMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int focusedHeight = 64;

    explicit GrowingMemo(const QString &name, QWidget *parent = nullptr);

    // Exactly one line of the memo's font (21 pixels with the classic 8-point font).
    int collapsedHeight() const;

    // The widget to put into a layout in place of the memo.
    QWidget *place() const { return place_; }
    // Makes the memo a child of `canvas`, an ancestor of its place, lying over the place.
    void floatOn(QWidget *canvas);

    void setVisible(bool visible) override;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followPlace();
    // Shrinks once no mouse button is held any more.
    void shrinkAfterRelease();
    bool grown() const { return hasFocus() || holdGrown_; }

    QWidget *place_ = nullptr;
    QPointer<QWidget> canvas_;
    bool holdGrown_ = false;
};
