#pragma once

#include "GoodsModel.h"
#include "ShopCarCalls.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/navigation/ViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;

// The row of one cart line (83 points): selection, picture, name, the unit of a service line,
// the unit price, minus, quantity and plus; in delete mode a delete button instead of the
// selection and quantity buttons. The row sends the line's own calls to the mall API server —
// mall goods ("Y") on the cart paths, a merchant's service goods on "ci/shopcart/cart/standard/..."
// — and after an accepted call updates the line and its labels, keeps the cart count for mall goods
// (LSCartCount) and reports the change to the page ({"status": "selected" | "changeCount" |
// "delete", ...}). The server alone limits the quantity: its code 300 shows its "msg" for 0.75 s.
// Every change of a quantity or of the line's choice goes through the page's cart gate
// (CartChangeGate): after one that was refused or failed or lost its answer, the page reads the
// cart and the count again before the next change goes, so that a row never stays behind the
// server and a second tap starts from what the server holds.
//
// Object names for tests: "selectedBtn", "goodsImageView", "goodsNameLable", "goodsUnitLable",
// "custBtn", "buyCountLable", "addBtn", "goodsPriceLable", "deletedBtn".
class Mall_ShopCarGoodsCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("Mall_ShopCarGoodsCell");
    static inline const QString kPlaceholder = QStringLiteral("moren_list80W80H");
    static constexpr double kRefusalSeconds = 0.75;

    explicit Mall_ShopCarGoodsCell(QWidget* parent = nullptr);

    GoodsModelPtr goods() const { return m_goods; }
    void setGoods(const GoodsModelPtr& goods);
    QString cardID() const { return m_cardID; }
    QString merchantId() const { return m_merchantId; }
    void setMerchantId(const QString& merchantId) { m_merchantId = merchantId; }
    bool isDeleteState() const { return m_isDeleteState; }
    void setIsDeleteState(bool isDeleteState);
    void setChangeResult(ShopCarCalls::ChangeResult changeResult) {
        m_changeResult = std::move(changeResult);
    }
    void setOwnerViewController(ViewController* owner) { m_ownerViewController = owner; }
    // The page's gate that every change of a quantity (a step, a removal) goes through.
    void setChangeGate(CartChangeGate* gate) { m_changeGate = gate; }

    // The buttons' actions.
    void selectedAction();
    void addAction();
    void custAction();
    void deleteGoodsAction();
    // The calls: a new selection "0" or "1"; a change "1" or "-1" of a mall or service line; the
    // removal of a mall line whose quantity would reach 0.
    void ChangeSelectTypeWithSelectType(const QString& selectType);
    void pruductsChangeShopNumWith(const QString& change);
    void addProducAndDisWithChangeType(const QString& change);
    void deleteProduct();

    QPushButton* selectedBtn() const { return m_selectedBtn; }
    QPushButton* addBtn() const { return m_addBtn; }
    QPushButton* custBtn() const { return m_custBtn; }
    QPushButton* deletedBtn() const { return m_deletedBtn; }
    QLabel* buyCountLable() const { return m_buyCountLable; }
    QLabel* goodsNameLable() const { return m_goodsNameLable; }
    QLabel* goodsUnitLable() const { return m_goodsUnitLable; }
    QLabel* goodsPriceLable() const { return m_goodsPriceLable; }

private:
    // A change of the line (its quantity or its choice), through the gate (ShopCarCalls::postChange).
    void postChange(bool json, const QString& path, const QVariantMap& fields, const QString& busyText,
                    std::function<CartChangeGate::Outcome(const QVariant& reply)> replied,
                    std::function<void()> failed);
    void report(const QVariantMap& change);
    void reportDelete(const GoodsModelPtr& goods, const QString& merchantId);
    void markSelected(const GoodsModelPtr& goods, bool selected);
    // The line's quantity changed by `step`; while the row shows it, its label too and the plus or
    // minus look of the last change.
    void stepCount(const GoodsModelPtr& goods, int step);
    void failWith(const QString& text);
    bool quantityAccepted(const QVariant& reply, const GoodsModelPtr& goods);

    GoodsModelPtr m_goods;
    QString m_cardID;
    QString m_merchantId;
    bool m_isDeleteState = false;
    bool m_requestRunning = false;
    ShopCarCalls::ChangeResult m_changeResult;
    QPointer<ViewController> m_ownerViewController;
    QPointer<CartChangeGate> m_changeGate;

    QPushButton* m_selectedBtn;
    QLabel* m_goodsImageView;
    QLabel* m_goodsNameLable;
    QLabel* m_goodsUnitLable;
    QPushButton* m_custBtn;
    QLabel* m_buyCountLable;
    QPushButton* m_addBtn;
    QLabel* m_goodsPriceLable;
    QPushButton* m_deletedBtn;
};
