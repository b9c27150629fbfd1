#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

class ReportPage;

// Base of everything a layout holds. Geometry is in layout units (ReportUnits),
// relative to the parent: a band's top-left corner, or for objects standing on a
// page, the top-left corner of the page's area inside its margins.
class ReportObject {
public:
    enum class Kind { Page, Band, Memo, Line, Picture, Barcode };

    virtual ~ReportObject();
    ReportObject(const ReportObject &) = delete;
    ReportObject &operator=(const ReportObject &) = delete;

    virtual Kind kind() const = 0;
    // Class name as layouts, listings and the designer show it ("Memo", "Band", ...).
    virtual QString className() const = 0;
    // A deep copy (children included) that belongs to no parent yet.
    virtual std::unique_ptr<ReportObject> clone() const = 0;

    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    double left() const { return m_rect.left(); }
    double top() const { return m_rect.top(); }
    double width() const { return m_rect.width(); }
    double height() const { return m_rect.height(); }
    QRectF rect() const { return m_rect; }
    void setLeft(double v) { m_rect.moveLeft(v); }
    void setTop(double v) { m_rect.moveTop(v); }
    void setWidth(double v) { m_rect.setWidth(v); }
    void setHeight(double v) { m_rect.setHeight(v); }
    void setRect(const QRectF &r) { m_rect = r; }

    // The object this one stands in (a page or a band); nullptr for a page.
    ReportObject *parent() const { return m_parent; }
    // The page this object belongs to, or itself for a page.
    ReportPage *page() const;

    // Children exist for pages and bands only; other objects keep the list empty.
    const std::vector<std::unique_ptr<ReportObject>> &children() const { return m_children; }
    // Takes ownership; returns the added object for convenience.
    ReportObject *addChild(std::unique_ptr<ReportObject> child);
    template <class T> T *add(std::unique_ptr<T> child) { return static_cast<T *>(addChild(std::move(child))); }
    // Removes and returns a child (ownership back to the caller); nullptr when not a child.
    std::unique_ptr<ReportObject> takeChild(ReportObject *child);
    // Moves a child to position `index` in the list (the drawing and running order).
    void moveChild(ReportObject *child, int index);

    // Depth-first search of this object and everything below it.
    ReportObject *find(const QString &name);

protected:
    ReportObject() = default;
    // Copies what every object has (name, geometry, visibility, copies of the children).
    void copyBaseTo(ReportObject &target) const;

private:
    QString m_name;
    QRectF m_rect;
    bool m_visible = true;
    ReportObject *m_parent = nullptr;
    std::vector<std::unique_ptr<ReportObject>> m_children;
};
