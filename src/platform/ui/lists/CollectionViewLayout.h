#pragma once

#include "platform/ui/lists/CollectionViewLayoutAttributes.h"

#include <QList>
#include <QRectF>
#include <QSizeF>

class CollectionView;

// Decides where a CollectionView's items go. The view calls prepareLayout() when it loads its data
// and when its size changes, then asks for the content size and for the elements in the part of
// the content on screen. Subclass it for a layout of your own; CollectionViewFlowLayout is the
// ready-made grid.
class CollectionViewLayout {
public:
    CollectionViewLayout();
    virtual ~CollectionViewLayout();
    CollectionViewLayout(const CollectionViewLayout&) = delete;
    CollectionViewLayout& operator=(const CollectionViewLayout&) = delete;

    // The view using this layout (it owns the layout), or nullptr.
    CollectionView* collectionView() const { return m_collectionView; }

    // Work out the frames here (the view's counts are up to date).
    virtual void prepareLayout() {}
    virtual QSizeF collectionViewContentSize() const = 0;
    // Every element whose frame meets `rect` (more is allowed: the view shows those in view).
    virtual QList<CollectionViewLayoutAttributes>
    layoutAttributesForElementsInRect(const QRectF& rect) const = 0;
    virtual CollectionViewLayoutAttributes
    layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) const = 0;
    // None (invalid attributes) unless the layout has supplementary views.
    virtual CollectionViewLayoutAttributes
    layoutAttributesForSupplementaryViewOfKind(const QString& kind, const IndexPath& indexPath) const;

    // Asks the view to prepare this layout again and to place its elements anew.
    void invalidateLayout();

private:
    friend class CollectionView;
    CollectionView* m_collectionView = nullptr;
};
