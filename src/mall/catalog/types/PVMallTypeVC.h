#pragma once

#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/TableView.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QVariantList>

struct FailedRequest;

// "商品分类", the two-level category page the mall home's category button opens: at the left the
// first-level categories ("product/categories" below "01"), at the right, for the chosen one, its
// sub-categories ("productType/selectChildProductType") as section headers over their own
// sub-categories with pictures. The first row is chosen by itself when the list arrives; a grid
// item sets the mall state's product type and name and opens the product list ("Second" of
// "Main"); the activity id stays as another page left it. Failures show the load-failure view:
// over the whole page with "重新加载" (which loads the first level again), or over the grid alone
// when the chosen category has no sub-categories. A refused child request shows its "msg" (or
// "数据异常") in the busy indicator.
//
// Object names for tests: "mTableView", "mCollectionView".
class PVMallTypeVC final : public PVBaseViewController,
                           public TableViewDataSource,
                           public TableViewDelegate,
                           public CollectionViewDataSource,
                           public CollectionViewDelegate {
    Q_OBJECT
public:
    static constexpr int kTableWidth = 90;
    static inline const QString kChildPath = QStringLiteral("productType/selectChildProductType");
    static inline const QString kFirstLevelCode = QStringLiteral("01");

    explicit PVMallTypeVC(QObject* parent = nullptr);
    ~PVMallTypeVC() override;

    // Item height of the grid: 100 points, or screen width × 100 / 375 beyond 375 points.
    static qreal itemHeight();

    void loadData();
    void getFirstLevelType();
    void getOtherLevelTypeWithTypeCode(const QString& typeCode);
    void reloadData(QAbstractButton* sender) override;
    void pushToShopList();

    TableView* mTableView() const { return m_mTableView; }
    CollectionView* mCollectionView() const { return m_mCollectionView; }
    QVariantList mTableViewArr() const { return m_mTableViewArr; }
    QVariantList mCollectionViewArr() const { return m_mCollectionViewArr; }

    // The table.
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    // The grid.
    using TableViewDataSource::numberOfSections;
    int numberOfSections(CollectionView* collectionView) override;
    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView,
                                               const IndexPath& indexPath) override;
    CollectionReusableView* viewForSupplementaryElementOfKind(CollectionView* collectionView,
                                                              const QString& kind,
                                                              const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void firstLevelReply(const QVariant& reply, const FailedRequest& failure);
    void childReply(const QVariant& reply, const FailedRequest& failure);
    void showPageFailure(int status, const QString& tips);
    void hideFailure();
    QVariantList itemsOf(int section) const;

    QPointer<TableView> m_mTableView;
    QPointer<CollectionView> m_mCollectionView;
    QVariantList m_mTableViewArr;
    QVariantList m_mCollectionViewArr;
};
