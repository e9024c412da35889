/*
 * Gives the labels and push buttons of a widget tree the system font, at their present point size
 * scaled to the screen width. apply() visits the root and then its descendants, and applyToOne()
 * marks the widgets it handles with a dynamic property, so a later pass cannot scale a size that
 * is already scaled.
 */
#include "NibFontRule.h"

#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"

#include <QLabel>
#include <QPushButton>
#include <QVariant>

namespace {
constexpr char kAppliedProperty[] = "nwNibFontApplied";

void applyToOne(QWidget* widget) {
    const bool isLabel = qobject_cast<QLabel*>(widget) != nullptr;
    const bool isButton = qobject_cast<QPushButton*>(widget) != nullptr;
    if (!isLabel && !isButton) return;
    if (widget->property(kAppliedProperty).toBool()) return;
    // Set before the tag test, so a widget that keeps its font is settled on the first visit too.
    widget->setProperty(kAppliedProperty, true);
    const int tag = isLabel ? Tag::of(widget) : Tag::titleTagOf(widget);
    if (tag == NibFontRule::kKeepFontTag) return;
    widget->setFont(NibFontRule::fontForSize(Font::pointSize(widget->font())));
}
} // namespace

qreal NibFontRule::scaled(qreal size) {
    // At width 414, 15 becomes 15 * 414 / 375 = 16.56; at 375 or less it stays 15.
    const int width = Screen::width();
    return width > kDesignWidth ? size * width / kDesignWidth : size;
}

QFont NibFontRule::fontForSize(qreal size) {
    return Font::systemFontOfSize(scaled(size));
}

void NibFontRule::apply(QWidget* root) {
    if (!root) return;
    applyToOne(root);
    const QList<QWidget*> children = root->findChildren<QWidget*>();
    for (QWidget* child : children)
        applyToOne(child);
}
