#pragma once

#include <QString>

class LSSorryView;
class QWidget;

// What the table and collection empty states share: adding one more LSSorryView to a list, and
// removing every one of them.
namespace EmptyStateViews {
// A new LSSorryView with `text`, a child of `list` above its content, at the view's own
// screen-wide frame; the caller may move it.
LSSorryView* add(QWidget* list, const QString& text);
void removeAll(QWidget* list);
} // namespace EmptyStateViews
