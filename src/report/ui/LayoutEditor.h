#pragma once

#include "report/QrCode.h"
#include "report/ReportBand.h"
#include "report/ui/MemoStyle.h"
#include "report/ui/PageSetup.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QUndoStack>

#include <functional>

class Report;
class ReportBarcode;
class ReportLine;
class ReportMemo;
class ReportPicture;
class ReportObject;
class ReportPage;

// The designer's rules, apart from its window: every change of the layout is an
// undo command on the model, so the window and tests drive the same operations.
// Geometry comes in millimetres and is stored in layout units.
class LayoutEditor : public QObject {
    Q_OBJECT
public:
    enum class Field { X, Y, Width, Height };

    explicit LayoutEditor(Report &report, QObject *parent = nullptr);

    Report &report() const { return m_report; }
    QUndoStack &undoStack() { return m_undo; }
    // True when something changed since loading or the last save.
    bool isModified() const { return !m_undo.isClean(); }

    // An object's rectangle in millimetres, relative to its parent.
    static QRectF rectMm(const ReportObject &object);

    // --- Geometry -----------------------------------------------------------
    // Dragging with the mouse: the objects move by `deltaMm`, rounded to 0.1 mm.
    void moveBy(const QList<ReportObject *> &objects, QPointF deltaMm);
    // Arrow keys: moves (or, with `resize`, grows) the objects; repeated nudges of
    // the same objects are one step of the undo history.
    void nudge(const QList<ReportObject *> &objects, double dxMm, double dyMm, bool resize = false);
    // Sets one coordinate of every object (the property panel).
    void setField(const QList<ReportObject *> &objects, Field field, double mm);
    // Resizing with the mouse: the new rectangle, relative to the parent, rounded to 0.1 mm.
    void setRectMm(ReportObject *object, const QRectF &mm);

    // --- Properties ---------------------------------------------------------
    // Applies `edit` to the style of every memo; `typing` merges successive edits
    // of one memo's text into one undo step.
    void changeMemos(const QList<ReportMemo *> &memos, const QString &what,
                     const std::function<void(MemoStyle &)> &edit, bool typing = false);
    // False (and nothing changes) when the name is empty or another object has it.
    bool rename(ReportObject *object, const QString &name);
    void setBandData(ReportBand *band, const QString &dataSetName, bool stretch);
    // A header band: printed again above the rows that run on into the next column or sheet.
    void setHeaderRepeats(ReportBand *band, bool repeats);
    // Shows or hides the objects as one undoable step.
    void setVisible(const QList<ReportObject *> &objects, bool visible);
    void setPageSetup(ReportPage *page, const PageSetup &setup);

    // --- Scan of the blank behind a page ------------------------------------
    // Puts the image file's bytes behind the page, stretched over the sheet. False,
    // with a message in `error` and nothing changed, when the bytes are no image.
    bool setBackground(ReportPage *page, const QByteArray &imageData, QString *error);
    // The scan's size on the sheet; an empty size stretches it over the sheet.
    void setBackgroundSizeMm(ReportPage *page, QSizeF sizeMm);
    // The size the scan has when scanned at `dpi` dots per inch; false when there is
    // no readable scan or the resolution is not positive.
    bool setBackgroundDpi(ReportPage *page, double dpi);
    void setBackgroundVisible(ReportPage *page, bool visible);
    void removeBackground(ReportPage *page);

    // --- Structure ----------------------------------------------------------
    // A new memo (Arial 10 pt) in a page or a band, at `posMm` relative to it.
    ReportMemo *addMemo(ReportObject *container, QPointF posMm);
    // A new horizontal line, 50 mm long.
    ReportLine *addLine(ReportObject *container, QPointF posMm);
    // A new picture of the image file's bytes, 40 mm wide and as tall as the image's
    // proportions ask.
    ReportPicture *addPicture(ReportObject *container, QPointF posMm, const QByteArray &imageData, QSizeF imageSize);
    // A new QR code, 30 x 30 mm, error correction M, printing `text`.
    ReportBarcode *addBarcode(ReportObject *container, QPointF posMm, const QString &text = QStringLiteral("QR"));
    // The text and error-correction level of a QR code; `typing` merges successive
    // edits of the text into one undo step.
    void setBarcode(ReportBarcode *barcode, const QString &text, QrCode::Level level, bool typing = false);
    // A new band after `after` (or after the page's last band).
    ReportBand *addBand(ReportPage *page, ReportBand::Type type, ReportBand *after = nullptr);
    // Copies of the objects: memos, lines and pictures shifted by 5 mm, bands
    // (with their contents) right after their originals. Returns the copies.
    QList<ReportObject *> duplicate(const QList<ReportObject *> &objects);
    // Pages are never removed here; objects inside removed bands go with them.
    void remove(const QList<ReportObject *> &objects);
    // Moves a memo, line or picture into `container` (its page or one of the page's
    // bands), at the end of its children, keeping its place on the sheet. False when
    // the move makes no sense (a page or band moved, another page, the same container).
    bool moveInto(ReportObject *object, ReportObject *container);
    // The band of the page under a point `yMm` down the page's area, as the designer
    // stacks the bands; nullptr below the last band.
    static ReportBand *bandAt(const ReportPage &page, double yMm);
    // An object's top-left corner in its page's area, millimetres.
    static QPointF posInAreaMm(const ReportObject &object);

    // A name no object of the report has: prefix followed by the lowest free number.
    QString uniqueName(const QString &prefix) const;
    static QString namePrefix(ReportBand::Type type);
    // The band type as the designer names it to the user ("Данные", "Подвал страницы", ...).
    static QString bandCaption(ReportBand::Type type);

    // Writes the layout; on success the editor counts as unmodified.
    bool save(const QString &path, QString *error);

signals:
    // The model changed (an edit, undo or redo).
    void changed();

private:
    void pushGeometry(const QString &what, const QList<ReportObject *> &objects,
                      const std::function<QRectF(const ReportObject &)> &newRect, bool nudge);

    struct Background;
    void pushBackground(ReportPage *page, const QString &what, const Background &after);

    Report &m_report;
    QUndoStack m_undo;
};
