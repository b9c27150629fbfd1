#pragma once

#include <QGraphicsScene>
#include <QHash>
#include <QList>

class DesignerObjectItem;
class DesignerPageItem;
class LayoutEditor;
class ReportObject;
class ReportPage;

// The layout as the designer shows it: the pages one below the other, on each
// its bands stacked in order inside the margins and the free-standing objects at
// their places. Scene units are layout units. The scene mirrors the model; edits
// go through the LayoutEditor and come back here by its changed() signal.
class DesignerScene : public QGraphicsScene {
    Q_OBJECT
public:
    explicit DesignerScene(LayoutEditor &editor, QObject *parent = nullptr);
    ~DesignerScene() override;

    LayoutEditor &editor() const { return m_editor; }

    QList<ReportObject *> selectedObjects() const;
    void selectObjects(const QList<ReportObject *> &objects);
    DesignerObjectItem *itemFor(const ReportObject *object) const { return m_items.value(object); }
    // The page under a scene point, and the point in millimetres from that page's
    // area (inside the margins); nullptr when the point is on no page.
    ReportPage *pageAt(QPointF scenePos, QPointF *areaPosMm = nullptr) const;

    bool showBackground() const { return m_showBackground; }
    void setShowBackground(bool show);

    // Called by an item when the user finished dragging its grip.
    void commitResize(DesignerObjectItem *item, QSizeF newSizeUnits);

public slots:
    // Brings the scene in line with the model: in place when only values
    // changed, rebuilt when objects came or went.
    void sync();

protected:
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void rebuild();
    void place();
    QList<const ReportObject *> structure() const;

    LayoutEditor &m_editor;
    QList<DesignerPageItem *> m_pages;
    QHash<const ReportObject *, DesignerObjectItem *> m_items;
    QList<const ReportObject *> m_structure;
    bool m_showBackground = true;
};
