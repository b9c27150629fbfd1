#pragma once

#include <QDialog>

// Shows a modal dialog. The program runs dialogs with exec(); tests put in a runner that
// fills the real dialog's controls and returns the button the user would press.
class DialogRunner
{
public:
    virtual ~DialogRunner() = default;
    virtual int exec(QDialog &dialog) = 0;
};

class ModalDialogRunner : public DialogRunner
{
public:
    int exec(QDialog &dialog) override { return dialog.exec(); }
};
