/*
 * Writes graduate rows to a dBase file through shapelib. Export2Dbf passes writeFile to
 * GraduateExportRows::exportRows, which supplies the rows. writeFile first turns all values into
 * bytes, noting those that had to change, then builds the table in a temporary folder beside the
 * target and renames it into place, so a failure on the way leaves an existing target as it was.
 * Field names, widths and values are matched by index.
 */
#include "exchange/DbfExport.h"
#include "core/JournalDate.h"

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
    const QDate d = JournalDate::read(text);
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray();
}

// Closes the table on leaving the scope, so the early error returns in writeFile need no cleanup
// of their own.
struct DbfHandle {
    DBFHandle h = nullptr;
    ~DbfHandle()
    {
        if (h)
            DBFClose(h);
    }
};

} // namespace

// One width for each of the 45 fields, in the order of dbaseFieldNames. Date fields keep an entry
// to hold their place, but are created 8 wide whatever it says.
const QList<int> &DbfExport::fieldWidths()
{
    // Names, numbers and short codes get room to spare; texts such as the speciality, the
    // schools and the final work take dBase's largest character field.
    static const QList<int> widths{
        20, 20, 10, 120, 254, 20, 20, 10, 20, 254, // KNIGA_IND .. KVALIFY
        10, 3, 20, 20, 8, 8, 20, 8, 20, 10,         // END_YEAR .. POLE_20
        10, 1, 10, 10, 10, 10, 10, 10, 10, 8,       // POLE_21 .. BIRTHDAY
        10, 10, 10, 120, 30, 10, 10, 50, 254, 254,  // INTEST .. UZ_END
        254, 254, 254, 254, 254};                   // UZ_IN .. VKR
    return widths;
}

// Returns an empty string on success, otherwise the message for the user. Notes are added to
// changes before the target is checked, so the list can be filled even when the write fails.
QString DbfExport::writeFile(const QString &fileName, const QList<QStringList> &rows, QStringList &changes)
{
    const QStringList &names = GraduateExportRows::dbaseFieldNames();
    const QList<int> &widths = fieldWidths();
    const int fields = int(names.size());

    // Values in the file's form; what does not fit its field is listed.
    QList<QList<QByteArray>> values;
    for (const QStringList &row : rows) {
        QList<QByteArray> encoded;
        for (int f = 0; f < fields; ++f) {
            // value() gives an empty string for a row that is too short, so such a row gets blank
            // fields.
            const QString value = row.value(f);
            QByteArray v;
            if (GraduateExportRows::isDateField(f)) {
                v = dbaseDate(value);
                if (v.isEmpty() && !value.trimmed().isEmpty())
                    changes.append(GraduateExportRows::changeNote(row, f, value, QString()));
            } else {
                v = Windows1251::encode(value);
                // Windows-1251 takes one byte per character, so cutting bytes cannot split a
                // character, and the width is also the number of characters quoted in the note: a
                // text of 130 in a field of 120 loses its last 10.
                if (v.size() > widths.at(f)) {
                    v.truncate(widths.at(f));
                    changes.append(GraduateExportRows::changeNote(row, f, value, Windows1251::decode(v))
                                   + QStringLiteral(" (поле вмещает %1 знаков)").arg(widths.at(f)));
                }
            }
            encoded.append(v);
        }
        values.append(encoded);
    }

    if (const QString why = ExportFile::targetProblem(fileName); !why.isEmpty())
        return why;
    const QFileInfo target(fileName);
    // Made in the target's own folder because a rename replaces a file in one step only within one
    // file system. The folder and anything left in it are removed when work goes out of scope.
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
            // Dates need the native type "D", which has a fixed width of 8 for yyyymmdd; the other
            // fields are plain text of the listed width.
            const int rc = GraduateExportRows::isDateField(f)
                ? DBFAddNativeFieldType(dbf.h, name.constData(), 'D', 8, 0)
                : DBFAddField(dbf.h, name.constData(), FTString, widths.at(f), 0);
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
        // The dBase header stores the year as an offset from 1900, so 2024 is passed as 124.
        DBFSetLastModifiedDate(dbf.h, today.year() - 1900, today.month(), today.day());
        // An empty table still gets its header written.
        DBFUpdateHeader(dbf.h);
    }

    std::error_code ec;
    // std::filesystem::rename replaces an existing target, which QFile::rename refuses to do.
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
                                          &DbfExport::writeFile);
}
