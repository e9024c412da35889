#pragma once

#include "mall/order/GoodsModel.h"
#include "platform/foundation/InterfacePointer.h"
#include "platform/ui/lists/TableViewCell.h"
#include "ui/StrikeThroughLabel.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

class CartChangeGate;
class MenuItemCell;
class ViewController;

// Told of a row's plus and minus: after a change the server accepted, or at once while logged out
// (the owner's login gate then takes over). Both are optional.
class MenuItemCellDelegate {
public:
    virtual ~MenuItemCellDelegate() = default;
    virtual void menuItemCellDidClickPlusButton(MenuItemCell* cell) { Q_UNUSED(cell); }
    virtual void menuItemCellDidClickMinusButton(MenuItemCell* cell) { Q_UNUSED(cell); }
};

// A service product of a life-service merchant (nib "MenuItemCell", reuse identifier
// "MenuItemCell", 105 points high): picture, name, struck-through original price with its unit,
// sale price, and the count with plus and minus. Plus and minus put one unit more or less into
// the merchant's cart on the server ("ci/shopcart/cart/standard/add"); a merchant closed for
// refitting ("CLOSURE") refuses plus. One request at a time: taps while it runs do nothing. The
// owner's cart gate (changeGate) holds a change while the basket is being read again, and hears
// how each one ended: one that was refused, failed or lost its answer has the basket read again.
//
// Object names for tests: the outlets by their names ("goodsNameLabel", "plusButton", ...); the
// buttons carry their picture's name in the property "imageName".
class MenuItemCell final : public TableViewCell {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "MenuItemCell";
    static constexpr int kRowHeight = 105;
    static inline const QString kAddPath = QStringLiteral("ci/shopcart/cart/standard/add");
    static inline const QString kClosure = QStringLiteral("CLOSURE");
    static inline const QString kClosureTitle = QStringLiteral("温馨提示");
    static inline const QString kClosureBuyMessage =
        QStringLiteral("当前商户处于停业修整中，暂不能进行服务购买！");
    static inline const QString kPlaceholder = QStringLiteral("producListPlayhoderImg");

    explicit MenuItemCell(QWidget* parent = nullptr);

    GoodsModelPtr goods() const { return m_goods; }
    void setGoods(const GoodsModelPtr& goods);
    MenuItemCellDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(MenuItemCellDelegate* delegate) { m_delegate = delegate; }
    ViewController* ownerViewController() const { return m_ownerViewController; }
    void setOwnerViewController(ViewController* page) { m_ownerViewController = page; }
    ViewController* currentVC() const { return m_currentVC; }
    void setCurrentVC(ViewController* page) { m_currentVC = page; }
    QString storeStatus() const { return m_storeStatus; }
    void setStoreStatus(const QString& status) { m_storeStatus = status; }
    QString merchantId() const { return m_merchantId; }
    void setMerchantId(const QString& merchantId) { m_merchantId = merchantId; }
    bool isLogin() const { return m_isLogin; }
    void setChangeGate(CartChangeGate* gate) { m_changeGate = gate; }

    void plusAction();
    void minusAction();

    QLabel* goodsIconView() const { return m_goodsIconView; }
    QLabel* goodsNameLabel() const { return m_goodsNameLabel; }
    StrikeThroughLabel* goodsOriginalPriceLabel() const { return m_goodsOriginalPriceLabel; }
    QLabel* goodsSalePriceLabel() const { return m_goodsSalePriceLabel; }
    QLabel* goodsCountLabel() const { return m_goodsCountLabel; }
    QLabel* unitStr() const { return m_unitStr; }
    QPushButton* plusButton() const { return m_plusButton; }
    QPushButton* minusButton() const { return m_minusButton; }
    QLabel* soldoutIconView() const { return m_soldoutIconView; }

private:
    void change(int step);
    void changed(const GoodsModelPtr& goods, int step);
    static void setButtonImage(QPushButton* button, const QString& name);

    GoodsModelPtr m_goods;
    InterfacePointer<MenuItemCellDelegate> m_delegate;
    QPointer<ViewController> m_ownerViewController;
    QPointer<ViewController> m_currentVC;
    QString m_storeStatus;
    QString m_merchantId;
    QPointer<CartChangeGate> m_changeGate;
    bool m_isLogin = false;
    bool m_requestRunning = false;

    QPointer<QLabel> m_goodsIconView;
    QPointer<QLabel> m_goodsNameLabel;
    QPointer<StrikeThroughLabel> m_goodsOriginalPriceLabel;
    QPointer<QLabel> m_goodsSalePriceLabel;
    QPointer<QLabel> m_goodsCountLabel;
    QPointer<QLabel> m_unitStr;
    QPointer<QPushButton> m_plusButton;
    QPointer<QPushButton> m_minusButton;
    QPointer<QLabel> m_soldoutIconView;
};
