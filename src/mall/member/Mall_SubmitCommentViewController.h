#pragma once

#include "Mall_SubmitCommentFooterView.h"
#include "platform/ui/controls/ActDoubt.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QVariantMap>
#include <functional>

class QAbstractButton;
class QImage;
class QLabel;

// "提交评价": the buyer rates a finished standard service order with one to five stars and a
// text, sent once to "ci/order/standard/comment". After an accepted comment the opener's
// changeResult block gets a copy of the order with "orderStatus" 6 and the page pops itself; a
// refused or failed comment keeps the stars and the text for another try. The comment is an act
// (ActGate): the page reads the order ("ci/order/standard/view") when it loads (a comment need not
// wait for it), and again after a
// comment refused, or whose answer was lost or wait cancelled, before the next try. A lost or
// cancelled comment stays in doubt until that read succeeds (ActDoubt): an order the server holds
// commented ("status" 13) that was not before goes on as after a success, so that a second tap
// comments nothing twice; a failed read keeps the doubt, and the next tap reads again.
//
// Object names for tests: "mTableView", "dingDanContentLabel" and the footer's names.
class Mall_SubmitCommentViewController final : public PVBaseViewController,
                                               public TableViewDataSource,
                                               public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kPath = QStringLiteral("ci/order/standard/comment");
    static inline const QString kOrderPath = QStringLiteral("ci/order/standard/view");
    static inline const QString kTitle = QStringLiteral("提交评价");
    static inline const QString kBusy = QStringLiteral("请稍后...");
    static inline const QString kNetworkTip = QStringLiteral("网络异常，请稍后再试");
    static constexpr int kHeaderHeight = 41;
    static constexpr int kRowHeight = 84;

    explicit Mall_SubmitCommentViewController(QObject* parent = nullptr);
    ~Mall_SubmitCommentViewController() override;

    QVariantMap orderDic() const { return m_orderDic; }
    void setOrderDic(const QVariantMap& orderDic) { m_orderDic = orderDic; }
    bool isFromEvaluate() const { return m_isFromEvaluate; }
    void setIsFromEvaluate(bool fromEvaluate) { m_isFromEvaluate = fromEvaluate; }
    void setChangeResult(std::function<void(const QVariantMap& order)> block) {
        m_changeResult = std::move(block);
    }

    int score() const { return m_score; }
    void clickStar(QAbstractButton* star);
    void submitAction();
    // Sends the comment; the image is not sent.
    void submitCommentWithOrderId(const QVariant& orderId, int star, const QString& commentMsg,
                                  const QImage& image);

    TableView* mTableView() const { return m_mTableView; }
    Mall_SubmitCommentFooterView* footerView() const { return m_footerView; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    // The server's answer to the comment (the page's request answers through it, and so does the
    // fuzz target of these replies).
    void handleReply(const QVariant& reply);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadUI();
    void setTableViewHeader();
    void setTableViewFooter();
    QVariantList items() const;
    QVariant orderId() const;
    // The opener hears the order commented, and the page pops.
    void commented();
    // The gate's re-read: the order; a lost comment found taken goes on as after a success.
    void readOrder(ActGate::Settled settled);

    QVariantMap m_orderDic;
    bool m_isFromEvaluate = false;
    std::function<void(const QVariantMap&)> m_changeResult;
    int m_score = 5;
    QPointer<TableView> m_mTableView;
    QPointer<QLabel> m_dingDanContentLabel;
    QPointer<Mall_SubmitCommentFooterView> m_footerView;
    QPointer<ActGate> m_gate;
    // The order's state before the comment, and whether the comment is in doubt.
    ActDoubt m_doubt{ActDoubt::byFields({QStringLiteral("status")})};
    // How a comment whose outcome is unknown ended, until the re-read tells whether it was taken.
    enum class Lost { No, Failed, Cancelled };
    Lost m_commentLost = Lost::No;
};
