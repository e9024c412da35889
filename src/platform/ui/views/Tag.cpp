/*
 * Stores tags as dynamic properties on the widgets themselves, so they need no table and go away
 * with the widget. A property that was not set converts to 0.
 */
#include "platform/ui/views/Tag.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr char kTagProperty[] = "nwTag";
constexpr char kTitleTagProperty[] = "nwTitleTag";
} // namespace

void Tag::set(QWidget* widget, int tag) {
    if (widget) widget->setProperty(kTagProperty, tag);
}

int Tag::of(const QWidget* widget) {
    return widget ? widget->property(kTagProperty).toInt() : 0;
}

QWidget* Tag::find(QWidget* parent, int tag) {
    if (!parent) return nullptr;
    // Searching for 0 therefore returns the parent itself when it has no tag.
    if (of(parent) == tag) return parent;
    for (QObject* child : parent->children()) {
        // Layouts and other plain objects are children too; this check makes the cast valid.
        if (!child->isWidgetType()) continue;
        if (QWidget* found = find(static_cast<QWidget*>(child), tag)) return found;
    }
    return nullptr;
}

void Tag::setTitleTag(QWidget* button, int tag) {
    if (button) button->setProperty(kTitleTagProperty, tag);
}

int Tag::titleTagOf(const QWidget* button) {
    return button ? button->property(kTitleTagProperty).toInt() : 0;
}
