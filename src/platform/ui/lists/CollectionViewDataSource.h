#pragma once

#include "platform/ui/lists/IndexPath.h"

#include <QString>

class CollectionReusableView;
class CollectionView;
class CollectionViewCell;

// What a CollectionView asks for its items. Only the item count and the cells must be given.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;

    virtual int numberOfSections(CollectionView* collectionView) {
        (void)collectionView;
        return 1;
    }
    virtual int numberOfItemsInSection(CollectionView* collectionView, int section) = 0;
    // Usually one taken with CollectionView::dequeueReusableCellWithReuseIdentifier and filled in.
    // The view owns it.
    virtual CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView,
                                                       const IndexPath& indexPath) = 0;
    // A section header or footer that the layout places (kind: CollectionView::elementKindSectionHeader
    // or elementKindSectionFooter); nullptr shows none.
    virtual CollectionReusableView* viewForSupplementaryElementOfKind(CollectionView* collectionView,
                                                                      const QString& kind,
                                                                      const IndexPath& indexPath) {
        (void)collectionView;
        (void)kind;
        (void)indexPath;
        return nullptr;
    }
};
