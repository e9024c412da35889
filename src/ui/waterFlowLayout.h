#pragma once

#include "platform/foundation/InterfacePointer.h"
#include "platform/ui/lists/CollectionViewDelegateFlowLayout.h"
#include "platform/ui/lists/CollectionViewLayout.h"

// Two staggered columns of fixed cells 148 points wide for the items of section 0: on the left a
// 50-point cell at the top and then cells 212 high from y 60 on, on the right cells 212 high from
// the top (left 0–50, 60–272, 272–484, …; right 0–212, 212–424, …).
//
// The content is as wide as the collection view and as high as the view or the bottom of the
// lowest cell, whichever is greater, so every cell can be scrolled to.
class waterFlowLayout final : public CollectionViewLayout {
public:
    static constexpr int kCellWidth = 148;
    static constexpr int kCellHeight = 212;
    static constexpr int kFirstCellHeight = 50;
    static constexpr int kRightColumnX = 150;
    // How much higher than its right neighbour a cell of the left column starts.
    static constexpr int kLeftColumnLead = 152;

    qint64 cellCount() const { return m_cellCount; }
    // Kept for the owner; the layout does not ask it.
    CollectionViewDelegateFlowLayout* flowlayDelegate() const { return m_flowlayDelegate.get(); }
    void setFlowlayDelegate(CollectionViewDelegateFlowLayout* delegate) { m_flowlayDelegate = delegate; }

    void prepareLayout() override;
    QSizeF collectionViewContentSize() const override;
    QList<CollectionViewLayoutAttributes>
    layoutAttributesForElementsInRect(const QRectF& rect) const override;
    CollectionViewLayoutAttributes
    layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) const override;

private:
    qint64 m_cellCount = 0;
    InterfacePointer<CollectionViewDelegateFlowLayout> m_flowlayDelegate;
};
