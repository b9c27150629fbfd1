#pragma once

#include <QPlainTextEdit>

// A memo of the student tab: one line high, taller while it has the focus, so long
// institution names can be read and typed without taking room from the other fields.
class GrowingMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int focusedHeight = 64;

    explicit GrowingMemo(const QString &name, QWidget *parent = nullptr);

    // Exactly one line of the memo's font (21 pixels with the classic 8-point font).
    int collapsedHeight() const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
