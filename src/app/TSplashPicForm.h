#pragma once

#include <QWidget>

// The borderless stay-on-top window with one picture shown while the card editor is built.
class TSplashPicForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSplashPicForm(QWidget *parent = nullptr);
};
