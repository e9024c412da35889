/*
 * Holds what one page puts in the navigation bar and emits one changed() signal for its own
 * changes and those of its button items. Setters store the new value and drop the old one, but
 * deletion waits for the event loop's next turn, since the bar may still use the old object or the
 * page may set it again. Widgets and button items are held by guarded pointers, so one deleted
 * elsewhere simply disappears from the results.
 */
#include "platform/ui/navigation/NavigationItem.h"

#include "platform/ui/navigation/BarButtonItem.h"

#include <QTimer>
#include <utility>

NavigationItem::NavigationItem(QObject* parent)
    : QObject(parent) {}

NavigationItem::~NavigationItem() {
    // The timers that would have done this are bound to the item and no longer fire once it is
    // gone. A view that its parent widget has already deleted reads as null and is skipped.
    deleteReplacedTitleViews();
    delete m_titleView;
}

void NavigationItem::setTitle(const QString& title) {
    // Setting the same title again emits nothing, which spares listeners a needless update.
    if (m_title == title) return;
    m_title = title;
    Q_EMIT changed();
}

void NavigationItem::setTitleView(QWidget* view) {
    if (m_titleView == view) return;
    QPointer<QWidget> previous = m_titleView;
    m_titleView = view;
    Q_EMIT changed();
    // The item owns its title view; one that was replaced goes at the loop's next turn (the bar
    // may still hold it now) unless it was set again.
    if (previous) {
        m_replacedTitleViews.append(previous);
        QTimer::singleShot(0, this, [this] { deleteReplacedTitleViews(); });
    }
}

void NavigationItem::deleteReplacedTitleViews() {
    // The list is emptied before anything is deleted, so a second timer finds nothing left to do.
    // Setting A, B, then A in one turn queues A and B: A is current again and stays, B is deleted.
    // A view queued twice reads as null the second time.
    const QList<QPointer<QWidget>> replaced = std::exchange(m_replacedTitleViews, {});
    for (const QPointer<QWidget>& view : replaced)
        if (view && view != m_titleView) delete view.data();
}

BarButtonItem* NavigationItem::leftBarButtonItem() const {
    const QList<BarButtonItem*> items = leftBarButtonItems();
    return items.isEmpty() ? nullptr : items.first();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem* item) {
    setLeftBarButtonItems(item ? QList<BarButtonItem*>{item} : QList<BarButtonItem*>{});
}

QList<BarButtonItem*> NavigationItem::leftBarButtonItems() const {
    return live(m_left);
}

void NavigationItem::setLeftBarButtonItems(const QList<BarButtonItem*>& items) {
    // The old items are noted before the list is cleared, and released after it is refilled, so an
    // item in both lists counts as used and is kept.
    const QList<BarButtonItem*> previous = leftBarButtonItems();
    m_left.clear();
    for (BarButtonItem* item : items) {
        if (!item) continue;
        adopt(item);
        m_left.append(item);
    }
    releaseUnused(previous);
    Q_EMIT changed();
}

BarButtonItem* NavigationItem::rightBarButtonItem() const {
    const QList<BarButtonItem*> items = rightBarButtonItems();
    return items.isEmpty() ? nullptr : items.first();
}

void NavigationItem::setRightBarButtonItem(BarButtonItem* item) {
    setRightBarButtonItems(item ? QList<BarButtonItem*>{item} : QList<BarButtonItem*>{});
}

QList<BarButtonItem*> NavigationItem::rightBarButtonItems() const {
    return live(m_right);
}

void NavigationItem::setRightBarButtonItems(const QList<BarButtonItem*>& items) {
    const QList<BarButtonItem*> previous = rightBarButtonItems();
    m_right.clear();
    for (BarButtonItem* item : items) {
        if (!item) continue;
        adopt(item);
        m_right.append(item);
    }
    releaseUnused(previous);
    Q_EMIT changed();
}

void NavigationItem::setHidesBackButton(bool hides) {
    if (m_hidesBackButton == hides) return;
    m_hidesBackButton = hides;
    Q_EMIT changed();
}

void NavigationItem::setBackBarButtonItem(BarButtonItem* item) {
    BarButtonItem* previous = m_backItem;
    if (item) adopt(item);
    // Stored before the release below, because uses() looks at m_backItem; otherwise the previous
    // item would still count as used.
    m_backItem = item;
    if (previous && previous != item) releaseUnused({previous});
    Q_EMIT changed();
}

void NavigationItem::adopt(BarButtonItem* item) {
    // An item that already has a parent stays with it, and releaseUnused() will then not delete
    // it. The unique connection keeps an item placed twice from reporting each change twice.
    if (!item->parent()) item->setParent(this);
    // Every item this navigation item shows reports its changes as the item's own.
    connect(item, &BarButtonItem::changed, this, &NavigationItem::changed, Qt::UniqueConnection);
}

// Looks in all three places, so an item moved from left to right is not released.
bool NavigationItem::uses(BarButtonItem* item) const {
    return m_left.contains(item) || m_right.contains(item) || m_backItem == item;
}

// Going from A, B to B disconnects A at once and deletes it on the next turn if this item is its
// parent. If A is set on the right before then, adopt() connects it again and the check in the
// timer spares it.
void NavigationItem::releaseUnused(const QList<BarButtonItem*>& previous) {
    for (BarButtonItem* item : previous) {
        if (!item || uses(item)) continue;
        disconnect(item, &BarButtonItem::changed, this, &NavigationItem::changed);
        if (item->parent() != this) continue;
        // A page may set an item again right away (or move it): delete it only if it stays unused.
        QPointer<BarButtonItem> guard(item);
        QTimer::singleShot(0, this, [this, guard] {
            if (guard && guard->parent() == this && !uses(guard)) delete guard.data();
        });
    }
}

QList<BarButtonItem*> NavigationItem::live(const QList<QPointer<BarButtonItem>>& items) {
    QList<BarButtonItem*> result;
    for (const QPointer<BarButtonItem>& item : items)
        if (item) result.append(item);
    return result;
}
