#pragma once

#include "ScratchJournal.h"
#include "core/Windows1251.h"

#include <QFile>
#include <QTemporaryDir>

// Small fixtures of the exchange tests: files written from text in Windows-1251; the
// scratch journal is the shared one of ScratchJournal.h.
namespace ExchangeFixtures {

inline QByteArray cp1251(const QString &text)
{
    return Windows1251::encode(text);
}

inline QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
    return path;
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace ExchangeFixtures
