#pragma once

#include <QString>

class CollectionView;

// The empty-state view of a collection view (see IsEmpty for tables).
class ShowEmpty final {
public:
    // Judged by the index paths of the visible items; the view at the nib's position.
    static void isEmpty(CollectionView* view, const QString& text);
    // Judged by the visible cells; the view at x 0, y `originY`, 320 points wide, its own height.
    static void isEmpty(CollectionView* view, const QString& text, int originY);
    // Adds a view with `text` whatever the list shows.
    static void showEmpty(CollectionView* view, const QString& text);
    static void removeEmptyView(CollectionView* view);
};
