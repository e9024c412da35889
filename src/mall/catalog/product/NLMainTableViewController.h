#pragma once

#include "NLPullUpRefreshView.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewDelegateFlowLayout.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/views/LayoutConstraint.h"
#include "shell/LSBaseViewController.h"

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

// The base of the mall pages whose content sits in an outer scroll view and is followed, in the
// same scroll, by the title strip "您可能感兴趣的产品" (NLPullUpRefreshView) and a two-column grid
// of suggested products ("guess you like", LSViewBottomCell). The grid never scrolls on its own:
// its height is (products + 1) × 98 points (0 without products), so the outer view carries the
// whole page. A tap on a product opens the product page.
//
// A subclass, after this page's viewDidLoad(), sets scrollView1, likeVew (the container of its content, the
// strip and the grid; its content fills the top scrollContentSize points) and
// likeHeightConstraint (the container's height, which reLayoutViews sets); sets isPVCSCtrl or
// isShopCtrl when its content height changes while the page lives; sets
// reflushMallDataNeedBlock when it has cart data to reload. It loads the products itself, hands
// them over with setDatas, reloads scrollView2 and calls reLayoutViews; it calls reLayoutViews
// again whenever scrollContentSize changes.
//
// Object names for tests: the grid "likeCollectionView" (tag 11700), the strip "pullFreshView".
class NLMainTableViewController : public LSBaseViewController,
                                  public CollectionViewDataSource,
                                  public CollectionViewDelegateFlowLayout {
    Q_OBJECT
public:
    static constexpr int kGridTag = 11700;
    static inline const QString kCellIdentifier = QStringLiteral("defaultCells");
    static constexpr double kItemHeight = 193;
    using ReflushMallDataBlock = std::function<void(const QVariantList& chosen)>;

    // The grid's height for `count` products, in whole points.
    static int gridHeight(qsizetype count);
    // ((screen width − 14) / 2, 193).
    static QSizeF itemSize();

    explicit NLMainTableViewController(QObject* parent = nullptr);
    ~NLMainTableViewController() override;

    ScrollView* scrollView1() const { return m_scrollView1; }
    void setScrollView1(ScrollView* scrollView) { m_scrollView1 = scrollView; }
    CollectionView* scrollView2() const { return m_collectionView; }
    CollectionView* collectionView() const { return m_collectionView; }
    QWidget* likeVew() const { return m_likeVew; }
    void setLikeVew(QWidget* view) { m_likeVew = view; }
    LayoutConstraint* likeHeightConstraint() const { return m_likeHeightConstraint; }
    void setLikeHeightConstraint(LayoutConstraint* constraint) { m_likeHeightConstraint = constraint; }
    double scrollContentSize() const { return m_scrollContentSize; }
    void setScrollContentSize(double height) { m_scrollContentSize = height; }
    QVariantList datas() const { return m_datas; }
    // The grid's products in display order; an empty list for none.
    void setDatas(const QVariantList& datas) { m_datas = datas; }
    bool isPVCSCtrl() const { return m_isPVCSCtrl; }
    void setIsPVCSCtrl(bool on) { m_isPVCSCtrl = on; }
    bool isShopCtrl() const { return m_isShopCtrl; }
    void setIsShopCtrl(bool on) { m_isShopCtrl = on; }
    ReflushMallDataBlock reflushMallDataNeedBlock() const { return m_reflushMallDataNeedBlock; }
    void setReflushMallDataNeedBlock(ReflushMallDataBlock block) {
        m_reflushMallDataNeedBlock = std::move(block);
    }
    // Reserved at the bottom by a subclass (the no-result page); this page does not use it.
    double bottomHeight() const { return m_bottomHeight; }
    void setBottomHeight(double height) { m_bottomHeight = height; }
    NLPullUpRefreshView* pullFreshView() const { return m_pullFreshView; }

    // Places the strip under the subclass's content and the grid under the strip, and sets the
    // container's height to what they take.
    void reLayoutViews();
    // Opens the product page for `product` (a normal product); the index path is not read.
    void pushToShopCtrl(const QVariantMap& product, const IndexPath& indexPath);

    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView,
                                               const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QPointer<ScrollView> m_scrollView1;
    QPointer<CollectionView> m_collectionView;
    QPointer<QWidget> m_likeVew;
    QPointer<LayoutConstraint> m_likeHeightConstraint;
    double m_scrollContentSize = 0;
    QVariantList m_datas;
    bool m_isPVCSCtrl = false;
    bool m_isShopCtrl = false;
    ReflushMallDataBlock m_reflushMallDataNeedBlock;
    double m_bottomHeight = 0;
    QPointer<NLPullUpRefreshView> m_pullFreshView;
    // The bottom edge of what the container holds so far.
    double m_runningHeight = 0;
};
