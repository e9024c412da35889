#pragma once

#include "platform/foundation/LatestRequest.h"
#include "platform/foundation/Pager.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewDataSource.h"
#include "platform/ui/lists/CollectionViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QString>
#include <QVariantList>

struct FailedRequest;

// "品牌推荐": the service merchants the mall recommends as brands for the selected village, two a
// line, twenty a page with a load-more footer ("ci/merchant/merchant/has/recommend"). A brand
// opens its products ("CS_containerViewController" of "CommunityService") with the village the
// opener gave (`vid`) and no category. Without a selected village the grid stays empty. A failed
// or empty page shows the load-failure view with "重新加载", which starts again from page 1.
// Made directly and pushed by its opener after setVid().
//
// Object names for tests: "mCollectionView".
class LSPVPinPaiViewController final : public PVBaseViewController,
                                       public CollectionViewDataSource,
                                       public CollectionViewDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("品牌推荐");
    static inline const QString kPath = QStringLiteral("ci/merchant/merchant/has/recommend");
    static constexpr int kPageSize = 20;
    static constexpr int kItemHeight = 85;

    explicit LSPVPinPaiViewController(QObject* parent = nullptr);
    ~LSPVPinPaiViewController() override;

    QString vid() const { return m_vid; }
    void setVid(const QString& vid) { m_vid = vid; }
    qint64 pageNum() const { return m_pageNum; }
    // Whether a further page may follow: until a page shows, yes.
    bool hasNext() const { return !m_pager.showsAny() || m_pager.hasNext(); }
    QVariantList mData() const { return m_mData; }
    CollectionView* mCollectionView() const { return m_mCollectionView; }

    // Asks for page pageNum() and adds its brands.
    void getImageWithArray();
    // "重新加载": from page 1 with an empty grid.
    void reloadData(QAbstractButton* sender) override;

    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView,
                                               const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void loadMore();
    void reply(qint64 page, const QVariant& reply, const FailedRequest& failure);
    void showFailure(int status, const QString& tips);
    void endRefreshing();

    QString m_vid;
    qint64 m_pageNum = 1;        // the page asked for last
    Pager m_pager;               // the pages shown: a load-more asks for the one after the last
    LatestRequest m_listRequest; // the newest page request: older replies are dropped
    QVariantList m_mData;
    QPointer<CollectionView> m_mCollectionView;
};
