#pragma once

#include "GoodsCategory.h"
#include "ShopCarCalls.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/navigation/ViewController.h"

#include <QPointer>
#include <QVariantMap>
#include <optional>

class QLabel;
class QPushButton;

// The footer row of a cart group (40 points): the subtotal of the selected lines, the delivery
// fee rule of the mall's group (hidden for a merchant's group) and one button: "去结算" reports
// {"status": "accountMoney", "merchantId", "totalPrice"}; in delete mode "全部删除" removes all
// the group's lines on the server and reports {"status": "deletAllData", "merchantId"}.
//
// Object names for tests: "amountLable", "freightLabel", "payOrDeleBtn".
class Mall_ShopCarLastCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("Mall_ShopCarLastCell");
    static inline const QString kPayTitle = QStringLiteral("去结算");
    static inline const QString kDeleteAllTitle = QStringLiteral("全部删除");
    static inline const QString kNoFreight = QStringLiteral("免配送费");
    static inline const QString kFeeUnknown = QStringLiteral("配送费未知");

    explicit Mall_ShopCarLastCell(QWidget* parent = nullptr);

    // The fee line for a subtotal in fen: "配送费未知" while the rule is not known (not loaded, or
    // its call failed); "免配送费" for a rule without keys, with a zero "freight" or
    // "freightAmount", or from "freightAmount" on; else "配送费:￥%0.2f" of "freight".
    static QString freightText(const std::optional<QVariantMap>& freightDic, Money subtotal);

    // The fee rule, or nothing while it is not known.
    void setFreightDic(const std::optional<QVariantMap>& freightDic) { m_freightDic = freightDic; }
    void setGoodsCategory(const GoodsCategoryPtr& group);
    void setIsDeleteState(bool isDeleteState);
    bool isDeleteState() const { return m_isDeleteState; }
    void setChangeResult(ShopCarCalls::ChangeResult changeResult) {
        m_changeResult = std::move(changeResult);
    }
    void setOwnerViewController(ViewController* owner) { m_ownerViewController = owner; }
    // The page's gate that a removal of the group goes through.
    void setChangeGate(CartChangeGate* gate) { m_changeGate = gate; }

    // The button: checkout, or in delete mode the group's removal.
    void payOrDeleteAction();

    QLabel* amountLable() const { return m_amountLable; }
    QLabel* freightLabel() const { return m_freightLabel; }
    QPushButton* payOrDeleBtn() const { return m_payOrDeleBtn; }

private:
    void showGroup();
    void clearMallGroup();
    void clearServiceGroup();
    void reportCleared(const QString& merchantId);

    std::optional<QVariantMap> m_freightDic;
    GoodsCategoryPtr m_group;
    bool m_isDeleteState = false;
    bool m_requestRunning = false;
    ShopCarCalls::ChangeResult m_changeResult;
    QPointer<ViewController> m_ownerViewController;
    QPointer<CartChangeGate> m_changeGate;
    QLabel* m_amountLable;
    QLabel* m_freightLabel;
    QPushButton* m_payOrDeleBtn;
};
