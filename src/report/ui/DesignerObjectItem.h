#pragma once

#include <QGraphicsItem>
#include <QImage>
#include <QList>
#include <QRectF>

class DesignerScene;
class ReportObject;

// One object of the layout in the designer: a band, memo, line, picture or QR code.
// It is a view of the model: dragging moves it on screen only, and the scene
// turns the finished drag or resize into an undo command on the model.
class DesignerObjectItem : public QGraphicsItem {
public:
    explicit DesignerObjectItem(ReportObject *object);

    ReportObject *object() const { return m_object; }
    // Where the model puts the item, in its parent item's coordinates.
    QPointF modelPos() const { return m_modelPos; }
    // Re-reads position and size from the model; `pos` is where the layout places it.
    void sync(QPointF pos, QSizeF size);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    QRectF handleRect() const;
    QRectF tagRect() const;
    void paintBand(QPainter *painter);
    void paintMemo(QPainter *painter);
    void paintPicture(QPainter *painter);
    void paintBarcode(QPainter *painter);
    DesignerScene *designerScene() const;

    ReportObject *m_object;
    QSizeF m_size;
    QPointF m_modelPos;
    bool m_resizing = false;
    QImage m_picture;
    QByteArray m_pictureSource;
    QString m_barcodeSource;          // text and level the cached symbol was made of
    QList<QRectF> m_barcodeModules;   // dark modules in a unit square
};
