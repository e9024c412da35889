#pragma once

#include "platform/ui/lists/IndexPath.h"

#include <QRectF>
#include <QString>

// Where a collection layout puts one element: an item's cell or a supplementary view (a section
// header or footer, told apart by its kind), in content coordinates.
struct CollectionViewLayoutAttributes {
    enum class Category { Cell, SupplementaryView };

    Category category = Category::Cell;
    QString representedElementKind; // supplementary views only
    IndexPath indexPath;
    QRectF frame;
    int zIndex = 0; // higher is drawn above
    bool hidden = false;

    bool isValid() const { return indexPath.isValid(); }

    static CollectionViewLayoutAttributes forCell(const IndexPath& indexPath, const QRectF& frame = {}) {
        CollectionViewLayoutAttributes attributes;
        attributes.indexPath = indexPath;
        attributes.frame = frame;
        return attributes;
    }
    static CollectionViewLayoutAttributes
    forSupplementaryView(const QString& kind, const IndexPath& indexPath, const QRectF& frame = {}) {
        CollectionViewLayoutAttributes attributes;
        attributes.category = Category::SupplementaryView;
        attributes.representedElementKind = kind;
        attributes.indexPath = indexPath;
        attributes.frame = frame;
        attributes.zIndex = 10;
        return attributes;
    }
};
