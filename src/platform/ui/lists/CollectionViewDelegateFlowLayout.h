/*
 * Lets a collection view's delegate override the grid's measurements.
 * CollectionViewFlowLayout::prepareLayout() finds this interface with a dynamic_cast on the view's
 * delegate and asks the questions while it builds its frames, section by section from the first.
 * Every default here answers std::nullopt, so an implementer overrides just the measurements it
 * wants to change. Answers are used for that one pass, so a changed answer shows only after the
 * layout is invalidated or otherwise prepared again.
 */
#pragma once

#include "platform/ui/lists/CollectionViewDelegate.h"

#include <QMarginsF>
#include <QSizeF>
#include <optional>

class CollectionViewLayout;

// The delegate of a collection view with a CollectionViewFlowLayout may also give sizes and
// spacings per item or section; an empty answer takes the layout's own setting.
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate {
public:
    // Asked once per item in each prepareLayout(), for items off screen too, so the answer should
    // be cheap to work out.
    virtual std::optional<QSizeF> sizeForItemAtIndexPath(CollectionView* collectionView,
                                                         CollectionViewLayout* layout,
                                                         const IndexPath& indexPath) {
        (void)collectionView;
        (void)layout;
        (void)indexPath;
        return std::nullopt;
    }
    // The inset surrounds the section's items, not its header or footer, and has no effect in a
    // section without items.
    virtual std::optional<QMarginsF> insetForSectionAtIndex(CollectionView* collectionView,
                                                            CollectionViewLayout* layout, int section) {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    // The distance between one line and the next; none is added after the section's last line.
    virtual std::optional<qreal> minimumLineSpacingForSectionAtIndex(CollectionView* collectionView,
                                                                     CollectionViewLayout* layout,
                                                                     int section) {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    // A lower bound: it decides how many items fit on a line, and full lines usually end up with
    // wider gaps.
    virtual std::optional<qreal> minimumInteritemSpacingForSectionAtIndex(CollectionView* collectionView,
                                                                          CollectionViewLayout* layout,
                                                                          int section) {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    // Only the height counts when scrolling vertically, only the width when horizontally. It is
    // asked for empty sections too.
    virtual std::optional<QSizeF> referenceSizeForHeaderInSection(CollectionView* collectionView,
                                                                  CollectionViewLayout* layout, int section) {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<QSizeF> referenceSizeForFooterInSection(CollectionView* collectionView,
                                                                  CollectionViewLayout* layout, int section) {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
};
