#pragma once

#include "platform/foundation/LatestRequest.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QVariantList>

// The operation records of the current house ("PVNewSHHandleMsgVC" of "NewSmartHomeStoryboard"),
// read from the smart-home branch of the base server ("record/load": "houseId", "pageNo",
// "pageSize" "10"), page 1 each time the page comes on screen, with pull-to-refresh (page 1) and
// load-more (the next page while the server has more, else "没有更多"). A failed request shows
// "网络异常，请稍后再试" and the full-screen load-failure view "亲，网络不给力哦!"; code 300 or no record
// at all the no-data view "亲，您目前还没有对任何设备进行操作哦~。" (300 with the reply's "msg"); any
// other code closes the busy indicator and shows the reply's "msg" when it has one. Its reload
// button asks for the last page requested again.
//
// A row: the action text of "handleType" (tag 1003), "房间%@" or "%@中的%@" (tag 1001; the action
// text for the four house-wide ids), "操作时间:%@" (tag 1002) and the icon (tag 1000); 50 points
// high, scaled with screens wider than 375 points.
//
// Object name of the list: "tableViewOutlet".
class PVNewSHHandleMsgVC final : public PVBaseViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("操作记录");
    static inline const QString kPath = QStringLiteral("record/load");
    static inline const QString kPageSize = QStringLiteral("10");
    static inline const QString kNoMore = QStringLiteral("没有更多");
    static inline const QString kNetworkTip = QStringLiteral("亲，网络不给力哦!");
    static inline const QString kNoRecordTip = QStringLiteral("亲，您目前还没有对任何设备进行操作哦~。");
    static constexpr int kIconTag = 1000;
    static constexpr int kTitleTag = 1001;
    static constexpr int kTimeTag = 1002;
    static constexpr int kActionTag = 1003;
    static constexpr qreal kRowHeight = 50;

    explicit PVNewSHHandleMsgVC(QObject* parent = nullptr);
    ~PVNewSHHandleMsgVC() override;

    // The app-wide paging of the records: the last page requested, and whether the server has
    // pages after the last one loaded (false at first; changed only by a successful reply).
    static int recordPageNo();
    static bool hasMoreRecords();

    // The action text of a "handleType" code; "" for a code outside the table.
    static QString smartHomeHandleContent(int code);
    // The icon name of a record's row.
    static QString iconNameFor(const QVariantMap& record);

    void refreshData(int pageNo, int pageSize);
    void reloadData(QAbstractButton* sender) override;
    void homeEndRefreshing();
    void loadMore();

    TableView* tableViewOutlet() const { return m_tableViewOutlet; }
    // The list carries the pull-to-refresh and load-more controls itself.
    ScrollView* scrollViewOutlet() const { return m_tableViewOutlet; }
    QVariantList userHanlerMsgArr() const { return m_userHanlerMsgArr; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void handleReply(int pageNo, const QVariant& reply, const QString& failure);
    void showFailure(int status, const QString& tip);

    QPointer<TableView> m_tableViewOutlet;
    QVariantList m_userHanlerMsgArr;
    LatestRequest m_recordsRequest; // the newest records request: older replies are dropped
};
