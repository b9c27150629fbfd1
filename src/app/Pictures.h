#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's pictures: painted in code so that they stay sharp at any scale, and
// icons taken from the desktop theme with Qt's standard icons as the fallback.
class Pictures
{
public:
    // Chooses a desktop icon theme when the platform names none.
    static void useDesktopIconTheme();
    static QIcon themeIcon(const QString &name);
    static QIcon applicationIcon();
    static QPixmap splashPicture(qreal devicePixelRatio);
    static QPixmap aboutPicture(qreal devicePixelRatio);
};
