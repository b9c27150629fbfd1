/*
 * Draws prepared pages through one painter onto a PDF writer that feeds a QSaveFile, so the target
 * path changes only at the final commit. A check shared by the whole program may refuse the path
 * before anything is opened. Each sheet's layout has to be set before its page starts: the first
 * before the painter begins, later ones before newPage().
 */
#include "report/PdfExporter.h"

#include "report/PreparedDocument.h"
#include "report/ReportPainter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

QPageLayout layoutFor(const QSizeF &sheetMm)
{
    // QPageSize keeps sizes upright; a wide sheet is an upright one turned.
    const bool landscape = sheetMm.width() > sheetMm.height();
    // A sheet of 297 x 210 mm becomes a 210 x 297 page size with landscape orientation. ExactMatch
    // keeps an odd size from being replaced by a near standard one.
    const QSizeF upright = landscape ? sheetMm.transposed() : sheetMm;
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

PdfExporter::TargetCheck &targetCheck()
{
    static PdfExporter::TargetCheck check;
    return check;
}

} // namespace

void PdfExporter::setTargetCheck(TargetCheck check)
{
    targetCheck() = std::move(check);
}

bool PdfExporter::exportToFile(const PreparedDocument &document, const QString &path, const QString &title,
                               QString *error, bool withBackground)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("Не удалось записать файл \"%1\": %2").arg(path, reason);
        return false;
    };
    if (targetCheck()) {
        // A refusal is handed on as it is, without the "could not write" wording that fail() adds.
        if (const QString refusal = targetCheck()(path); !refusal.isEmpty()) {
            if (error)
                *error = refusal;
            return false;
        }
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    {
        // The writer and painter live in an inner scope so that both are finished with the file
        // before it is committed. An early return leaves the file uncommitted, and QSaveFile then
        // discards what was written.
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Градикс"));
        writer.setResolution(1200);
        if (!document.pages.isEmpty())
            writer.setPageLayout(layoutFor(document.pages.first().sizeMm));
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(QStringLiteral("ошибка PDF"));
        // 1200 dots per inch is about 47.24 dots per mm, so a 210 mm width spans about 9921 dots.
        const double dotsPerMm = writer.resolution() / 25.4;
        for (int i = 0; i < document.pages.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(layoutFor(document.pages[i].sizeMm));
                writer.newPage();
            }
            ReportPainter::paint(painter, document.pages[i], dotsPerMm, withBackground);
        }
        painter.end();
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
