#pragma once

#include "account/VillagePickerReturnPage.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewDataSource.h"
#include "platform/ui/lists/CollectionViewDelegate.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>

// The life-service page "生活服务": the mall's service categories at the left and, at the right,
// the service merchants of the chosen category in the village the page works for (`vid`); a
// merchant opens its products ("CS_containerViewController" of "CommunityService"). Made directly
// and pushed by its opener after setVid() (and, for one category, setCategoryId()).
//
// The category to show first is `categoryId` when it names one of the list (compared as texts, as
// the list may give numbers), else the row `tagIndex`; the merchants asked for are always those of
// `categoryId`. A category keeps its id as the list gives it. Without a village the page offers
// "选择小区", which opens the village picker in mode "livingServiceVC" and loads again for the
// chosen village. Failures show the load-failure view over the page or, for the merchants of a
// category, over the grid alone, so the categories stay usable.
//
// Object names for tests: "mTableView", "mCollectionView".
class LSPVLivingServiceViewController final : public PVBaseViewController,
                                              public VillagePickerReturnPage,
                                              public TableViewDataSource,
                                              public TableViewDelegate,
                                              public CollectionViewDataSource,
                                              public CollectionViewDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("生活服务");
    static inline const QString kChooseVillageTitle = QStringLiteral("选择小区");
    static inline const QString kCategoriesPath = QStringLiteral("ci/standard/service/category/load/all");
    static inline const QString kMerchantsPath = QStringLiteral("ci/merchant/servicemerchant/api/list");
    static constexpr int kTableWidth = 90;
    static constexpr int kItemHeight = 129;

    explicit LSPVLivingServiceViewController(QObject* parent = nullptr);
    ~LSPVLivingServiceViewController() override;

    QString vid() const { return m_vid; }
    void setVid(const QString& vid) { m_vid = vid; }
    // The chosen category's id: as the opener gave it (text) or as the list gave it.
    QVariant categoryId() const { return m_categoryId; }
    void setCategoryId(const QVariant& categoryId) { m_categoryId = categoryId; }
    int tagIndex() const { return m_tagIndex; }
    void setTagIndex(int index) { m_tagIndex = index; }
    QVariantList tableViewData() const { return m_tableViewData; }
    QVariantList collectViewData() const { return m_collectViewData; }
    TableView* mTableView() const { return m_mTableView; }
    CollectionView* mCollectionView() const { return m_mCollectionView; }

    // Without a village the no-village state, else the categories.
    void loadData();
    void getAllFuWuType();
    void getStoreListWithVillageId(const QString& villageId, const QVariant& categoryId);
    // "选择小区": the village picker; any other title: the categories again.
    void reloadData(QAbstractButton* sender) override;

    // The categories.
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    // The merchants.
    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView,
                                               const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void categoriesReply(const QVariant& reply, bool failed);
    void merchantsReply(const QVariant& reply, bool failed);
    // The load-failure view over the grid alone.
    void showGridFailure(const QString& tips, const QString& buttonTitle);
    void hideFailure();

    QString m_vid;
    QVariant m_categoryId;
    int m_tagIndex = 0;
    QVariantList m_tableViewData;
    QVariantList m_collectViewData;
    QPointer<TableView> m_mTableView;
    QPointer<CollectionView> m_mCollectionView;
};
