/*
 * Adds or removes the empty-state view according to what the collection view shows at the moment
 * of the call, so call it once the cells are laid out. A null view is ignored.
 */
#include "ShowEmpty.h"

#include "EmptyStateViews.h"
#include "LSSorryView.h"

#include "platform/ui/lists/CollectionView.h"

void ShowEmpty::isEmpty(CollectionView* view, const QString& text) {
    if (!view) return;
    if (view->indexPathsForVisibleItems().isEmpty())
        EmptyStateViews::add(view, text);
    else
        EmptyStateViews::removeAll(view);
}

void ShowEmpty::isEmpty(CollectionView* view, const QString& text, int originY) {
    if (!view) return;
    if (!view->visibleCells().isEmpty()) {
        EmptyStateViews::removeAll(view);
        return;
    }
    LSSorryView* sorry = EmptyStateViews::add(view, text);
    // Replaces the position given by add() and keeps the height.
    sorry->setGeometry(0, originY, 320, sorry->height());
}

void ShowEmpty::showEmpty(CollectionView* view, const QString& text) {
    if (view) EmptyStateViews::add(view, text);
}

void ShowEmpty::removeEmptyView(CollectionView* view) {
    if (view) EmptyStateViews::removeAll(view);
}
