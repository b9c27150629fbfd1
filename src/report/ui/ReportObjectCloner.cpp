/*
 * Copies a layout object with its whole subtree: clone() lets cloneOwn() make an object of the
 * same kind with that kind's own fields, adds the name, rectangle and visibility that the kinds
 * share, then calls itself for the children. Fields are copied by hand, so one added to a kind is
 * lost in copies until cloneOwn() copies it too.
 */
#include "report/ui/ReportObjectCloner.h"

#include "report/ReportBand.h"
#include "report/ReportLine.h"
#include "report/ReportMemo.h"
#include "report/ReportPage.h"
#include "report/ReportPicture.h"

// The casts rest on kind() telling the real class. clone() uses the result without a test, so a
// new kind needs its own case here before such an object can be cloned.
static std::unique_ptr<ReportObject> cloneOwn(const ReportObject &object)
{
    switch (object.kind()) {
    case ReportObject::Kind::Band: {
        const auto &from = static_cast<const ReportBand &>(object);
        auto to = std::make_unique<ReportBand>(from.type());
        to->dataSetName = from.dataSetName;
        to->stretch = from.stretch;
        return to;
    }
    case ReportObject::Kind::Memo: {
        const auto &from = static_cast<const ReportMemo &>(object);
        auto to = std::make_unique<ReportMemo>();
        to->text = from.text;
        to->font = from.font;
        to->hAlign = from.hAlign;
        to->vAlign = from.vAlign;
        to->wordWrap = from.wordWrap;
        to->autoWidth = from.autoWidth;
        to->hideZeros = from.hideZeros;
        to->frame = from.frame;
        to->frameWidth = from.frameWidth;
        to->gapX = from.gapX;
        to->gapY = from.gapY;
        return to;
    }
    case ReportObject::Kind::Line: {
        auto to = std::make_unique<ReportLine>();
        to->lineWidth = static_cast<const ReportLine &>(object).lineWidth;
        return to;
    }
    case ReportObject::Kind::Picture: {
        const auto &from = static_cast<const ReportPicture &>(object);
        auto to = std::make_unique<ReportPicture>();
        to->imageData = from.imageData;
        to->keepAspectRatio = from.keepAspectRatio;
        return to;
    }
    case ReportObject::Kind::Page: {
        const auto &from = static_cast<const ReportPage &>(object);
        auto to = std::make_unique<ReportPage>();
        to->paperSizeMm = from.paperSizeMm;
        to->orientation = from.orientation;
        to->marginsMm = from.marginsMm;
        to->backgroundImage = from.backgroundImage;
        to->printBackground = from.printBackground;
        return to;
    }
    }
    return nullptr;
}

std::unique_ptr<ReportObject> ReportObjectCloner::clone(const ReportObject &object)
{
    std::unique_ptr<ReportObject> copy = cloneOwn(object);
    copy->setName(object.name());
    copy->setRect(object.rect());
    copy->setVisible(object.isVisible());
    // Children are copied in their order and handed to the new parent, so a band with two memos
    // gives a new band with two new memos.
    for (const auto &child : object.children())
        copy->addChild(clone(*child));
    return copy;
}
