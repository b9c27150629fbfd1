// What goes to the printer is the document: each sheet on paper of its own size and
// orientation, refused with a message before anything is printed when the printer cannot
// take it, the paper chosen in the print dialog kept or refused, and the printer's offset
// moving the text as the printed document is read, portrait and landscape alike.
#include "report/PdfText.h"
#include "report/PreparedDocument.h"
#include "report/ui/PrinterPaper.h"
#include "report/ui/ReportPrintJob.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr double ptPerMm = 72 / 25.4;

// One sheet of `sizeMm` with a word near each corner, as a layout would place them.
PreparedDocument sheets(const QList<QSizeF> &sizesMm)
{
    PreparedDocument document;
    for (const QSizeF &size : sizesMm) {
        PreparedPage page;
        page.sizeMm = size;
        const QList<std::pair<QString, QPointF>> words{{QStringLiteral("Слева"), QPointF(20, 30)},
                                                       {QStringLiteral("Справа"), QPointF(size.width() - 50, 30)},
                                                       {QStringLiteral("Внизу"), QPointF(30, size.height() - 25)}};
        for (const auto &[text, at] : words) {
            PreparedText t;
            t.boxMm = QRectF(at - QPointF(0, 5), QSizeF(40, 7));
            t.font.family = QStringLiteral("Times New Roman");
            t.font.pointSize = 12;
            t.family = QStringLiteral("Liberation Serif");
            t.lines = {{at, text}};
            t.lineCount = 1;
            page.items.emplace_back(std::in_place_type<PreparedText>, t);
        }
        document.pages << page;
    }
    return document;
}

// A printer whose driver names a few sizes and takes no custom one.
class ListedPaper : public PrinterPaper {
public:
    explicit ListedPaper(QList<QPageSize> sizes) : m_sizes(std::move(sizes)) {}
    bool takes(const QPageSize &size) const override
    {
        return std::any_of(m_sizes.begin(), m_sizes.end(), [&](const QPageSize &s) { return s.isEquivalentTo(size); });
    }
    QStringList sizeNames() const override
    {
        QStringList names;
        for (const QPageSize &s : m_sizes)
            names << s.name();
        return names;
    }

private:
    QList<QPageSize> m_sizes;
};

// A printer that keeps A4 whatever it is asked, as a driver that ignores the request.
class A4OnlyPrinter : public QPrinter {
public:
    A4OnlyPrinter() : QPrinter(QPrinter::HighResolution) {}
    bool setPageSize(const QPageSize &) override { return QPrinter::setPageSize(QPageSize(QPageSize::A4)); }
    bool setPageLayout(const QPageLayout &layout) override
    {
        QPageLayout a4 = layout;
        a4.setPageSize(QPageSize(QPageSize::A4));
        return QPrinter::setPageLayout(a4);
    }
};

QRectF wordBox(const QList<PdfText::Word> &words, const QString &text)
{
    for (const PdfText::Word &w : words)
        if (w.text == text)
            return w.box;
    return {};
}

} // namespace

class TestReportPrintJob : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString pdfPrinter(QPrinter &printer, const QString &name)
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        printer.setOutputFileName(path);
        return path;
    }

private slots:
    // The offset is measured on the printed document as it is read: right is to the
    // right of the text, down toward the document's foot, however the sheet lies.
    void offsetMovesTheTextAsTheDocumentIsRead_data()
    {
        QTest::addColumn<QSizeF>("sheetMm");
        QTest::addColumn<QPointF>("offsetMm");
        QTest::newRow("landscape title, right and down") << QSizeF(290, 205) << QPointF(2, 3);
        QTest::newRow("landscape supplement, left and up") << QSizeF(420, 297) << QPointF(-1.5, -2.5);
        QTest::newRow("portrait A4, right and down") << QSizeF(210, 297) << QPointF(2, 3);
    }
    void offsetMovesTheTextAsTheDocumentIsRead()
    {
        QFETCH(QSizeF, sheetMm);
        QFETCH(QPointF, offsetMm);
        const PreparedDocument document = sheets({sheetMm});
        auto printed = [&](const QString &name, QPointF offset) {
            QPrinter printer(QPrinter::HighResolution);
            const QString path = pdfPrinter(printer, name);
            ReportPrintJob::Options options;
            options.title = QStringLiteral("Диплом");
            options.offsetMm = offset;
            QString error;
            if (!ReportPrintJob::print(document, printer, options, &error))
                qWarning() << error;
            return PdfText::read(path);
        };
        const QList<PdfText::Page> plain = printed(QStringLiteral("plain.pdf"), {});
        const QList<PdfText::Page> moved = printed(QStringLiteral("moved.pdf"), offsetMm);
        QCOMPARE(plain.size(), 1);
        QCOMPARE(moved.size(), 1);
        // The page is the document's own, read the same way round.
        QVERIFY2(qAbs(moved[0].size.width() - sheetMm.width() * ptPerMm) < 1
                     && qAbs(moved[0].size.height() - sheetMm.height() * ptPerMm) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(moved[0].size.width()).arg(moved[0].size.height())));
        for (const QString &word : {QStringLiteral("Слева"), QStringLiteral("Справа"), QStringLiteral("Внизу")}) {
            const QRectF before = wordBox(plain[0].words, word);
            const QRectF after = wordBox(moved[0].words, word);
            QVERIFY2(!before.isNull() && !after.isNull(), qPrintable(word));
            const QPointF shiftMm = (after.topLeft() - before.topLeft()) / ptPerMm;
            QVERIFY2(qAbs(shiftMm.x() - offsetMm.x()) < 0.02 && qAbs(shiftMm.y() - offsetMm.y()) < 0.02,
                     qPrintable(QStringLiteral("%1 moved %2, %3 mm").arg(word).arg(shiftMm.x()).arg(shiftMm.y())));
        }
        // Right stays right: the word printed on the right is still right of the one on the left.
        QVERIFY(wordBox(moved[0].words, QStringLiteral("Справа")).left()
                > wordBox(moved[0].words, QStringLiteral("Слева")).left() + 100);
    }

    // A printer that cannot take a sheet's paper prints nothing, and says what it can do.
    void paperThePrinterCannotTakeIsRefused_data()
    {
        QTest::addColumn<bool>("driverIgnores");    // else: the driver's list lacks the size
        QTest::addColumn<QSizeF>("sheetMm");
        QTest::addColumn<QString>("says");
        QTest::newRow("title, A4-only driver") << false << QSizeF(290, 205) << "290 × 205 мм (альбомная ориентация)";
        QTest::newRow("supplement, A4-only driver") << false << QSizeF(420, 297) << "420 × 297 мм (альбомная ориентация)";
        QTest::newRow("title, page layout cannot be set") << true << QSizeF(290, 205) << "290 × 205 мм";
    }
    void paperThePrinterCannotTakeIsRefused()
    {
        QFETCH(bool, driverIgnores);
        QFETCH(QSizeF, sheetMm);
        QFETCH(QString, says);
        const PreparedDocument document = sheets({sheetMm});
        const ListedPaper a4AndA5({QPageSize(QPageSize::A4), QPageSize(QPageSize::A5)});
        std::unique_ptr<QPrinter> printer = driverIgnores ? std::make_unique<A4OnlyPrinter>()
                                                          : std::make_unique<QPrinter>(QPrinter::HighResolution);
        const QString path = pdfPrinter(*printer, QStringLiteral("refused.pdf"));
        ReportPrintJob::Options options;
        options.title = QStringLiteral("Диплом - Иванова Мария Петровна");
        options.paper = driverIgnores ? nullptr : &a4AndA5;
        QString error;
        QVERIFY(!ReportPrintJob::print(document, *printer, options, &error));
        QVERIFY2(error.contains(QStringLiteral("не поддерживает размер бумаги ") + says), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("Ничего не напечатано")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("другой принтер")) && error.contains(QStringLiteral("нестандартный")),
                 qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("«Диплом - Иванова Мария Петровна»")), qPrintable(error));
        if (!driverIgnores)
            QVERIFY2(error.contains(QStringLiteral("A4, A5")), qPrintable(error));
        QVERIFY2(!QFile::exists(path), "nothing may reach the printer");

        // The same document on a printer that takes its size prints.
        const ListedPaper withIt({QPageSize(QPageSize::A4), QPageSize(QSizeF(205, 290), QPageSize::Millimeter),
                                  QPageSize(QPageSize::A3)});
        QPrinter able(QPrinter::HighResolution);
        const QString ablePath = pdfPrinter(able, QStringLiteral("taken.pdf"));
        options.paper = &withIt;
        QVERIFY2(ReportPrintJob::print(document, able, options, &error), qPrintable(error));
        QCOMPARE(PdfText::read(ablePath).size(), 1);
    }

    // A document of several sheets is looked at whole before the first goes out.
    void everySheetIsAskedBeforeTheFirstPrints()
    {
        const PreparedDocument document = sheets({QSizeF(210, 297), QSizeF(290, 205)});
        const ListedPaper a4({QPageSize(QPageSize::A4)});
        QPrinter printer(QPrinter::HighResolution);
        const QString path = pdfPrinter(printer, QStringLiteral("mixed.pdf"));
        ReportPrintJob::Options options;
        options.paper = &a4;
        QString error;
        QVERIFY(!ReportPrintJob::print(document, printer, options, &error));
        QVERIFY2(error.contains(QStringLiteral("290 × 205 мм")), qPrintable(error));
        QVERIFY(!QFile::exists(path));
    }

    // The print dialog opens on the document's paper; other paper chosen there is kept
    // when the document fits on it, else refused with the reason.
    void paperChosenInThePrintDialog_data()
    {
        QTest::addColumn<QSizeF>("sheetMm");
        QTest::addColumn<int>("paper");     // QPageSize::PageSizeId
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("kept");
        QTest::newRow("title on A3 landscape") << QSizeF(290, 205) << int(QPageSize::A3) << int(QPageLayout::Landscape)
                                               << true;
        QTest::newRow("title on A4 portrait") << QSizeF(290, 205) << int(QPageSize::A4) << int(QPageLayout::Portrait)
                                              << false;
        QTest::newRow("title on A3 portrait") << QSizeF(290, 205) << int(QPageSize::A3) << int(QPageLayout::Portrait)
                                              << true;
        QTest::newRow("supplement on A3 portrait") << QSizeF(420, 297) << int(QPageSize::A3)
                                                   << int(QPageLayout::Portrait) << false;
        QTest::newRow("A4 list on A4 landscape") << QSizeF(210, 297) << int(QPageSize::A4)
                                                 << int(QPageLayout::Landscape) << false;
    }
    void paperChosenInThePrintDialog()
    {
        QFETCH(QSizeF, sheetMm);
        QFETCH(int, paper);
        QFETCH(int, orientation);
        QFETCH(bool, kept);
        const PreparedDocument document = sheets({sheetMm});
        QPrinter printer(QPrinter::HighResolution);
        const QString path = pdfPrinter(printer, QStringLiteral("chosen.pdf"));

        // What the dialog is shown.
        QVERIFY(ReportPrintJob::setSheet(printer, sheetMm));
        QVERIFY(ReportPrintJob::hasSheet(printer, sheetMm));
        QCOMPARE(printer.pageLayout().orientation(),
                 sheetMm.width() > sheetMm.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
        QVERIFY(printer.fullPage());

        // What the user chose there.
        printer.setPageSize(QPageSize(QPageSize::PageSizeId(paper)));
        printer.setPageOrientation(QPageLayout::Orientation(orientation));
        QVERIFY(!ReportPrintJob::hasSheet(printer, sheetMm));
        ReportPrintJob::Options options;
        options.onChosenPaper = true;
        options.offsetMm = QPointF(1, 1);
        QString error;
        QCOMPARE(ReportPrintJob::print(document, printer, options, &error), kept);
        if (!kept) {
            QVERIFY2(error.contains(QStringLiteral("В окне печати выбрана бумага"))
                         && error.contains(ReportPrintJob::sheetText(sheetMm))
                         && error.contains(QStringLiteral("обрезан")),
                     qPrintable(error));
            QVERIFY(!QFile::exists(path));
            return;
        }
        // Printed on the chosen paper, the document from its top-left corner.
        const QList<PdfText::Page> pages = PdfText::read(path);
        QCOMPARE(pages.size(), 1);
        const QSizeF chosen = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
        QVERIFY(qAbs(pages[0].size.width() - chosen.width() * ptPerMm) < 1);
        const QRectF left = wordBox(pages[0].words, QStringLiteral("Слева"));
        QVERIFY(qAbs(left.left() / ptPerMm - 21) < 0.5);
    }

    void sheetIsNamedBySizeAndOrientation()
    {
        QCOMPARE(ReportPrintJob::sheetText(QSizeF(290, 205)), QStringLiteral("290 × 205 мм, альбомная ориентация"));
        QCOMPARE(ReportPrintJob::sheetText(QSizeF(210, 297)), QStringLiteral("210 × 297 мм, книжная ориентация"));
        QCOMPARE(ReportPrintJob::sheetText(QSizeF(297.5, 210)), QStringLiteral("297,5 × 210 мм, альбомная ориентация"));
    }
};

QTEST_MAIN(TestReportPrintJob)
#include "test_report_print_job.moc"
