#pragma once

#include "platform/foundation/InterfacePointer.h"
#include "platform/ui/lists/CollectionReusableView.h"
#include "platform/ui/lists/CollectionViewCell.h"
#include "platform/ui/lists/CollectionViewDataSource.h"
#include "platform/ui/lists/CollectionViewDelegate.h"
#include "platform/ui/lists/CollectionViewLayout.h"
#include "platform/ui/lists/IndexPath.h"
#include "platform/ui/lists/ScrollView.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The phone's grid view: items in sections, placed by a CollectionViewLayout, asked from a data
// source and shown through cells that are reused as they scroll in and out of view (only the items
// in view have cell widgets). Layouts may add supplementary views, such as the flow layout's
// section headers and footers, which the data source supplies by kind. A tap selects an item and
// tells the delegate.
//
// The items are first loaded when the view is laid out after a data source is set (or at the first
// call that needs them); reloadData() loads them again at once.
class CollectionView : public ScrollView {
    Q_OBJECT
public:
    enum class ScrollPosition { None, Top, CenteredVertically, Bottom, Left, CenteredHorizontally, Right };
    Q_ENUM(ScrollPosition)
    using CellFactory = std::function<CollectionViewCell*()>;
    using SupplementaryViewFactory = std::function<CollectionReusableView*()>;

    // The kinds of the flow layout's section headers and footers.
    static QString elementKindSectionHeader();
    static QString elementKindSectionFooter();

    // Takes ownership of the layout.
    explicit CollectionView(CollectionViewLayout* layout, QWidget* parent = nullptr);
    ~CollectionView() override;

    CollectionViewLayout* collectionViewLayout() const { return m_layout.get(); }
    // Takes ownership and deletes the previous layout.
    void setCollectionViewLayout(CollectionViewLayout* layout);

    // Not owned. An object that is also a QObject is dropped when it is destroyed.
    CollectionViewDataSource* dataSource() const { return m_dataSource.get(); }
    void setDataSource(CollectionViewDataSource* dataSource);
    CollectionViewDelegate* delegate() const;
    void setDelegate(CollectionViewDelegate* delegate);

    void registerCellFactory(const QString& identifier, CellFactory factory);
    // Never nullptr: a free cell (after prepareForReuse()), else a new one from the registered
    // factory (else, after a warning, a plain cell with that identifier).
    CollectionViewCell* dequeueReusableCellWithReuseIdentifier(const QString& identifier,
                                                               const IndexPath& indexPath);
    void registerSupplementaryViewFactory(const QString& kind, const QString& identifier,
                                          SupplementaryViewFactory factory);
    CollectionReusableView* dequeueReusableSupplementaryViewOfKind(const QString& kind,
                                                                   const QString& identifier,
                                                                   const IndexPath& indexPath);

    void reloadData();
    int numberOfSections() const;
    int numberOfItemsInSection(int section) const;
    // Whether the items loaded last are any.
    bool hasItems() const override;

    // The items in view, in order.
    QList<CollectionViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleItems() const;
    // The cell of an item in view; nullptr for an item out of view.
    CollectionViewCell* cellForItemAtIndexPath(const IndexPath& indexPath) const;
    IndexPath indexPathForCell(const CollectionViewCell* cell) const;
    // The item at a point in content coordinates, or an invalid path.
    IndexPath indexPathForItemAtPoint(const QPointF& point) const;
    CollectionViewLayoutAttributes layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) const;
    // A supplementary view in view, or nullptr.
    CollectionReusableView* supplementaryViewForElementKind(const QString& kind,
                                                            const IndexPath& indexPath) const;
    QList<CollectionReusableView*> visibleSupplementaryViewsOfKind(const QString& kind) const;

    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows);
    QList<IndexPath> indexPathsForSelectedItems() const;
    void deselectItemAtIndexPath(const IndexPath& indexPath, bool animated);
    void scrollToItemAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated);

protected:
    void layoutSubviews() override;
    void touchDown(const QPointF& position) override;
    void touchCancelled() override;
    void tapped(const QPointF& position) override;
    bool event(QEvent* event) override;

private:
    friend class CollectionViewLayout;
    using SupplementaryKey = std::pair<QString, IndexPath>;

    void layoutInvalidated();
    void ensureLoaded() const;
    void postLayoutRequest();
    void prepare();
    void layoutVisible();
    void clampOffset();
    void adopt(QWidget* view);
    void enqueueCell(CollectionViewCell* cell);
    void enqueueSupplementary(const QString& kind, CollectionReusableView* view);
    CollectionViewCell* cellAtViewPoint(const QPointF& position) const;
    void clearHighlight();

    std::unique_ptr<CollectionViewLayout> m_layout;
    InterfacePointer<CollectionViewDataSource> m_dataSource;
    std::vector<int> m_itemCounts;
    bool m_loaded = false;
    bool m_layoutDirty = false;
    bool m_inItemLayout = false;
    QSize m_preparedSize;
    bool m_allowsSelection = true;

    QMap<IndexPath, QPointer<CollectionViewCell>> m_visibleCells;
    QMap<SupplementaryKey, QPointer<CollectionReusableView>> m_visibleSupplementary;
    QHash<QString, QList<QPointer<CollectionViewCell>>> m_cellPool;
    QHash<QString, QList<QPointer<CollectionReusableView>>> m_supplementaryPool; // by kind and identifier
    QList<QPointer<QWidget>> m_keptViews; // off screen without a reuse identifier
    QHash<QString, CellFactory> m_cellFactories;
    QHash<QString, SupplementaryViewFactory> m_supplementaryFactories;

    IndexPath m_selected;
    QPointer<CollectionViewCell> m_highlighted;
};
