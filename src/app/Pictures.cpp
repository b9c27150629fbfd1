/*
 * Paints the application icon, splash and about pictures, and looks up themed icons by name. One
 * diploma drawing serves the icon and both banners: its measures are fractions of the rectangle it
 * is given, so it scales from 16 pixels upwards. Icon lookup asks the desktop theme first and
 * falls back to a standard icon of the current style. The theme should be chosen before icons are
 * requested, because that lookup uses whichever theme is set at the time.
 */
#include "app/Pictures.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {

QStyle::StandardPixmap fallbackFor(const QString &name)
{
    // Built once, on the first call; a name not listed gets the plain file icon.
    static const QHash<QString, QStyle::StandardPixmap> table{
        {"document-new", QStyle::SP_FileIcon},
        {"document-open", QStyle::SP_DialogOpenButton},
        {"document-save", QStyle::SP_DialogSaveButton},
        {"document-save-as", QStyle::SP_DialogSaveButton},
        {"window-close", QStyle::SP_DialogCloseButton},
        {"document-properties", QStyle::SP_FileDialogInfoView},
        {"application-exit", QStyle::SP_DialogCloseButton},
        {"list-add", QStyle::SP_FileDialogNewFolder},
        {"document-edit", QStyle::SP_FileDialogDetailedView},
        {"list-remove", QStyle::SP_TrashIcon},
        {"help-browser", QStyle::SP_DialogHelpButton},
        {"help-about", QStyle::SP_MessageBoxInformation},
        {"preferences-system", QStyle::SP_ComputerIcon},
    };
    return table.value(name, QStyle::SP_FileIcon);
}

// A diploma: a cover with a gold emblem, drawn into `rect`.
void paintDiploma(QPainter &p, const QRectF &rect)
{
    // Paired with restore() at the end, so the pen, brush and font set here do not reach the
    // caller's later drawing.
    p.save();
    QPainterPath cover;
    // Corners follow the width: a cover 100 wide gets a radius of 6, and the gold frame below is
    // inset by 8.
    cover.addRoundedRect(rect, rect.width() * 0.06, rect.width() * 0.06);
    QLinearGradient g(rect.topLeft(), rect.bottomRight());
    g.setColorAt(0, QColor(46, 84, 140));
    g.setColorAt(1, QColor(24, 48, 92));
    p.fillPath(cover, g);
    p.setPen(QPen(QColor(214, 180, 90), rect.width() * 0.02));
    p.drawRoundedRect(rect.adjusted(rect.width() * 0.08, rect.width() * 0.08,
                                    -rect.width() * 0.08, -rect.width() * 0.08),
                      rect.width() * 0.03, rect.width() * 0.03);
    const QPointF centre(rect.center().x(), rect.top() + rect.height() * 0.42);
    const qreal r = rect.width() * 0.18;
    p.setBrush(QColor(214, 180, 90));
    p.setPen(Qt::NoPen);
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting straight up (-90 degrees, as y grows downwards).
        // Even points lie on the outer radius and odd ones at 0.45 of it, which makes a
        // five-pointed star: for a width of 100, radii 18 and 8.1.
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const qreal radius = (i % 2 == 0) ? r : r * 0.45;
        const QPointF pt(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        i == 0 ? star.moveTo(pt) : star.lineTo(pt);
    }
    star.closeSubpath();
    p.drawPath(star);
    QFont font = p.font();
    // Cut to a whole number: the 16-pixel icon has a cover 14.72 high, and 1.32 becomes 1, still a
    // valid size.
    font.setPixelSize(int(rect.height() * 0.09));
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(214, 180, 90));
    p.drawText(QRectF(rect.left(), rect.top() + rect.height() * 0.66, rect.width(), rect.height() * 0.14),
               Qt::AlignCenter, QStringLiteral("ДИПЛОМ"));
    p.restore();
}

QPixmap paintedPicture(QSize size, qreal dpr, const QString &title, const QString &subtitle)
{
    // The pixmap is sized in device pixels while the drawing below uses logical ones: 480 x 260 at
    // ratio 2 allocates 960 x 520. The ratio must be set before the painter starts.
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, size.height());
    bg.setColorAt(0, QColor(250, 250, 246));
    bg.setColorAt(1, QColor(226, 232, 242));
    p.fillRect(QRect(QPoint(0, 0), size), bg);
    p.fillRect(QRect(0, size.height() - 6, size.width(), 6), QColor(46, 84, 140));

    const qreal h = size.height() * 0.62;
    // Raised by 3, half of the 6-pixel strip at the bottom, so the cover is centred in the space
    // above the strip.
    paintDiploma(p, QRectF(size.width() * 0.07, (size.height() - h) / 2 - 3, h * 0.78, h));

    // Left margin, cover width and a gap: for 480 x 260 that is 33.6 + 125.7 + 28.8, about 188.
    const qreal textLeft = size.width() * 0.07 + h * 0.78 + size.width() * 0.06;
    QFont font = QApplication::font();
    font.setPixelSize(int(size.height() * 0.16));
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(24, 48, 92));
    p.drawText(QRectF(textLeft, size.height() * 0.22, size.width() - textLeft - 10, size.height() * 0.24),
               Qt::AlignLeft | Qt::AlignVCenter, title);
    font.setPixelSize(int(size.height() * 0.065));
    font.setBold(false);
    p.setFont(font);
    p.setPen(QColor(70, 76, 88));
    // Starts just below the title band, which ends at 0.46 of the height, and wraps because the
    // subtitle is longer than one line may hold.
    p.drawText(QRectF(textLeft, size.height() * 0.48, size.width() - textLeft - 10, size.height() * 0.34),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, subtitle);
    return pixmap;
}

} // namespace

void Pictures::useDesktopIconTheme()
{
    // "hicolor" is the bare fallback theme, so it counts as having no theme.
    if (!QIcon::themeName().isEmpty() && QIcon::themeName() != QLatin1String("hicolor"))
        return;
    // Without Adwaita the theme stays as it was, and themeIcon() supplies standard icons.
    if (QFile::exists(QStringLiteral("/usr/share/icons/Adwaita/index.theme")))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

QIcon Pictures::themeIcon(const QString &name)
{
    // An empty name gives a null icon, not the fallback picture.
    if (name.isEmpty())
        return {};
    return QIcon::fromTheme(name, QApplication::style()->standardIcon(fallbackFor(name)));
}

QIcon Pictures::applicationIcon()
{
    QIcon icon;
    // Each size is painted afresh instead of scaled from one bitmap, which keeps the edges sharp.
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(side, side);
        // A new pixmap has undefined contents, so the area around the cover must be cleared.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // The margins match on opposite sides: 0.14 + 0.72 + 0.14 across and 0.04 + 0.92 + 0.04
        // down.
        paintDiploma(p, QRectF(side * 0.14, side * 0.04, side * 0.72, side * 0.92));
        icon.addPixmap(pixmap);
    }
    return icon;
}

QPixmap Pictures::splashPicture(qreal devicePixelRatio)
{
    return paintedPicture(QSize(480, 260), devicePixelRatio, QStringLiteral("Градикс"),
                          QStringLiteral("Журналы выпускников и печать документов об образовании"));
}

QPixmap Pictures::aboutPicture(qreal devicePixelRatio)
{
    return paintedPicture(QSize(400, 200), devicePixelRatio, QStringLiteral("Градикс"),
                          QStringLiteral("Журналы выпускников и печать документов об образовании"));
}
