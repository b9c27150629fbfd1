#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Rules of start-up and exit that need no window of their own.
class StartupRules
{
public:
    // The journal named on the command line (the first argument after the program),
    // made absolute against the directory the program was started in (a server journal's
    // address as given); empty for none.
    static QString commandLineJournal(const QStringList &arguments, const QString &startDirectory);

    // Applies MainFormLeft, MainFormTop, MainFormWidth and MainFormHeight in this order,
    // each at once; the first key that is absent or not a whole number ends the restore.
    // Returns how many keys were applied.
    static int restoreGeometry(const std::function<QString(const QString &)> &value, QWidget &window);

    // The geometry keys with the window's current place and size.
    static QList<QPair<QString, QString>> geometryValues(const QWidget &window);

    static inline const QString ApplicationTitle = QStringLiteral("Ворлан");
    static inline const QString MainCaption = QStringLiteral("Градикс");
};
