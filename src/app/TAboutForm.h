#pragma once

#include <QDialog>

// The about window: a picture and one button "ОК".
class TAboutForm : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutForm(QWidget *parent = nullptr);
};
