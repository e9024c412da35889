#pragma once

#include "platform/ui/lists/IndexPath.h"
#include "platform/ui/lists/ScrollViewDelegate.h"

class CollectionView;
class CollectionViewCell;

// What a CollectionView tells its delegate; everything is optional. The scroll callbacks come from
// ScrollViewDelegate.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    // A tap selected the item (any earlier selection was deselected first).
    virtual void didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) {
        (void)collectionView;
        (void)indexPath;
    }
    virtual void didDeselectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) {
        (void)collectionView;
        (void)indexPath;
    }
    virtual void willDisplayCell(CollectionView* collectionView, CollectionViewCell* cell,
                                 const IndexPath& indexPath) {
        (void)collectionView;
        (void)cell;
        (void)indexPath;
    }
};
