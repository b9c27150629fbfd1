#pragma once

#include <QGraphicsView>

class DesignerScene;

// The designer's drawing area: zoom, rubber-band selection, and the keyboard:
// arrows move the selection by 0.1 mm (1 mm with Shift), Ctrl+arrows resize it,
// Delete removes it.
class DesignerView : public QGraphicsView {
    Q_OBJECT
public:
    explicit DesignerView(DesignerScene *scene, QWidget *parent = nullptr);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

signals:
    void zoomChanged(double zoom);
    // The mouse is over a page at this place, millimetres from the page's area.
    void cursorMoved(const QString &where);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    DesignerScene *m_scene;
    double m_zoom = 1.0;
};
