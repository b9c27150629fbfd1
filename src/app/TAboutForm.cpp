/*
 * Builds the fixed-size about window from a picture, a version line and one button that accepts
 * the dialog.
 */
#include "app/TAboutForm.h"

#include "app/Pictures.h"
#include "core/ProgramIdentity.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutForm::TAboutForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("О Программе"));
    auto *layout = new QVBoxLayout(this);
    auto *picture = new QLabel(this);
    // The picture is requested for the screen's pixel ratio, so it can be drawn sharply on a
    // scaled display.
    picture->setPixmap(Pictures::aboutPicture(devicePixelRatioF()));
    picture->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(picture);
    auto *version = new QLabel(QStringLiteral("Версия %1").arg(ProgramIdentity::version()), this);
    version->setObjectName(QStringLiteral("VersionLabel"));
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Without a version the whole label is hidden, so its prefix does not stand alone.
    version->setVisible(!ProgramIdentity::version().isEmpty());
    layout->addWidget(version);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("ОК"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // The layout keeps the dialog at its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
