#include "exchange/DbfExport.h"

#include "core/Windows1251.h"
#include "exchange/ExchangeTextFile.h"
#include "exchange/ExportFile.h"
#include "exchange/GraduateExportRows.h"
#include "journal/JournalError.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <filesystem>
#include <shapefil.h>

namespace {

// The language driver id of the Russian Windows code page 1251.
constexpr char russianWindowsCodePage[] = "LDID/201";

QString errorText(const QString &fileName, const QString &why)
{
    return QStringLiteral("Не удалось записать файл «%1»: %2").arg(ExchangeTextFile::displayName(fileName), why);
}

// dd.mm.yyyy as a dBase date (yyyymmdd); empty stays empty.
QByteArray dbaseDate(const QString &text)
{
    const QDate d = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray();
}

struct DbfHandle {
    DBFHandle h = nullptr;
    ~DbfHandle()
    {
        if (h)
            DBFClose(h);
    }
};

} // namespace

QString DbfExport::writeFile(const QString &fileName, const QList<QStringList> &rows)
{
    const QStringList &names = GraduateExportRows::dbaseFieldNames();
    const int fields = int(names.size());

    // Values in the file's form, and the width each field needs.
    QList<QList<QByteArray>> values;
    QList<int> widths(fields, 1);
    QList<bool> dates(fields, false);
    for (int f = 0; f < fields; ++f) {
        dates[f] = GraduateExportRows::isDateField(f);
        for (const QStringList &row : rows)
            if (dates[f] && !row.value(f).isEmpty() && dbaseDate(row.value(f)).isEmpty())
                dates[f] = false; // a stored text that is no date: keep the field as text
    }
    for (const QStringList &row : rows) {
        QList<QByteArray> encoded;
        for (int f = 0; f < fields; ++f) {
            QByteArray v = dates[f] ? dbaseDate(row.value(f)) : Windows1251::encode(row.value(f));
            if (v.size() > maxFieldWidth)
                v.truncate(maxFieldWidth);
            widths[f] = qMax(widths[f], int(v.size()));
            encoded.append(v);
        }
        values.append(encoded);
    }

    const QFileInfo target(fileName);
    QTemporaryDir work(target.absolutePath() + QStringLiteral("/.gradix-dbf-XXXXXX"));
    if (!work.isValid())
        return errorText(fileName, work.errorString());
    const QString temporary = work.filePath(QStringLiteral("export.dbf"));
    {
        DbfHandle dbf;
        dbf.h = DBFCreateEx(QFile::encodeName(temporary).constData(), russianWindowsCodePage);
        if (!dbf.h)
            return errorText(fileName, QStringLiteral("файл не создаётся"));
        for (int f = 0; f < fields; ++f) {
            const QByteArray name = names.at(f).toLatin1();
            const int rc = dates[f] ? DBFAddNativeFieldType(dbf.h, name.constData(), 'D', 8, 0)
                                    : DBFAddField(dbf.h, name.constData(), FTString, widths[f], 0);
            if (rc < 0)
                return errorText(fileName, QStringLiteral("поле %1 не создаётся").arg(names.at(f)));
        }
        for (int r = 0; r < values.size(); ++r) {
            for (int f = 0; f < fields; ++f) {
                // Written as the bytes they are, blank-padded: an empty date stays blank.
                const int ok = DBFWriteAttributeDirectly(dbf.h, r, f, const_cast<char *>(values[r][f].constData()));
                if (!ok)
                    return errorText(fileName, QStringLiteral("запись %1 не записывается").arg(r + 1));
            }
        }
        const QDate today = QDate::currentDate();
        DBFSetLastModifiedDate(dbf.h, today.year() - 1900, today.month(), today.day());
        // An empty table still gets its header written.
        DBFUpdateHeader(dbf.h);
    }

    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(temporary).toStdString(),
                            QFile::encodeName(target.absoluteFilePath()).toStdString(), ec);
    if (ec)
        return errorText(fileName, QString::fromLocal8Bit(ec.message().c_str()));
    return {};
}

ExportResult DbfExport::Export2Dbf(TGradixZQuery &query, const QString &selectStatement, const QString &fileName,
                                   ExportDetailsSource &details, ExchangeProgress *progress)
{
    return GraduateExportRows::exportRows(query, selectStatement, fileName, QStringLiteral(".dbf"), details, progress,
                                          writeFile);
}
