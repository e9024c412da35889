#pragma once

#include "platform/foundation/LatestRequest.h"
#include "platform/foundation/Pager.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

class HttpError;

// One list of the message centre, made directly; typeNum chooses it: "0" village notices
// ("小区公告"), "1" system messages ("系统消息"), "2" device alarms ("设备报警"). Set typeNum
// before the page is shown.
//
// The rows come from "user/msg/load", ten a page; the alarm list shows the stored alarms of page 1
// at once, and the stored alarms again when the server fails or gives none (page 1 of the
// server's alarms replaces the store); a failure shown over stored alarms is told by a status
// message. A reply is handled by the page it answers; the reply of a
// request that a later one superseded (a refresh after a load-more) is dropped. "msg/check/news" gives the
// unread counts: the first rows of the list, as many as the kind's count, carry a red dot. Every reply to the
// list request marks the kind as read (PVUnreadService). A row opens its detail ("DetailNoticeVC").
//
// Object names for tests: "mTableView"; the cells are PVXQTableViewCell.
class PVGongGaoViewController final : public PVBaseViewController,
                                      public TableViewDataSource,
                                      public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kNoMore = QStringLiteral("没有更多");
    static inline const QString kNoHouse = QStringLiteral("你还没有绑定任何小区");
    static inline const QString kNetworkTip = QStringLiteral("网络异常，请稍后再试");
    static inline const QString kEmptyTip = QStringLiteral("亲，还没有你要的数据哦");
    static inline const QString kBadDataTip = QStringLiteral("数据异常");
    static inline const QString kPageSize = QStringLiteral("10");

    explicit PVGongGaoViewController(QObject* parent = nullptr);
    ~PVGongGaoViewController() override;

    QString typeNum() const { return m_typeNum; }
    void setTypeNum(const QString& typeNum);

    // The title of a list: empty for a typeNum that names none.
    static QString titleForType(const QString& typeNum);
    // The alarms of a page of the server's alarm rows ("user/msg/load" type 2), kept in the object
    // store: page 1's replace the stored alarms, a later page's are added. A row whose content does
    // not have six parts is left out; one whose house number is not ten characters long shows
    // AlarmRecord::kBadHouseNumber.
    static QVariantList storeAlarms(int page, const QVariantList& rows);

    void loadData();
    void loadMessageData();
    void getUnReadMsg();
    void reloadData(QAbstractButton* sender) override;

    TableView* mTableView() const { return m_mTableView; }
    QVariantList mData() const { return m_mData; }
    QVariantList warnMsgData() const { return m_warnMsgData; }
    QStringList coutArry() const { return m_coutArry; }
    int pageNum() const { return m_pageNum; }
    bool hasNext() const { return m_pager.hasNext(); }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    bool isAlarmList() const;
    int kindIndex() const;
    int unreadCount() const;
    void setUnreadCount(int count); // the kind's place in coutArry
    void loadMore();
    void handleReply(int page, const QVariant& reply, const HttpError& error);
    void takeAlarms(int page, const QVariantList& rows);
    void showStoredAlarms(int page, const QString& failureTip, int status);
    QVariantList storedAlarms(int page) const;
    void showFailure(int status, const QString& tip);
    void hideFailure();

    QPointer<TableView> m_mTableView;
    QString m_typeNum;
    QString m_type;
    QString m_userId;
    QVariantList m_mData;
    QVariantList m_warnMsgData;
    QStringList m_coutArry;
    int m_unreadWhenAsked = 0; // the kind's stored unread count when page 1 was last asked for
    int m_pageNum = 1;         // the page the next request asks for
    Pager m_pager;             // the pages shown: a load-more asks for the one after the last
    LatestRequest m_listRequest;
};
