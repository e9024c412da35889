/*
 * Computes each frame from the item's row alone; the content size and the attribute list both go
 * through layoutAttributesForItemAtIndexPath. prepareLayout has to run first, and again when the
 * item count changes, since both loop over the m_cellCount it reads.
 */
#include "waterFlowLayout.h"

#include "platform/ui/lists/CollectionView.h"

void waterFlowLayout::prepareLayout() {
    CollectionView* view = collectionView();
    m_cellCount = view && view->numberOfSections() > 0 ? view->numberOfItemsInSection(0) : 0;
}

QSizeF waterFlowLayout::collectionViewContentSize() const {
    const QSizeF frame = collectionView() ? QSizeF(collectionView()->size()) : QSizeF();
    qreal bottom = 0;
    for (qint64 row = 0; row < m_cellCount; ++row)
        bottom =
            qMax(bottom, layoutAttributesForItemAtIndexPath(IndexPath::forItem(int(row), 0)).frame.bottom());
    return {frame.width(), qMax(frame.height(), bottom)};
}

QList<CollectionViewLayoutAttributes>
waterFlowLayout::layoutAttributesForElementsInRect(const QRectF&) const {
    QList<CollectionViewLayoutAttributes> attributes;
    attributes.reserve(m_cellCount);
    for (qint64 row = 0; row < m_cellCount; ++row)
        attributes << layoutAttributesForItemAtIndexPath(IndexPath::forItem(int(row), 0));
    return attributes;
}

CollectionViewLayoutAttributes
waterFlowLayout::layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) const {
    // row / 2 is the place within the column: row 3 lies on the right at 1 * 212 = 212, row 4 on
    // the left at 2 * 212 - 152 = 272. Row 0 is handled apart, as the left formula would put it at
    // -152.
    const int row = indexPath.row;
    QRect frame;
    if (row % 2 == 1)
        frame = QRect(kRightColumnX, row / 2 * kCellHeight, kCellWidth, kCellHeight);
    else if (row == 0)
        frame = QRect(0, 0, kCellWidth, kFirstCellHeight);
    else
        frame = QRect(0, row / 2 * kCellHeight - kLeftColumnLead, kCellWidth, kCellHeight);
    return CollectionViewLayoutAttributes::forCell(indexPath, QRectF(frame));
}
