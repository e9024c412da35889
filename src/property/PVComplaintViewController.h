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

// The resident's complaints and suggestions ("投诉建议", scene "PVComplaintViewController" of
// "MainStoryboard"): pages of 10 from "advice/load" (no village sent), the first page loaded afresh
// each time the page is about to show; pull to refresh, pull up for the next page ("没有更多" after
// the last). A row opens its detail ("PVComplaintDetailViewController"); "添加" (and "立即添加" of
// the empty state) the form ("PVAddCompaintViewController") when the user has a bound house, else
// the house binding. Every reply that is not a transport error clears the complaint unread counter
// and the complaint entries of the message list (PVUnreadService::Complaints).
//
// Object names: "mTableView", "addComplaintBtn" (the right bar button's view).
class PVComplaintViewController final : public PVBaseViewController,
                                        public TableViewDataSource,
                                        public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("投诉建议");
    static inline const QString kPageSize = QStringLiteral("10");
    static inline const QString kNoHouseTip = QStringLiteral("你还没有绑定任何小区");
    static inline const QString kGoBindTitle = QStringLiteral("去绑定");
    static inline const QString kEmptyTip =
        QStringLiteral("亲，您目前暂无投诉建议记录哦～，您现在就可以去添加的呢。");
    static inline const QString kAddNowTitle = QStringLiteral("立即添加");
    static inline const QString kNetworkTip = QStringLiteral("网络异常，请稍后再试");
    static inline const QString kBadDataTip = QStringLiteral("数据异常");
    static inline const QString kNoMore = QStringLiteral("没有更多");

    explicit PVComplaintViewController(QObject* parent = nullptr);
    ~PVComplaintViewController() override;

    int pageNum() const { return m_pageNum; }
    bool hasNext() const { return m_hasNext; }
    QVariantList mData() const { return m_mData; }
    TableView* mTableView() const { return m_mTableView; }

    // Loads the first page (with no bound house: the binding invitation, nothing sent).
    Q_INVOKABLE void loadData();
    void addAction(QAbstractButton* sender = nullptr);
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
    void viewWillAppear(bool animated) override;

private:
    void loadMore();
    void request();
    void handleReply(int page, const QVariant& reply, const HttpError& error);
    void showFailure(int status, const QString& tip, const QString& buttonTitle);

    QPointer<TableView> m_mTableView;
    QVariantList m_mData;
    QString m_userId;
    int m_pageNum = 1;
    LatestRequest m_listRequest; // the newest page request: older replies are dropped
    bool m_hasNext = false;
    QPointer<BarButtonItem> m_rightItem;
};
