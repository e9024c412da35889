/*
 * Makes the four kinds of bar item through static factories and reports edits to them through
 * changed(), so that whoever shows an item can lay it out again. The title, width and enabled
 * setters stay silent when the value is the same, while setImage signals on each call. A tap ends
 * in trigger(), which does nothing for a disabled item or one without an action.
 */
#include "platform/ui/navigation/BarButtonItem.h"

#include "platform/ui/views/Image.h"

BarButtonItem::BarButtonItem(Kind kind, QObject* parent)
    : QObject(parent)
    , m_kind(kind) {}

BarButtonItem::~BarButtonItem() {
    // The QPointer is null if the view was already destroyed elsewhere, for instance by its parent
    // widget, and deleting null does nothing.
    delete m_customView;
}

BarButtonItem* BarButtonItem::withTitle(const QString& title, std::function<void()> action, QObject* parent) {
    auto* item = new BarButtonItem(Kind::Title, parent);
    item->m_title = title;
    item->m_action = std::move(action);
    return item;
}

BarButtonItem* BarButtonItem::withImage(const QPixmap& image, std::function<void()> action, QObject* parent) {
    auto* item = new BarButtonItem(Kind::Image, parent);
    item->m_image = image;
    item->m_action = std::move(action);
    return item;
}

BarButtonItem* BarButtonItem::withCustomView(QWidget* view, QObject* parent) {
    auto* item = new BarButtonItem(Kind::CustomView, parent);
    item->m_customView = view;
    // The width is read once, here; resizing the view later does not change it.
    if (view) item->m_width = view->width();
    return item;
}

BarButtonItem* BarButtonItem::fixedSpace(int width, QObject* parent) {
    auto* item = new BarButtonItem(Kind::FixedSpace, parent);
    item->m_width = width;
    return item;
}

void BarButtonItem::setTitle(const QString& title) {
    if (m_title == title) return;
    m_title = title;
    Q_EMIT changed();
}

void BarButtonItem::setImage(const QPixmap& image) {
    m_image = image;
    Q_EMIT changed();
}

void BarButtonItem::setWidth(int width) {
    if (m_width == width) return;
    m_width = width;
    Q_EMIT changed();
}

void BarButtonItem::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (m_customView) m_customView->setEnabled(enabled);
    Q_EMIT changed();
}

void BarButtonItem::trigger() {
    if (m_enabled && m_action) m_action();
}
