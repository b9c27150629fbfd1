// QR codes: what the layout file keeps of them, what preparation makes of their text,
// and that the drawn code reads back, Cyrillic included.
#include "report/QrDecode.h"

#include "report/PreparedDocument.h"
#include "report/Report.h"
#include "report/ReportBarcode.h"
#include "report/ReportPage.h"
#include "report/ReportUnits.h"

#include <QTest>

using ReportUnits::fromMm;

namespace {

// Puts a code on the report's first page, creating that page if there is none yet. The box is
// given in millimetres and converted to layout units here. The page owns the object, so the
// returned pointer is good only while the report lives. The name is fixed, and the tests below
// look for it in error text and in the saved layout.
ReportBarcode *addCode(Report &report, const QString &text, QRectF boxMm, QrCode::Level level = QrCode::Level::M)
{
    ReportPage *page = report.pages().empty() ? report.addPage() : report.page(0);
    auto *code = page->add(std::make_unique<ReportBarcode>());
    code->setName(QStringLiteral("QrCode1"));
    code->setRect(QRectF(fromMm(boxMm.x()), fromMm(boxMm.y()), fromMm(boxMm.width()), fromMm(boxMm.height())));
    code->text = text;
    code->level = level;
    return code;
}

// Copies the barcodes out of the mixed items of every sheet, in drawing order, so a test can count
// them without knowing what else was prepared.
QList<PreparedBarcode> barcodesOf(const PreparedDocument &document)
{
    QList<PreparedBarcode> out;
    for (const PreparedPage &page : document.pages)
        for (const PreparedItem &item : page.items)
            if (const auto *b = std::get_if<PreparedBarcode>(&item))
                out << *b;
    return out;
}

} // namespace

class TestReportBarcode : public QObject {
    Q_OBJECT

private slots:
    void readsBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("sizeMm");
        QTest::newRow("latin, M") << "https://college.example/check?reg=123" << "https://college.example/check?reg=123"
                                  << int(QrCode::Level::M) << 30.0;
        // The last line is an expression, so the code must carry the value from the callback and
        // not the bracketed name. The line breaks have to survive as well.
        QTest::newRow("cyrillic lines, expression, H")
            << "ГБПОУ «Колледж связи № 54»\nДиплом о среднем профессиональном образовании\n[Имя]"
            << "ГБПОУ «Колледж связи № 54»\nДиплом о среднем профессиональном образовании\nЁлкина Анна Юрьевна"
            << int(QrCode::Level::H) << 30.0;
        // 300 Cyrillic letters take 600 bytes in UTF-8, which makes a dense symbol even at the
        // lowest correction level.
        QTest::newRow("a long text, L, small box") << QString(300, QChar(0x416)) << QString(300, QChar(0x416))
                                                   << int(QrCode::Level::L) << 40.0;
    }

    void readsBack()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(int, level);
        QFETCH(double, sizeMm);
        Report report;
        report.setVariableCallback([](const QString &name, QVariant &value) {
            if (name == QStringLiteral("Имя"))
                value = QStringLiteral("Ёлкина Анна Юрьевна");
        });
        // A box wider than tall: the code is square, as high as the box, centred across it.
        const QRectF box(15, 150, sizeMm + 10, sizeMm);
        addCode(report, text, box, QrCode::Level(level));
        report.prepare();
        const QList<PreparedBarcode> codes = barcodesOf(report.preparedDocument());
        QCOMPARE(codes.size(), 1);
        QCOMPARE(codes[0].text, expected);
        // The object's position counts from the margins, the prepared one from the sheet's edge: a
        // box at 15, 150 lands at 25, 160. With a size of 30 the box is 40 wide, so the code spans
        // 30 to 60 mm across, centred on 45.
        const QRectF onSheet = box.translated(10, 10);      // the page's 10 mm margins
        QCOMPARE(codes[0].rectMm.height(), sizeMm);
        QCOMPARE(codes[0].rectMm.width(), sizeMm);
        // Shrinking by a thousandth of a millimetre keeps rounding in the unit conversion from
        // failing the check at the shared edges.
        QVERIFY(onSheet.contains(codes[0].rectMm.adjusted(0.001, 0.001, -0.001, -0.001)));
        QCOMPARE(codes[0].rectMm.center(), onSheet.center());
        // Every dark module inside the quiet zone.
        const QRectF symbol = codes[0].rectMm.adjusted(4 * codes[0].moduleMm, 4 * codes[0].moduleMm,
                                                       -4 * codes[0].moduleMm, -4 * codes[0].moduleMm);
        for (const QRectF &m : codes[0].darkMm)
            QVERIFY(symbol.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(m));

        // Reads the code from the whole drawn sheet, so both the encoding and the painting must be
        // right for the text to come back.
        const QImage page = QrDecode::render(report.preparedDocument().pages.first(), 12);
        QCOMPARE(QrDecode::decode(page), QStringList{expected});
    }

    // A text that does not fit is an error naming the object, never a shortened code.
    void tooLongIsAnError()
    {
        Report report;
        QStringList errors;
        report.setErrorHandler([&](const QString &m) { errors << m; });
        // 1500 Cyrillic letters are 3000 bytes, well over the 1273 that the largest QR symbol
        // holds at level H.
        addCode(report, QString(1500, QChar(0x416)), QRectF(0, 0, 30, 30), QrCode::Level::H);
        report.prepare();
        QVERIFY(barcodesOf(report.preparedDocument()).isEmpty());
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(QStringLiteral("QrCode1")) && errors[0].contains(QStringLiteral("слишком длинный")),
                 qPrintable(errors[0]));
    }

    // A code that is too fine is still prepared, with a warning beside it. 600 lower-case letters
    // at level M need at least 93 modules a side, or 101 with the quiet zone, so a 20 mm box
    // leaves less than 0.2 mm for a module.
    void tinyModulesAreWarned()
    {
        Report report;
        addCode(report, QString(600, QLatin1Char('x')), QRectF(0, 0, 20, 20), QrCode::Level::M);
        report.prepare();
        QCOMPARE(barcodesOf(report.preparedDocument()).size(), 1);
        QVERIFY(report.preparedDocument().warnings.join('\n').contains(QStringLiteral("может не читаться")));
    }

    // Uses values that a careless writer would lose: quotes and a line break in the text, a level
    // other than the default, and a hidden object.
    void layoutFileKeepsIt()
    {
        Report report;
        ReportBarcode *code = addCode(report, QStringLiteral("[Student.\"ФИО\"]\nвторая строка"), QRectF(10, 165, 30, 30),
                                      QrCode::Level::Q);
        code->setVisible(false);
        const QByteArray xml = report.toXml();
        QVERIFY2(xml.contains("<barcode type=\"qr\" name=\"QrCode1\""), xml.constData());
        Report again;
        QVERIFY(again.loadXml(xml).ok());
        auto *read = dynamic_cast<ReportBarcode *>(again.findObject(QStringLiteral("QrCode1")));
        QVERIFY(read);
        QCOMPARE(read->text, code->text);
        QCOMPARE(read->level, QrCode::Level::Q);
        QCOMPARE(read->rect(), code->rect());
        QVERIFY(!read->isVisible());
        // Saving the loaded report must give the same bytes, which also covers attributes not
        // compared one by one above.
        QCOMPARE(again.toXml(), xml);
        // The default level is left out of the file.
        read->level = QrCode::Level::M;
        QVERIFY(!again.toXml().contains("level="));
    }

    // Each row is one bad element and a fragment expected in the error message. Width and height
    // are otherwise valid, so only the named defect can cause the refusal.
    void readerRefuses_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown level") << QByteArray(R"(<barcode type="qr" name="Q" level="X" width="10" height="10">a</barcode>)")
                                       << "уровень коррекции";
        QTest::newRow("unknown type") << QByteArray(R"(<barcode type="ean13" name="Q" width="10" height="10">a</barcode>)")
                                      << "тип штрихкода";
        QTest::newRow("no type") << QByteArray(R"(<barcode name="Q" width="10" height="10">a</barcode>)") << "тип штрихкода";
        QTest::newRow("negative width") << QByteArray(R"(<barcode type="qr" name="Q" width="-1" height="10">a</barcode>)")
                                        << "вне допустимых пределов";
        // "1e9" parses as a number, so it is the range check that must stop it.
        QTest::newRow("huge height") << QByteArray(R"(<barcode type="qr" name="Q" width="10" height="1e9">a</barcode>)")
                                     << "вне допустимых пределов";
        // Qt's number parsing accepts "nan", so a successful conversion alone does not prove that
        // the value is usable.
        QTest::newRow("not a number") << QByteArray(R"(<barcode type="qr" name="Q" left="nan" width="10" height="10">a</barcode>)")
                                      << "неверное число";
        QTest::newRow("element inside") << QByteArray(R"(<barcode type="qr" name="Q" width="10" height="10"><memo/></barcode>)")
                                        << "";
    }

    void readerRefuses()
    {
        QFETCH(QByteArray, element);
        QFETCH(QString, message);
        Report report;
        // The element sits in an otherwise valid report with one page.
        const ReportLoadResult r = report.loadXml("<report version=\"1\"><page name=\"Page1\">" + element + "</page></report>");
        QVERIFY(!r.ok());
        QVERIFY2(r.error.contains(message), qPrintable(r.error));
        // The page was opened before the bad element was met, yet a failed load must leave no
        // half-read pages in the report.
        QVERIFY(report.pages().empty());
    }
};

QTEST_MAIN(TestReportBarcode)
#include "test_report_barcode.moc"
