// Build-time tool that turns the UTF-8 sources in data/ into installation files:
//   gradix_buildtool ini IN OUT       settings file, converted to Windows-1251 with CRLF lines
//   gradix_buildtool journal IN OUT   SQL script run into a fresh SQLite file, text in Windows-1251
#include <QByteArray>
#include <QFile>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringEncoder>

#include <SQLiteCpp/Database.h>

#include <cstdio>

namespace {

bool readUtf8(const char *path, QString &text)
{
    QFile in(QString::fromLocal8Bit(path));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = utf8(in.readAll());
    if (utf8.hasError()) {
        std::fprintf(stderr, "%s is not UTF-8\n", path);
        return false;
    }
    return true;
}

bool toWindows1251(const QString &text, QByteArray &bytes, const char *path)
{
    QStringEncoder encoder("windows-1251");
    if (!encoder.isValid()) {
        std::fprintf(stderr, "no windows-1251 codec\n");
        return false;
    }
    bytes = encoder(text);
    // The codec replaces what it cannot encode with "?": a source must not lose text.
    if (bytes.count('?') != text.count(u'?') || encoder.hasError()) {
        std::fprintf(stderr, "%s holds characters outside Windows-1251\n", path);
        return false;
    }
    return true;
}

int convertIni(const char *inPath, const char *outPath)
{
    QString text;
    if (!readUtf8(inPath, text))
        return 1;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\n', QLatin1String("\r\n"));
    QByteArray bytes;
    if (!toWindows1251(text, bytes, inPath))
        return 1;
    QFile out(QString::fromLocal8Bit(outPath));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", outPath);
        return 1;
    }
    return 0;
}

int buildJournal(const char *inPath, const char *outPath)
{
    QString sql;
    if (!readUtf8(inPath, sql))
        return 1;
    QByteArray bytes;
    if (!toWindows1251(sql, bytes, inPath))
        return 1;
    QFile::remove(QString::fromLocal8Bit(outPath));
    try {
        SQLite::Database db(outPath, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec(bytes.constData());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", inPath, e.what());
        QFile::remove(QString::fromLocal8Bit(outPath));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && QByteArray(argv[1]) == "ini")
        return convertIni(argv[2], argv[3]);
    if (argc == 4 && QByteArray(argv[1]) == "journal")
        return buildJournal(argv[2], argv[3]);
    std::fprintf(stderr, "usage: gradix_buildtool ini|journal IN OUT\n");
    return 2;
}
