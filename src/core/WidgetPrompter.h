/*
 * Declares the widget-based implementation of the prompter interface, which keeps nothing but the
 * parent for its dialogs.
 */
#pragma once

#include "core/Prompter.h"

#include <QPointer>
#include <QWidget>

// The program's Prompter: standard message boxes and file dialogs over `parent`.
class WidgetPrompter : public Prompter {
public:
    explicit WidgetPrompter(QWidget *parent = nullptr) : parent_(parent) {}
    void setParent(QWidget *parent) { parent_ = parent; }

    QMessageBox::StandardButton ask(const QString &text, const QString &caption,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) override;
    void message(const QString &text) override;
    QString openFileName(const QString &filter) override;
    QString saveFileName(const QString &filter, const QString &proposed) override;

private:
    // Not owned. The pointer turns null when the widget is destroyed, so a later dialog opens
    // without a parent instead of using a dangling one.
    QPointer<QWidget> parent_;
};
