/*
 * Builds a frameless splash window around a single boxed picture, requested for the screen's pixel
 * ratio, and sizes the window to fit it without margins.
 */
#include "app/TSplashPicForm.h"

#include "app/Pictures.h"

#include <QLabel>
#include <QVBoxLayout>

TSplashPicForm::TSplashPicForm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashPicForm"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *picture = new QLabel(this);
    picture->setPixmap(Pictures::splashPicture(devicePixelRatioF()));
    picture->setFrameShape(QFrame::Box);
    layout->addWidget(picture);
    adjustSize();
}
