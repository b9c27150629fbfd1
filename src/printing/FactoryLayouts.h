#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The layouts the program ships for the documents it prints: the offered set, the
// register book and the list of graduates. They are built into the program and put
// into "Blanks" and "Blanks/Defaults" of the user data folder when missing there;
// a layout the user has tuned is never replaced.
namespace FactoryLayouts {

// The shipped layout of a document number; empty when none is shipped.
QByteArray layout(int documentNumber);

// Writes every shipped layout missing from the layouts folder or the factory folder
// of `userDataFolder`. Returns the Russian messages of the files that could not be
// written (empty when all is in place).
QStringList install(const QString &userDataFolder);

} // namespace FactoryLayouts
