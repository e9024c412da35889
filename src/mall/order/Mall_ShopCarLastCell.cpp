/*
 * Closes a merchant's group in the cart with its subtotal, the delivery fee for mall goods and one
 * button that either pays or clears the group. Setting the group or the delete state redraws the
 * row through showGroup, and a tap reads that same state. Paying makes no server call here: the
 * page is handed the merchant and the total. Clearing goes through the page's gate on the mall or
 * the service path, and the page is told only after the server has accepted.
 */
#include "Mall_ShopCarLastCell.h"

#include "LSCartCount.h"
#include "CheckoutAmounts.h"
#include "OrderRowSupport.h"
#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/Numbers.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>
#include <QPushButton>

Mall_ShopCarLastCell::Mall_ShopCarLastCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    using namespace OrderRowSupport;
    setSelectionStyle(SelectionStyle::None);
    const int w = Screen::width();
    whiteCard(contentView(), QRect(0, 0, w, 40));
    m_amountLable = label(contentView(), "amountLable", 14, QColor::fromRgbF(1, 0.753f, 0));
    m_amountLable->setGeometry(15, 0, 110, 40);
    m_freightLabel = label(contentView(), "freightLabel", 12, kGreyText);
    // Fills the gap between the amount, which ends at 125, and the button: it ends at w - 105, ten
    // points before the button starts.
    m_freightLabel->setGeometry(125, 0, w - 230, 40);
    m_payOrDeleBtn = button(contentView(), "payOrDeleBtn");
    m_payOrDeleBtn->setGeometry(w - 95, 6, 80, 28);
    accent(m_payOrDeleBtn);
    m_payOrDeleBtn->show();
    connect(m_payOrDeleBtn, &QPushButton::clicked, this, &Mall_ShopCarLastCell::payOrDeleteAction);
}

QString Mall_ShopCarLastCell::freightText(const std::optional<QVariantMap>& freightDic, Money subtotal) {
    // Missing fee data and a fee of zero are different cases with different texts. The fee also
    // depends on the subtotal, so the text has to be made again when the subtotal changes.
    if (!freightDic) return kFeeUnknown;
    const Money fee = CheckoutAmounts::feeFor(*freightDic, subtotal);
    return fee.isZero() ? kNoFreight : QStringLiteral("配送费:") + fee.text();
}

void Mall_ShopCarLastCell::setGoodsCategory(const GoodsCategoryPtr& group) {
    m_group = group;
    showGroup();
}

void Mall_ShopCarLastCell::setIsDeleteState(bool isDeleteState) {
    m_isDeleteState = isDeleteState;
    showGroup();
}

void Mall_ShopCarLastCell::showGroup() {
    // Without a group the row shows a default amount and hides the fee.
    const Money subtotal = m_group ? m_group->totalPrice() : Money();
    m_amountLable->setText(subtotal.text());
    const bool mall = m_group && m_group->productsType == GoodsModel::kEBusinessType;
    m_freightLabel->setVisible(mall);
    if (mall) m_freightLabel->setText(freightText(m_freightDic, subtotal));
    m_payOrDeleBtn->setText(m_isDeleteState ? kDeleteAllTitle : kPayTitle);
}

void Mall_ShopCarLastCell::payOrDeleteAction() {
    using namespace ShopCarCalls;
    if (!m_group) return;
    if (!m_isDeleteState) {
        // The total is passed as the label's text, so the page receives the very amount that is on
        // the screen.
        if (m_changeResult)
            m_changeResult({{kStatus, kAccountMoney},
                            {kMerchantId, m_group->goodsCategoryId},
                            {kTotalPrice, m_amountLable->text()}});
        return;
    }
    // Holds back only a second removal; the pay branch has already returned and does not look at
    // this flag.
    if (m_requestRunning) return;
    if (m_group->productsType == GoodsModel::kEBusinessType)
        clearMallGroup();
    else
        clearServiceGroup();
}

void Mall_ShopCarLastCell::reportCleared(const QString& merchantId) {
    using namespace ShopCarCalls;
    if (m_changeResult) m_changeResult({{kStatus, kDeleteAll}, {kMerchantId, merchantId}});
}

void Mall_ShopCarLastCell::clearMallGroup() {
    using namespace ShopCarCalls;
    // One call removes the whole group: cart ids "12" and "15" go out as "12,15". Quantities of 2
    // and 3 add up to 5, which is what the cart count loses once the server accepts.
    QStringList cartIds;
    qint64 quantity = 0;
    for (const GoodsModelPtr& goods : std::as_const(m_group->goodsArray)) {
        cartIds << goods->cartID;
        quantity = Numbers::saturatedAdd(quantity, goods->orderCount);
    }
    // Copied now, because the row may hold another group when the reply arrives.
    const QString merchantId = m_group->goodsCategoryId;
    m_requestRunning = postChange(
        m_changeGate, AppHTTPClient::sharePravo(), QStringLiteral("shoppingCart/delShoppingCart"),
        {{QStringLiteral("shoppingCartId"), cartIds.join(QLatin1Char(','))}}, MallPageSupport::kBusy, this,
        [this, merchantId, quantity](const QVariant& reply) {
            // Cleared ahead of the check, so the button can send again after a refusal too.
            m_requestRunning = false;
            // Refused: said so, not a busy indicator left up.
            if (!deleteAccepted(reply, m_ownerViewController, kDeleted)) return outcomeOf(reply);
            // Uses the sum taken when the call was sent, which matches the ids in it even if the
            // group has changed since.
            LSCartCount::add(-quantity);
            reportCleared(merchantId);
            return CartChangeGate::Outcome::Accepted;
        },
        [this] {
            m_requestRunning = false;
            deleteFailed();
        });
}

void Mall_ShopCarLastCell::clearServiceGroup() {
    using namespace ShopCarCalls;
    // The service path names the merchant instead of listing cart ids, so no lines are gathered
    // here, and the mall cart count stays as it is.
    const QString merchantId = m_group->goodsCategoryId;
    m_requestRunning = postChange(
        m_changeGate, AppHTTPClient::sharePravoCookie(),
        QStringLiteral("ci/shopcart/cart/standard/clear/merchant"),
        IdentityFields::mallUserAndVillageNow({{QStringLiteral("merchantId"), merchantId},
                                               {QStringLiteral("selectedType"), QStringLiteral("-1")}}),
        MallPageSupport::kBusy, this,
        [this, merchantId](const QVariant& reply) {
            m_requestRunning = false;
            // Only a removal the server accepted reads as done.
            if (!deleteAccepted(reply, m_ownerViewController, kDeleted)) return outcomeOf(reply);
            reportCleared(merchantId);
            return CartChangeGate::Outcome::Accepted;
        },
        [this] {
            m_requestRunning = false;
            deleteFailed();
        });
}
