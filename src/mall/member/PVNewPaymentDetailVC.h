#pragma once

#include "platform/foundation/LatestRequest.h"
#include "platform/foundation/Pager.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include "platform/ui/lists/TableView.h"
#include <QPointer>
#include <QPushButton>
#include <QVariantList>

class HttpError;

// "收支明细": the cash wallet's records from the advert and wallet server ("cash/record", ten a
// page), filtered into all ("status" "-1", tag 5), expenses ("0", tag 6) and income ("1", tag 7).
// Each filter keeps what it loaded; choosing it again shows that at once, until a pull reloads
// page 1. The filter buttons are disabled while a records request runs, so a reply always belongs
// to the filter that asked. "我要付款" fetches the pay code ("cash/paycode") and opens the pay-code
// page with it.
//
// Object names for tests: "tableViewOutlet", "titleViewOutlet", "paymentAllBtnOutlet",
// "paymentOutComeBtnOutlet", "paymentIncomeBtnOutlet", "paymentLblOutlet", "paymentBtn".
class PVNewPaymentDetailVC final : public PVBaseViewController,
                                   public TableViewDataSource,
                                   public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("收支明细");
    static inline const QString kPayTitle = QStringLiteral("我要付款");
    static inline const QString kRecordPath = QStringLiteral("cash/record");
    static inline const QString kPayCodePath = QStringLiteral("cash/paycode");
    static inline const QString kPageSize = QStringLiteral("10");
    static inline const QString kNetworkTip = QStringLiteral("网络异常，请稍后再试");
    static inline const QString kBadDataTip = QStringLiteral("数据异常");
    static inline const QString kFailedText = QStringLiteral("获取失败");
    static inline const QString kNoMoreText = QStringLiteral("暂无更多数据");
    static inline const QString kNoRedPacketTip =
        QStringLiteral("      对不起，您还没有获得现金红包！\n\n使用手机开门，就有机会获得现金红包哦！");
    static inline const QString kNoExpenseTip = QStringLiteral("    您还没有消费记录。");
    static constexpr int kAllTag = 5;
    static constexpr int kOutComeTag = 6;
    static constexpr int kInComeTag = 7;

    explicit PVNewPaymentDetailVC(QObject* parent = nullptr);
    ~PVNewPaymentDetailVC() override;

    // The "status" value of a filter button's tag, and the text shown when that filter has no list.
    static QString statusForTag(int tag);
    static QString emptyTextForStatus(const QString& status);

    void getPaymentDetailListWidth(const QString& status, const QString& pageSize, const QString& pageNo);
    // Page 1 of the current filter.
    void loadData();
    void reloadData(QAbstractButton* sender) override;
    void payBtnListern(QAbstractButton* sender);
    void paymentBtnListern();

    QString comeTypeStr() const { return m_comeTypeStr; }
    QVariantList mData() const { return m_mData; }
    qint64 pageNum() const { return m_pageNum; }
    bool hasNext() const { return m_hasNext; }
    TableView* tableViewOutlet() const { return m_tableViewOutlet; }
    QPushButton* paymentBtn() const { return m_paymentBtn; }
    QAbstractButton* lastButton() const { return m_lastButton; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // One filter's cache.
    struct FilterCache {
        QVariantList data;
        Pager pager; // the filter's pages shown: a load-more asks for the one after the last
        bool hasNext = false;
    };
    FilterCache& cacheOf(const QString& status);
    void loadMore();
    void handleRecords(const QString& status, qint64 requestedPage, const QVariant& reply,
                       const HttpError& error);
    void setFiltersEnabled(bool enabled);
    void endRefreshing();
    void showFailure(int status, const QString& tip);
    void styleFilter(QAbstractButton* button, bool chosen);

    QString m_comeTypeStr = QStringLiteral("-1");
    QVariantList m_mData;
    qint64 m_pageNum = 1;        // the page asked for last
    LatestRequest m_listRequest; // the newest page request: older replies are dropped
    bool m_hasNext = true;
    FilterCache m_all;
    FilterCache m_outCome;
    FilterCache m_inCome;
    QPointer<QAbstractButton> m_lastButton;
    QPointer<QPushButton> m_paymentBtn;
    QPointer<TableView> m_tableViewOutlet;
    QPointer<QWidget> m_titleViewOutlet;
    QPointer<QPushButton> m_paymentAllBtnOutlet;
    QPointer<QPushButton> m_paymentOutComeBtnOutlet;
    QPointer<QPushButton> m_paymentIncomeBtnOutlet;
    QPointer<QWidget> m_paymentLblOutlet;
};
