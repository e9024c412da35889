/*
 * Passes an invalidation on to the attached view, and does nothing while there is none, so a
 * layout can be configured before a view takes it.
 */
#include "platform/ui/lists/CollectionViewLayout.h"

#include "platform/ui/lists/CollectionView.h"

CollectionViewLayout::CollectionViewLayout() = default;

CollectionViewLayout::~CollectionViewLayout() = default;

CollectionViewLayoutAttributes
CollectionViewLayout::layoutAttributesForSupplementaryViewOfKind(const QString& kind,
                                                                 const IndexPath& indexPath) const {
    (void)kind;
    (void)indexPath;
    // Default attributes carry the path -1, -1, so isValid() is false.
    return {};
}

void CollectionViewLayout::invalidateLayout() {
    if (m_collectionView) m_collectionView->layoutInvalidated();
}
