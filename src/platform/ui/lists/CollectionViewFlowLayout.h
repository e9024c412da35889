#pragma once

#include "platform/ui/lists/CollectionViewLayout.h"

#include <QMarginsF>
#include <QSizeF>
#include <vector>

// The grid layout: items flow in lines across the scrolling direction (rows when scrolling
// vertically, columns when scrolling horizontally), each section after an optional header and
// before an optional footer, within its section insets. Items of a line are centred on the line;
// the free space of a full line is shared between its gaps (never less than the interitem
// spacing), and the last line of a section keeps the gap of the line before it, so columns stay
// aligned. The delegate (CollectionViewDelegateFlowLayout) may give sizes and spacings per item or
// section. Headers and footers take the view's width (height when horizontal) and their reference
// size's height (width).
class CollectionViewFlowLayout : public CollectionViewLayout {
public:
    enum class ScrollDirection { Vertical, Horizontal };

    CollectionViewFlowLayout();
    ~CollectionViewFlowLayout() override;

    QSizeF itemSize() const { return m_itemSize; } // 50 x 50
    void setItemSize(const QSizeF& size);
    void setMinimumLineSpacing(qreal spacing);
    void setMinimumInteritemSpacing(qreal spacing);
    QMarginsF sectionInset() const { return m_sectionInset; }
    void setSectionInset(const QMarginsF& inset);
    void setScrollDirection(ScrollDirection direction);
    void setHeaderReferenceSize(const QSizeF& size);

    void prepareLayout() override;
    QSizeF collectionViewContentSize() const override;
    QList<CollectionViewLayoutAttributes>
    layoutAttributesForElementsInRect(const QRectF& rect) const override;
    CollectionViewLayoutAttributes
    layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) const override;
    CollectionViewLayoutAttributes
    layoutAttributesForSupplementaryViewOfKind(const QString& kind,
                                               const IndexPath& indexPath) const override;

private:
    struct Section {
        QRectF header;
        QRectF footer;
        std::vector<QRectF> items;
        QRectF bounds;
    };

    QSizeF m_itemSize{50, 50};
    qreal m_minimumLineSpacing = 10;
    qreal m_minimumInteritemSpacing = 10;
    QMarginsF m_sectionInset;
    ScrollDirection m_scrollDirection = ScrollDirection::Vertical;
    QSizeF m_headerReferenceSize;
    QSizeF m_footerReferenceSize;

    std::vector<Section> m_sections;
    QSizeF m_contentSize;
};
