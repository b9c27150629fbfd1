/*
 * Loads a workbook's sheet or a semicolon-separated text into one sparse cell table, from which
 * CellText() then answers. OpenBook() drops the previous book, compares the first bytes of the
 * file with two signatures and picks the reader by them. An error thrown on the way leaves the
 * table empty and the kind None.
 */
#include "exchange/TExcel.h"

#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTextFile.h"
#include "exchange/XlsSheetReader.h"
#include "exchange/XlsxSheetReader.h"

#include <QFile>
#include <QFileInfo>

namespace {

QByteArray fileStart(const QString &fileName)
{
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile())
        throw ExchangeError(QStringLiteral("Файл «%1»: файл не найден.").arg(ExchangeTextFile::displayName(fileName)));
    if (!file.open(QIODevice::ReadOnly))
        throw ExchangeError(QStringLiteral("Файл «%1»: не удалось открыть файл: %2.")
                                .arg(ExchangeTextFile::displayName(fileName), file.errorString()));
    // Eight bytes hold the longer of the two signatures; a shorter file simply gives fewer.
    return file.read(8);
}

} // namespace

void TExcel::OpenBook(const QSet<int> &columns)
{
    CloseBook();
    const QByteArray start = fileStart(fileName_);
    const QString suffix = QFileInfo(fileName_).suffix().toLower();
    if (start.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        // The column filter is not applied here: this branch and the text branch keep every
        // column.
        cells_ = XlsSheetReader::read(fileName_);
        kind_ = Kind::Xls;
    } else if (start.startsWith("PK\x03\x04")) {
        cells_ = XlsxSheetReader::read(fileName_, columns);
        kind_ = Kind::Xlsx;
    } else if (suffix == u"xls" || suffix == u"xlsx") {
        // A workbook name on something else (a renamed text file, a damaged download):
        // reading it as text would import whatever happens to be in it.
        throw ExchangeError(QStringLiteral("Файл «%1» назван книгой Excel (.%2), но книгой Excel не является. "
                                           "Если это текстовый файл с полями через \";\", "
                                           "дайте ему расширение .csv.")
                                .arg(ExchangeTextFile::displayName(fileName_), suffix));
    } else {
        const QStringList lines = ExchangeTextFile::readLines(fileName_);
        for (int r = 0; r < lines.size(); ++r) {
            // Quotes do not protect a separator. Empty fields are not stored but still count:
            // "a;;b" fills columns 1 and 3.
            const QStringList fields = lines.at(r).split(u';');
            for (int c = 0; c < fields.size(); ++c)
                cells_.set(r + 1, c + 1, fields.at(c));
        }
        kind_ = Kind::Text;
    }
}

QString TExcel::CellText(int row, int column) const
{
    return cells_.text(row, column);
}

void TExcel::CloseBook()
{
    cells_.clear();
    kind_ = Kind::None;
}
