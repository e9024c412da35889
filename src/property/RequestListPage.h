#pragma once

#include "PVUnreadService.h"
#include "platform/foundation/LatestRequest.h"
#include "platform/foundation/Pager.h"
#include "platform/net/HttpError.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "platform/ui/navigation/Storyboard.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

class BarButtonItem;

// What the resident's lists of own requests to the estate office share (the repair list and the
// complaints and suggestions list): the table over the whole page with its header strip and its
// two refresh controls, the "添加" bar button taken off while the empty state shows, pages of 10
// rows from the base server (only the newest request's reply is taken), the binding invitation
// without a bound house, the failure views and their buttons, and the way to the form and to a
// row's detail. What the two lists do differently is the page's own: how a page is requested, the
// look of a failure, the re-login alert's "取消" and what counts as an empty first page.
class RequestListPage : public PVBaseViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kPageSize = QStringLiteral("10");
    static inline const QString kNoHouseTip = QStringLiteral("你还没有绑定任何小区");
    static inline const QString kGoBindTitle = QStringLiteral("去绑定");
    static inline const QString kAddNowTitle = QStringLiteral("立即添加");
    static inline const QString kNetworkTip = QStringLiteral("网络异常，请稍后再试");
    static inline const QString kBadDataTip = QStringLiteral("数据异常");
    static inline const QString kNoMore = QStringLiteral("没有更多");

    ~RequestListPage() override;

    int pageNum() const { return m_pageNum; }

    void goToBind();
    // The load-failure view's button, by its title: "去绑定" the binding, "立即添加" the form, any
    // other the first page again.
    void reloadData(QAbstractButton* sender) override;

    int numberOfRowsInSection(TableView* tableView, int section) override;

protected:
    // The page's own parts.
    struct Parts {
        QString title;
        const char* tableName;     // the table's object name
        const char* addButtonName; // the "添加" button's object name
        SceneName form;
        SceneName detail;
        QString emptyTip;
        // The unread counter that the list's replies clear.
        PVUnreadService::Kind unread;
        // The reply's rules: the top of the network failure's view, the re-login alert's back,
        // the look of the "数据异常" view (0 no data, 1 no connection).
        int networkFailureTop = 0;
        bool reLoginBack = false;
        int badDataStatus = 0;
    };

    RequestListPage(Parts parts, QObject* parent);

    void loadView() override;
    // The title, the bar button, the table's strip and refresh controls; loads nothing.
    void viewDidLoad() override;

    // Pull to refresh and the failure view's reload: the first page.
    virtual void refresh() = 0;
    // Sends the request of page pageNum (load more has set it to the page after the last shown).
    virtual void requestMore() = 0;
    // Whether a first page's result shows the empty state.
    virtual bool isEmptyFirstPage(const QVariantMap& result) const = 0;
    // The completion of page `page`'s request, which goes out now: the unread counter follows every
    // reply that is not a transport error, also one that comes after the page has gone (the
    // counters are the app's); the reply reaches the page while it lives and the request is its
    // newest.
    std::function<void(const QVariant&, const HttpError&)> pageCompletion(int page);

    // True when the user has a bound house; else the binding invitation shows.
    bool checkBoundHouse();
    // The form when the user has a bound house, else the binding.
    void openForm();
    // The detail of the row at `index`.
    void openDetail(int index);
    // The record of the row at `index`.
    QVariantMap row(int index) const { return m_rows.value(index).toMap(); }

    QPointer<TableView> m_table;
    QVariantList m_rows;
    // The page the list's next request asks for.
    int m_pageNum = 1;
    // The pages the list shows: a load-more asks for the one after the last shown, so one that
    // was cancelled or failed asks for the same page again.
    Pager m_pager;
    // The list was refused for a login taken over: read again after the next login (or a tap on
    // the footer).
    bool m_readAfterLogin = false;

private:
    void loadMore();
    void handleReply(int page, const QVariant& reply, const HttpError& error);
    void showFailure(int status, const QString& tip, const QString& buttonTitle, int top = 0);

    Parts m_parts;
    LatestRequest m_listRequest; // the newest page request: older replies are dropped
    QPointer<BarButtonItem> m_rightItem;
};
