#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QVariantMap>
#include <functional>

class QLabel;
class QPushButton;

// The pay sheet: lies over the page that opened it (dimmed, cross-dissolved) and shows the amount
// of an order that exists on the server. So far it says that paying comes later: "查看订单" or a
// touch on the dimmed background closes it to the order list of the order's kind (product orders
// for a mall order, service orders else), or calls the opener's closePayVC instead.
//
// Object names for tests: "panelView", "moneyLable", "notPayableLabel", "orderListBtn".
class payOrderViewController final : public ViewController {
    Q_OBJECT
public:
    static inline const QString kOrderListTitle = QStringLiteral("查看订单");

    explicit payOrderViewController(QObject* parent = nullptr);

    // The one way to open the sheet: `opener` presents it at once with the order ({"payAmount"
    // in fen, "orderId" or "id"}) and whether it is a mall (product) order.
    void showView(ViewController* opener, const QVariantMap& orderMessDic, bool fromMall);
    void setClosePayVC(std::function<void()> closePayVC) { m_closePayVC = std::move(closePayVC); }

    QVariantMap orderMessDic() const { return m_orderMessDic; }
    bool isFromMall() const { return m_isFromMall; }
    QLabel* moneyLable() const { return m_moneyLable; }
    QPushButton* orderListBtn() const { return m_orderListBtn; }

    // Leaves for the order list (or the opener's callback) and dismisses the sheet.
    void closeVC();

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVariantMap m_orderMessDic;
    bool m_isFromMall = false;
    bool m_closed = false;
    std::function<void()> m_closePayVC;
    QPointer<ViewController> m_fatherVC;
    QPointer<QWidget> m_panel;
    QPointer<QLabel> m_moneyLable;
    QPointer<QPushButton> m_orderListBtn;
};
