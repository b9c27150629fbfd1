#pragma once

#include "server/PgPointers.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Connecting to the server as this program. The connection carries this program's user
// and computer (ClientName). The password is libpq's business: it reads the user's
// password file (~/.pgpass, %APPDATA%\postgresql\pgpass.conf), a service file or
// PGPASSWORD. Only when it found none and the server asks for one does the program ask
// the user; the answer lives in memory only (for further connections to the same address,
// forgetPasswords()), never written anywhere. TLS is as the address says (sslmode=require, verify-full, ...).
namespace ServerLogin {

// Asks for the password, `question` naming the user and the server; nullopt: cancelled.
using AskPassword = std::function<std::optional<QString>(const QString &question)>;

// The connection (UTF-8 text), or none with the reason in `error` (in Russian, the
// server's own words after it). `conninfo`: a libpq URI or key=value string. A wrong
// password is asked again, at most three times.
PgConnection connect(const QByteArray &conninfo, const AskPassword &askPassword, QString *error);
// The same with the program's own asker (none: a password libpq does not find fails).
PgConnection connect(const QByteArray &conninfo, QString *error);

// The program's way of asking: the window's dialog, gradix-cli's terminal prompt.
void setPasswordAsker(AskPassword ask);
const AskPassword &passwordAsker();
// A password the user typed serves the program's further connections to the same address
// (the change listener, a journal opened again) until the program ends or this is called.
void forgetPasswords();

} // namespace ServerLogin
