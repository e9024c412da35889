#pragma once

#include "LSJuHuaSuanCore.h"
#include "mall/order/CartListPage.h"

// "团购特卖": the mall page of the village's group buy and 8 pm flash sale, pushed by the mall home
// with the promotion to show first (false the group buy, true the 8 pm sale). It shows "请稍后..." while
// it loads, has a bottom bar with the cart button, and its countdown ends when the page leaves its
// navigation stack, however it leaves.
class LSJuHuaSuanController final : public LSJuHuaSuanCore, public ProductListPage, public CartBadgePage {
    Q_OBJECT
public:
    // `juHuaSuanState`: the promotion shown first (false the group buy, true the 8 pm sale).
    explicit LSJuHuaSuanController(bool juHuaSuanState, QObject* parent = nullptr);

    QPoint cartBadgeOffset(QPoint) const override { return {16, -1}; }

    // Buy now of an 8 pm row: no login asked.
    void goToBuy(QAbstractButton* button) { buyEight(button); }

protected:
    ViewController* hostPage() override { return this; }
    void eightBuyAction(QAbstractButton* button) override { goToBuy(button); }
};
