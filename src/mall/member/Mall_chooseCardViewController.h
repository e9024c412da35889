#pragma once

#include "CheckoutCoupon.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include "platform/ui/lists/TableView.h"
#include <QPointer>
#include <functional>

class QAbstractButton;

// "选择卡券": the checkout's coupon chooser. It lists the coupons the order confirmation received
// (stampsList, in the server's order), one row of 89 each; a tap on a row hands its index to
// backSelectedRow and pops the page, "不使用优惠券" at the right of the bar hands kNoCoupon and
// pops. The back button hands nothing back, so the applied coupon stays. It asks no server.
// Shown again once another village (or account) was chosen, it lists nothing: its coupons were
// the old village's order's.
//
// Object names for tests: "mTableView", "noUseCardBtn".
class Mall_chooseCardViewController final : public PVBaseViewController,
                                            public TableViewDataSource,
                                            public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("选择卡券");
    static inline const QString kNoCouponTitle = QStringLiteral("不使用优惠券");
    // What backSelectedRow gets for "不使用优惠券".
    static constexpr int kNoCoupon = 999;
    using BackSelectedRow = std::function<void(int row)>;

    explicit Mall_chooseCardViewController(QObject* parent = nullptr);
    ~Mall_chooseCardViewController() override;

    QList<CheckoutCoupon> stampsList() const { return m_stampsList; }
    void setStampsList(const QList<CheckoutCoupon>& stampsList);
    void setBackSelectedRow(BackSelectedRow backSelectedRow) {
        m_backSelectedRow = std::move(backSelectedRow);
    }

    void noUseCardAction(QAbstractButton* sender);
    TableView* mTableView() const { return m_mTableView; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void choose(int row);

    QList<CheckoutCoupon> m_stampsList;
    BackSelectedRow m_backSelectedRow;
    QPointer<TableView> m_mTableView;
};
