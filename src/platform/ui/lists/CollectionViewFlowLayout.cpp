/*
 * Computes the frames of a sectioned grid in one pass and answers later queries from the stored
 * result. prepareLayout() walks the sections with a running offset along the scrolling direction,
 * placing header, lines of items and footer, and fills m_sections and m_contentSize. The const
 * queries read just these two, so they reflect the counts, sizes and delegate answers of the last
 * preparation. Setters do not touch the stored frames: they record the value and ask the view,
 * through invalidateLayout(), for a new preparation.
 */
#include "platform/ui/lists/CollectionViewFlowLayout.h"

#include "platform/foundation/Numbers.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewDelegateFlowLayout.h"

#include <cmath>

CollectionViewFlowLayout::CollectionViewFlowLayout() = default;

CollectionViewFlowLayout::~CollectionViewFlowLayout() = default;

// Like the other setters, this invalidates without comparing with the old value, so setting the
// same size again also asks for a new layout.
void CollectionViewFlowLayout::setItemSize(const QSizeF& size) {
    m_itemSize = size;
    invalidateLayout();
}

void CollectionViewFlowLayout::setMinimumLineSpacing(qreal spacing) {
    m_minimumLineSpacing = spacing;
    invalidateLayout();
}

void CollectionViewFlowLayout::setMinimumInteritemSpacing(qreal spacing) {
    m_minimumInteritemSpacing = spacing;
    invalidateLayout();
}

void CollectionViewFlowLayout::setSectionInset(const QMarginsF& inset) {
    m_sectionInset = inset;
    invalidateLayout();
}

void CollectionViewFlowLayout::setScrollDirection(ScrollDirection direction) {
    m_scrollDirection = direction;
    invalidateLayout();
}

void CollectionViewFlowLayout::setHeaderReferenceSize(const QSizeF& size) {
    m_headerReferenceSize = size;
    invalidateLayout();
}

// Rebuilds everything from scratch. Without a view the section list stays empty and the content
// size invalid, so the queries find nothing.
void CollectionViewFlowLayout::prepareLayout() {
    m_sections.clear();
    m_contentSize = QSizeF();
    CollectionView* view = collectionView();
    if (!view) return;
    // Null when the delegate is absent or is a plain CollectionViewDelegate; the layout's own
    // settings then serve throughout.
    auto* d = dynamic_cast<CollectionViewDelegateFlowLayout*>(view->delegate());
    // All arithmetic below is done once for both directions: "along" is y when scrolling
    // vertically and x when horizontally, "across" is the other axis.
    const bool vertical = m_scrollDirection == ScrollDirection::Vertical;
    // The view's content insets narrow the lines, but only on the across axis; those along the
    // scrolling direction are not taken into account here.
    const QMarginsF viewInset = view->contentInset();
    // The extent across the scrolling direction.
    const qreal across = vertical ? view->width() - viewInset.left() - viewInset.right()
                                  : view->height() - viewInset.top() - viewInset.bottom();
    // Rectangles are built in (along, across) terms and turned the right way round here.
    const auto frame = [vertical](qreal along, qreal acrossPos, qreal alongSize, qreal acrossSize) {
        return vertical ? QRectF(acrossPos, along, acrossSize, alongSize)
                        : QRectF(along, acrossPos, alongSize, acrossSize);
    };

    // The running offset: everything placed so far ends here, and the next header, line or footer
    // starts here.
    qreal along = 0;
    const int sectionCount = view->numberOfSections();
    m_sections.resize(size_t(sectionCount));
    for (int s = 0; s < sectionCount; ++s) {
        Section& section = m_sections[size_t(s)];
        const qreal sectionStart = along;
        std::optional<QSizeF> headerSize;
        if (d) headerSize = d->referenceSizeForHeaderInSection(view, this, s);
        const qreal headerExtent =
            Numbers::saneLength(vertical ? headerSize.value_or(m_headerReferenceSize).height()
                                         : headerSize.value_or(m_headerReferenceSize).width());
        // Without an extent the header stays a default, empty rectangle, which the queries read as
        // "no header".
        if (headerExtent > 0) {
            // The header spans the full across extent, outside the section inset. The lower limit
            // of 0 matters when the content insets are larger than the view.
            section.header = frame(along, 0, headerExtent, qMax<qreal>(0, across));
            along += headerExtent;
        }

        const int count = view->numberOfItemsInSection(s);
        std::optional<QMarginsF> insetAnswer;
        std::optional<qreal> lineAnswer;
        std::optional<qreal> interAnswer;
        if (d) {
            insetAnswer = d->insetForSectionAtIndex(view, this, s);
            lineAnswer = d->minimumLineSpacingForSectionAtIndex(view, this, s);
            interAnswer = d->minimumInteritemSpacingForSectionAtIndex(view, this, s);
        }
        // Each setting falls back on its own, so a delegate may answer the inset and leave both
        // spacings to the layout.
        const QMarginsF inset = insetAnswer.value_or(m_sectionInset);
        const qreal lineSpacing = Numbers::saneLength(lineAnswer.value_or(m_minimumLineSpacing));
        const qreal interSpacing = Numbers::saneLength(interAnswer.value_or(m_minimumInteritemSpacing));
        const qreal insetBefore = vertical ? inset.top() : inset.left();
        const qreal insetAfter = vertical ? inset.bottom() : inset.right();
        const qreal acrossStart = vertical ? inset.left() : inset.top();
        // What a line may fill: with 320 across and insets of 10 on both sides, items start at 10
        // and have 300 to share.
        const qreal acrossAvailable = across - acrossStart - (vertical ? inset.right() : inset.bottom());

        section.items.resize(size_t(count));
        // An empty section gets neither of its insets along the scrolling direction; only its
        // header and footer take up room.
        if (count > 0) {
            along += insetBefore;
            // Sizes are collected first because filling a line, sharing its gaps, finding its
            // thickness and placing its items all read them; the delegate is thus asked once per
            // item.
            auto sizes = std::vector<QSizeF>(size_t(count));
            for (int i = 0; i < count; ++i) {
                std::optional<QSizeF> size;
                if (d) size = d->sizeForItemAtIndexPath(view, this, IndexPath{s, i});
                const QSizeF chosen = size.value_or(m_itemSize);
                sizes[size_t(i)] =
                    QSizeF(Numbers::saneLength(chosen.width()), Numbers::saneLength(chosen.height()));
            }
            const auto alongOf = [vertical](const QSizeF& size) {
                return vertical ? size.height() : size.width();
            };
            const auto acrossOf = [vertical](const QSizeF& size) {
                return vertical ? size.width() : size.height();
            };
            // The gap of the latest full line with more than one item; -1 means there has been
            // none in this section.
            qreal previousGap = -1;
            int first = 0;
            while (first < count) {
                // Fill a line.
                int end = first + 1;
                // The first item enters the line unchecked. An item wider than the available
                // extent therefore still gets a line of its own, and the loop always moves
                // forward.
                qreal used = acrossOf(sizes[size_t(first)]);
                // With 320 available, items 50 wide and spacing 10, the line grows 50, 110, 170,
                // 230, 290; a sixth item would need 350, so five fit. The 0.001 keeps
                // floating-point rounding from pushing out an item that fits exactly.
                while (end < count &&
                       used + interSpacing + acrossOf(sizes[size_t(end)]) <= acrossAvailable + 0.001) {
                    used += interSpacing + acrossOf(sizes[size_t(end)]);
                    ++end;
                }
                const int inLine = end - first;
                const bool lastLine = end == count;
                qreal gap = interSpacing;
                if (inLine > 1) {
                    qreal itemsExtent = 0;
                    for (int i = first; i < end; ++i)
                        itemsExtent += acrossOf(sizes[size_t(i)]);
                    // Five items of 50 in 320 leave 70 for four gaps, so 17.5 each, and the last
                    // item ends exactly at 320. The maximum matters when the tolerance above let
                    // in a line that is a hair too long.
                    const qreal justified =
                        qMax(interSpacing, (acrossAvailable - itemsExtent) / (inLine - 1));
                    // In that example a last line of two items also takes 17.5 and puts them at 0
                    // and 67.5, under the first two columns. If the section has no earlier
                    // justified line, its items are packed with the plain spacing instead.
                    gap = !lastLine ? justified : previousGap >= 0 ? previousGap : interSpacing;
                    if (!lastLine) previousGap = justified;
                }
                qreal thickness = 0;
                for (int i = first; i < end; ++i)
                    thickness = qMax(thickness, alongOf(sizes[size_t(i)]));
                qreal position = acrossStart;
                for (int i = first; i < end; ++i) {
                    const QSizeF& size = sizes[size_t(i)];
                    const qreal offset = (thickness - alongOf(size)) / 2;
                    section.items[size_t(i)] = frame(along + offset, position, alongOf(size), acrossOf(size));
                    position += acrossOf(size) + gap;
                }
                along += thickness;
                // Spacing goes between lines only: two lines of 50 with spacing 10 take 110, not
                // 120.
                if (!lastLine) along += lineSpacing;
                first = end;
            }
            along += insetAfter;
        }

        std::optional<QSizeF> footerSize;
        if (d) footerSize = d->referenceSizeForFooterInSection(view, this, s);
        const qreal footerExtent =
            Numbers::saneLength(vertical ? footerSize.value_or(m_footerReferenceSize).height()
                                         : footerSize.value_or(m_footerReferenceSize).width());
        if (footerExtent > 0) {
            section.footer = frame(along, 0, footerExtent, qMax<qreal>(0, across));
            along += footerExtent;
        }
        // Covers header, insets, items and footer, so that layoutAttributesForElementsInRect() can
        // pass over a whole section with one test.
        section.bounds = frame(sectionStart, 0, along - sectionStart, qMax<qreal>(0, across));
    }
    m_contentSize = vertical ? QSizeF(qMax<qreal>(0, across), along) : QSizeF(along, qMax<qreal>(0, across));
}

QSizeF CollectionViewFlowLayout::collectionViewContentSize() const {
    return m_contentSize;
}

QList<CollectionViewLayoutAttributes>
CollectionViewFlowLayout::layoutAttributesForElementsInRect(const QRectF& rect) const {
    QList<CollectionViewLayoutAttributes> result;
    // Results come in section order, each with header, items, then footer. Within a section that
    // meets the rectangle every item is tested, so the cost grows with the section's item count.
    for (int s = 0; s < int(m_sections.size()); ++s) {
        const Section& section = m_sections[size_t(s)];
        // Empty bounds must not rule a section out: QRectF::intersects() is false for a rectangle
        // without width or height, yet items can still have an area when the across extent is 0.
        if (!section.bounds.isEmpty() && !section.bounds.intersects(rect)) continue;
        if (!section.header.isEmpty() && section.header.intersects(rect))
            result << CollectionViewLayoutAttributes::forSupplementaryView(
                CollectionView::elementKindSectionHeader(), IndexPath{s, 0}, section.header);
        for (int i = 0; i < int(section.items.size()); ++i) {
            const QRectF& item = section.items[size_t(i)];
            if (item.intersects(rect))
                result << CollectionViewLayoutAttributes::forCell(IndexPath{s, i}, item);
        }
        if (!section.footer.isEmpty() && section.footer.intersects(rect))
            result << CollectionViewLayoutAttributes::forSupplementaryView(
                CollectionView::elementKindSectionFooter(), IndexPath{s, 0}, section.footer);
    }
    return result;
}

CollectionViewLayoutAttributes
CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) const {
    // Paths outside the prepared counts, including the default -1, -1, get default attributes, for
    // which isValid() is false.
    if (indexPath.section < 0 || indexPath.section >= int(m_sections.size())) return {};
    const Section& section = m_sections[size_t(indexPath.section)];
    if (indexPath.row < 0 || indexPath.row >= int(section.items.size())) return {};
    return CollectionViewLayoutAttributes::forCell(indexPath, section.items[size_t(indexPath.row)]);
}

CollectionViewLayoutAttributes
CollectionViewFlowLayout::layoutAttributesForSupplementaryViewOfKind(const QString& kind,
                                                                     const IndexPath& indexPath) const {
    if (indexPath.section < 0 || indexPath.section >= int(m_sections.size())) return {};
    const Section& section = m_sections[size_t(indexPath.section)];
    const bool header = kind == CollectionView::elementKindSectionHeader();
    // Any kind other than the header's picks the footer for the moment; the next line then turns
    // away kinds that are neither.
    const QRectF& frame = header ? section.header : section.footer;
    if (frame.isEmpty() || (!header && kind != CollectionView::elementKindSectionFooter())) return {};
    // The row asked for is ignored and replaced by 0, so the path equals the one
    // layoutAttributesForElementsInRect() gives for the same header or footer.
    return CollectionViewLayoutAttributes::forSupplementaryView(kind, IndexPath{indexPath.section, 0}, frame);
}
