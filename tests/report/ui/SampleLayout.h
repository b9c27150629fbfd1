/*
 * Builds in code the layout that the designer tests start from. Each object is made as a
 * unique_ptr, given a name and a rectangle converted from millimetres, and handed to its page or
 * band, which owns it from then on; add returns a plain pointer for settings made afterwards. The
 * tests find objects by these names and expect positions computed from these numbers, so a change
 * here has to be carried over to them.
 */
#pragma once

#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportLine.h"
#include "report/ReportMemo.h"
#include "report/ReportPage.h"
#include "report/ReportUnits.h"

#include <QColor>
#include <QBuffer>
#include <QImage>
#include <QPainter>

// A two-page layout like the program's blanks: a diploma-sized first page with a
// scanned background, free-standing fields and a list band; an A4 second page.
inline void buildSampleLayout(Report &report)
{
    using ReportUnits::fromMm;
    // The tests pass in the same Report again and again, so its earlier content has to go first.
    report.clear();
    report.name = QStringLiteral("Образец");

    ReportPage *first = report.addPage();
    first->setName(QStringLiteral("Page1"));
    first->paperSizeMm = QSizeF(205, 290);
    first->marginsMm = QMarginsF(5, 5, 5, 5);
    {
        // Two pixels per millimetre, so the scan is 410 x 580 pixels.
        QImage scan(205 * 2, 290 * 2, QImage::Format_RGB32);
        scan.fill(QColor(250, 246, 230));
        QPainter p(&scan);
        p.setPen(QPen(QColor(200, 170, 120), 3));
        p.drawRect(20, 20, scan.width() - 40, scan.height() - 40);
        p.drawLine(60, 200, scan.width() - 60, 200);
        // The painter must let go of the image before it is saved.
        p.end();
        // The buffer writes straight into the page's byte array, so the page holds the encoded
        // PNG.
        QBuffer buffer(&first->backgroundImage);
        buffer.open(QIODevice::WriteOnly);
        scan.save(&buffer, "PNG");
    }
    // Takes the rectangle in millimetres relative to the parent and returns the new memo, still
    // usable for settings such as bold type or alignment.
    auto addMemo = [](ReportObject *parent, const QString &name, const QString &text, QRectF mm, double pt) {
        auto memo = std::make_unique<ReportMemo>();
        memo->setName(name);
        memo->text = text;
        memo->setRect(QRectF(fromMm(mm.x()), fromMm(mm.y()), fromMm(mm.width()), fromMm(mm.height())));
        memo->font.pointSize = pt;
        return parent->add(std::move(memo));
    };
    auto header = std::make_unique<ReportBand>(ReportBand::Type::PageHeader);
    header->setName(QStringLiteral("PageHeader1"));
    // The full width between the margins: 205 - 5 - 5 = 195 mm.
    header->setRect(QRectF(0, 0, fromMm(195), fromMm(12)));
    ReportBand *headerBand = first->add(std::move(header));
    ReportMemo *title = addMemo(headerBand, QStringLiteral("Title"), QStringLiteral("ДИПЛОМ"), {60, 2, 75, 8}, 16);
    title->font.bold = true;
    title->hAlign = ReportMemo::HAlign::Center;
    auto data = std::make_unique<ReportBand>(ReportBand::Type::MasterData);
    data->setName(QStringLiteral("Disciplines"));
    data->dataSetName = QStringLiteral("Дисциплины");
    data->setRect(QRectF(0, 0, fromMm(195), fromMm(6)));
    ReportBand *dataBand = first->add(std::move(data));
    addMemo(dataBand, QStringLiteral("DiscName"), QStringLiteral("[Дисциплины.\"Наименование\"]"), {0, 0, 150, 6}, 10);
    addMemo(dataBand, QStringLiteral("DiscMark"), QStringLiteral("[Дисциплины.\"Оценка\"]"), {150, 0, 45, 6}, 10);
    addMemo(first, QStringLiteral("FIO"), QStringLiteral("[Фамилия]\n[Имя] [Отчество]"), {40, 100, 120, 14}, 14)
        ->hAlign = ReportMemo::HAlign::Center;
    addMemo(first, QStringLiteral("Number"), QStringLiteral("[Student.\"Диплом_номер\"]"), {20, 60, 60, 7}, 12);
    addMemo(first, QStringLiteral("IssueDate"), QStringLiteral("[Дата_выдачи]"), {110, 60, 70, 7}, 11);
    auto line = std::make_unique<ReportLine>();
    line->setName(QStringLiteral("Line1"));
    // No height, which makes the line horizontal.
    line->setRect(QRectF(fromMm(40), fromMm(115), fromMm(120), 0));
    first->add(std::move(line));

    // Paper and margins stay at their defaults; the page setup test compares them with a default
    // PageSetup after undoing.
    ReportPage *second = report.addPage();
    second->setName(QStringLiteral("Page2"));
    addMemo(second, QStringLiteral("Back"), QStringLiteral("Оборотная сторона: [Фамилия]"), {10, 20, 120, 8}, 12);
    addMemo(second, QStringLiteral("Signature"), QStringLiteral("Руководитель ____________ [Руководитель]"),
            {10, 240, 150, 8}, 11);
}
