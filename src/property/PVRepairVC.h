#pragma once

#include "platform/foundation/LatestRequest.h"
#include "platform/net/HttpError.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QVariant>
#include <QVariantList>

class BarButtonItem;

// The resident's repair requests ("报修列表", scene "RepairVC" of "MainStoryboard"): pages of 10
// from "user/ser/load", newest first as the server sends them; pull to refresh, pull up for the
// next page ("没有更多" after the last). A row opens its detail ("AddRepairDetailVC"); "添加" (and
// "立即添加" of the empty state) the new-request form ("PVAddRepairVC") when the user has a bound
// house, else the house binding ("BindingHouseVC"). Every reply of the list request clears the
// repair unread counter and the repair entries of the message list (PVUnreadService::Repairs).
//
// Object names: "repairTabelview", "addRepairBtn" (the right bar button's view).
class PVRepairVC final : public PVBaseViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("报修列表");
    static inline const QString kPageSize = QStringLiteral("10");
    static inline const QString kNoHouseTip = QStringLiteral("你还没有绑定任何小区");
    static inline const QString kGoBindTitle = QStringLiteral("去绑定");
    static inline const QString kEmptyTip =
        QStringLiteral("亲，您目前暂无报事报修记录哦～，您现在就可以去添加的呢。");
    static inline const QString kAddNowTitle = QStringLiteral("立即添加");
    static inline const QString kNetworkTip = QStringLiteral("网络异常，请稍后再试");
    static inline const QString kBadDataTip = QStringLiteral("数据异常");
    static inline const QString kNoMore = QStringLiteral("没有更多");

    explicit PVRepairVC(QObject* parent = nullptr);
    ~PVRepairVC() override;

    int pageNum() const { return m_pageNum; }
    void setPageNum(int pageNum) { m_pageNum = pageNum; }
    bool hasNextPage() const { return m_hasNextPage; }
    QVariantList arryData() const { return m_arryData; }
    TableView* repairTabelview() const { return m_repairTabelview; }

    // Loads page pageNum (with no bound house: the binding invitation, nothing sent).
    void loadData();
    void addRepair(QAbstractButton* sender = nullptr);
    void goToBind();
    // The load-failure view's button, by its title.
    void reloadData(QAbstractButton* sender) override;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void refresh();
    void loadMore();
    void handleReply(int page, const QVariant& reply, const HttpError& error);
    void showFailure(int status, const QString& tip, const QString& buttonTitle, int top = 0);
    static bool hasBoundHouse();

    QPointer<TableView> m_repairTabelview;
    QVariantList m_arryData;
    int m_pageNum = 1;
    LatestRequest m_listRequest; // the newest page request: older replies are dropped
    bool m_hasNextPage = false;
    QPointer<BarButtonItem> m_rightItem;
};
