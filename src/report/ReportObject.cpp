/*
 * Keeps the tree of layout objects: a parent owns its children, and each child's plain back
 * pointer is updated together with the list. page() climbs those pointers; copyBaseTo() and find()
 * descend the lists.
 */
#include "report/ReportObject.h"

#include "report/ReportPage.h"

#include <algorithm>

ReportObject::~ReportObject() = default;

ReportPage *ReportObject::page() const
{
    const ReportObject *o = this;
    while (o->m_parent)
        o = o->m_parent;
    // A tree whose root is not a page, such as a fresh clone of a band, gives nullptr.
    return o->kind() == Kind::Page ? static_cast<ReportPage *>(const_cast<ReportObject *>(o)) : nullptr;
}

ReportObject *ReportObject::addChild(std::unique_ptr<ReportObject> child)
{
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

std::unique_ptr<ReportObject> ReportObject::takeChild(ReportObject *child)
{
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [child](const auto &c) { return c.get() == child; });
    if (it == m_children.end())
        return nullptr;
    std::unique_ptr<ReportObject> taken = std::move(*it);
    m_children.erase(it);
    taken->m_parent = nullptr;
    return taken;
}

void ReportObject::moveChild(ReportObject *child, int index)
{
    std::unique_ptr<ReportObject> taken = takeChild(child);
    if (!taken)
        return;
    // The index counts the children left after removal: in A, B, C, moving A to 1 gives B, A, C.
    index = std::clamp(index, 0, int(m_children.size()));
    taken->m_parent = this;
    m_children.insert(m_children.begin() + index, std::move(taken));
}

void ReportObject::copyBaseTo(ReportObject &target) const
{
    target.m_name = m_name;
    target.m_rect = m_rect;
    target.m_visible = m_visible;
    for (const auto &c : m_children)
        target.addChild(c->clone());
}

// With duplicate names the first in depth-first order wins, starting with this object.
ReportObject *ReportObject::find(const QString &name)
{
    if (m_name == name)
        return this;
    for (const auto &c : m_children) {
        if (ReportObject *found = c->find(name))
            return found;
    }
    return nullptr;
}
