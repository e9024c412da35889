#pragma once

#include "mall/order/GoodsModel.h"
#include "ui/BadgeView.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <memory>

class OrderDetailListView;
class PopOutView;

// The basket bar at the bottom of a life-service merchant's pages: the basket button with a badge
// of the chosen units, the total of the chosen lines (or "购物车是空的"), "立即购买" (enabled only
// with a total or a count) and "定制服务". The bar only shows what its owner sets after each change;
// the owner adds its own actions to the three buttons.
//
// It also makes the chosen-goods list and the dimming view behind the bar, but nothing opens the
// pop-up: the dimming view stays fully transparent, lets every touch through and the list is
// never placed on screen.
//
// Object names for tests: "shopCartBtn", "totalPriceLabel", "payButton", "dingZhiButton",
// "shopCartLine", the badge "shopCartBadge", the dimming view "popOutView".
class ShopCartView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 43;
    static inline const QString kEmptyText = QStringLiteral("购物车是空的");
    static inline const QString kBuyTitle = QStringLiteral("立即购买");
    static inline const QString kChooseTitle = QStringLiteral("请选择商品");
    static inline const QString kCustomTitle = QStringLiteral("定制服务");

    // Lays the bar out in `frame`; `inView` is the owning page's view.
    ShopCartView(const QRect& frame, QWidget* inView);
    ~ShopCartView() override;

    QWidget* parentView() const { return m_parentView; }
    QPushButton* shopCartBtn() const { return m_shopCartBtn; }
    BadgeView* badgeView() const { return m_badgeView; }
    QLabel* totalPriceLabel() const { return m_totalPriceLabel; }
    QPushButton* payButton() const { return m_payButton; }
    QPushButton* dingZhiButton() const { return m_dingZhiButton; }
    QLabel* line() const { return m_line; }
    OrderDetailListView* detailListView() const { return m_detailListView.get(); }
    PopOutView* popOutView() const;
    bool isOpen() const { return m_isOpen; }

    // The owner's chosen goods (the owner's own list).
    GoodsModelList orderArray() const { return m_orderArray; }
    void setOrderArray(const GoodsModelList& orderArray) { m_orderArray = orderArray; }

    qint64 badgeValue() const { return m_badgeValue; }
    // The badge shows the count; it hides below 1.
    void setBadgeValue(qint64 value);
    // The total shown.
    Money inTotal() const { return m_inTotal; }
    // The total ("￥12.34") with an enabled "立即购买" while it or the count is above
    // 0, else the empty look. Set after the badge: the look depends on the count.
    void setTotalPrice(Money total);

    // The bar's own action on the basket button: nothing (the owner adds its own).
    void shopCartClicked() {}
    // The basket button takes a goods line that flew in: it shrinks to 0.8 of its size about its
    // centre and grows back, kBounceSeconds each way.
    void bounceShopCartBtn();
    static constexpr double kBounceSeconds = 0.1;

private:
    void sizeTotalLabel();
    static void setButtonLook(QPushButton* button, const QColor& background, const QColor& title);

    QPointer<QWidget> m_parentView;
    QPointer<QPushButton> m_shopCartBtn;
    QRect m_shopCartBtnFrame; // the basket button's resting frame
    QPointer<BadgeView> m_badgeView;
    QPointer<QLabel> m_totalPriceLabel;
    QPointer<QPushButton> m_payButton;
    QPointer<QPushButton> m_dingZhiButton;
    QPointer<QLabel> m_line;
    GoodsModelList m_orderArray;
    qint64 m_badgeValue = 0;
    Money m_inTotal;
    std::unique_ptr<OrderDetailListView> m_detailListView;
    QPointer<PopOutView> m_popOutView;
    bool m_isOpen = false;
};
