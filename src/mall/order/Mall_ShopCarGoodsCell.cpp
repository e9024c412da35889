/*
 * Shows one cart line and turns taps on its buttons into server calls. The line's type picks the
 * mall or the service path, and the call goes out through postChange and the page's gate. The
 * line, the labels and the cart count change only after the server has accepted; the page then
 * hears of it through the change callback. Each reply handler also returns an Outcome for the
 * gate. The line is a shared object, so a handler can still update it when the row has moved on to
 * another one.
 */
#include "Mall_ShopCarGoodsCell.h"

#include "LSCartCount.h"
#include "OrderRowSupport.h"
#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Numbers.h"
#include "platform/ui/controls/ActivationGuard.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/controls/Toast.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {
// Used for two things: the "selected" value of a chosen line, and the change that adds one unit.
const QString kOne = QStringLiteral("1");

// The check, plus and minus buttons show their "selected" state in amber.
// Polishing again parses the button's style sheet: a reused row that shows a line of the same look
// leaves the button as it is.
void setSelectedLook(QPushButton* button, bool selected) {
    // The property is invalid until the first call, so that call goes on even when the look asked
    // for is the plain one.
    const QVariant shown = button->property("selected");
    if (shown.isValid() && shown.toBool() == selected) return;
    button->setProperty("selected", selected);
    // Qt does not apply a property selector again when the property changes; without these two
    // calls the button would keep its old colours.
    button->style()->unpolish(button);
    button->style()->polish(button);
}

QPushButton* roundButton(QWidget* parent, const char* name, const QString& title) {
    QPushButton* button = OrderRowSupport::button(parent, name);
    button->setText(title);
    // A radius of 12 gives a circle only at the 24 by 24 size the constructor sets; another size
    // needs another radius.
    button->setStyleSheet(QStringLiteral(
        "QPushButton { border: 1px solid #c6c6c6; border-radius: 12px; background: white; color: #30201c; }"
        "QPushButton[selected=\"true\"] { border-color: #ffc000; background: #ffc000; color: white; }"));
    button->show();
    return button;
}
} // namespace

Mall_ShopCarGoodsCell::Mall_ShopCarGoodsCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    using namespace OrderRowSupport;
    setSelectionStyle(SelectionStyle::None);
    // Positions are worked out once from this width, and the class does not move them later. With
    // a width of 375, minus starts at 275, the quantity at 299 and plus at 339, so the three touch
    // without overlapping.
    const int w = Screen::width();
    whiteCard(contentView(), QRect(0, 0, w, 83));
    m_selectedBtn = roundButton(contentView(), "selectedBtn", QStringLiteral("✓"));
    m_selectedBtn->setGeometry(10, 29, 24, 24);
    m_goodsImageView = pictureView(contentView());
    m_goodsImageView->setObjectName(QStringLiteral("goodsImageView"));
    m_goodsImageView->setGeometry(42, 10, 63, 63);
    m_goodsNameLable = label(contentView(), "goodsNameLable", 14, kDarkText);
    m_goodsNameLable->setGeometry(115, 8, w - 130, 20);
    m_goodsUnitLable = label(contentView(), "goodsUnitLable", 12, kGreyText);
    m_goodsUnitLable->setGeometry(115, 30, w - 130, 18);
    m_goodsPriceLable = label(contentView(), "goodsPriceLable", 14, QColor::fromRgbF(1, 0.753f, 0));
    m_goodsPriceLable->setGeometry(115, 52, 100, 24);
    m_custBtn = roundButton(contentView(), "custBtn", QStringLiteral("－"));
    m_custBtn->setGeometry(w - 100, 52, 24, 24);
    m_buyCountLable = label(contentView(), "buyCountLable", 14, kDarkText, Qt::AlignCenter);
    m_buyCountLable->setGeometry(w - 76, 52, 40, 24);
    m_addBtn = roundButton(contentView(), "addBtn", QStringLiteral("＋"));
    m_addBtn->setGeometry(w - 36, 52, 24, 24);
    // One unit more or less a tap, however quick the taps.
    ActivationGuard::countEveryTap(m_custBtn);
    ActivationGuard::countEveryTap(m_addBtn);
    m_deletedBtn = button(contentView(), "deletedBtn");
    m_deletedBtn->setText(QStringLiteral("删除"));
    // Shares the right edge with the quantity controls and overlaps the plus button by a few
    // points, so the two must not be visible together; setIsDeleteState swaps them.
    m_deletedBtn->setGeometry(w - 70, 27, 55, 28);
    accent(m_deletedBtn);
    connect(m_selectedBtn, &QPushButton::clicked, this, &Mall_ShopCarGoodsCell::selectedAction);
    connect(m_addBtn, &QPushButton::clicked, this, &Mall_ShopCarGoodsCell::addAction);
    connect(m_custBtn, &QPushButton::clicked, this, &Mall_ShopCarGoodsCell::custAction);
    connect(m_deletedBtn, &QPushButton::clicked, this, &Mall_ShopCarGoodsCell::deleteGoodsAction);
    // Brings the buttons in line with the initial value of m_isDeleteState.
    setIsDeleteState(false);
}

void Mall_ShopCarGoodsCell::setGoods(const GoodsModelPtr& goods) {
    // A null line is replaced by an empty one, so m_goods is null only before the first call of
    // this method. The null checks in the actions cover that time.
    m_goods = goods ? goods : std::make_shared<GoodsModel>();
    // The selection call and the delete button send this copy of the id; the mall quantity calls
    // read it from the line itself.
    m_cardID = m_goods->cartID;
    setSelectedLook(m_selectedBtn, m_goods->isSelected);
    m_goodsNameLable->setText(m_goods->goodsName);
    m_buyCountLable->setText(QString::number(m_goods->orderCount));
    m_goodsPriceLable->setText(m_goods->goodsSalePrice.text());
    // On a mall line the hidden label may keep the text of an earlier line; the text is set again
    // in the same call that shows the label for a service line.
    m_goodsUnitLable->setHidden(m_goods->isEBusiness());
    if (!m_goods->isEBusiness())
        m_goodsUnitLable->setText(QStringLiteral("单位：%1").arg(m_goods->goodsUnit));
    OrderRowSupport::loadPicture(m_goodsImageView, OrderRowSupport::directImageUrl(m_goods->goodsIcon),
                                 kPlaceholder);
}

void Mall_ShopCarGoodsCell::setIsDeleteState(bool isDeleteState) {
    m_isDeleteState = isDeleteState;
    m_deletedBtn->setVisible(isDeleteState);
    // The casts give the braced list a single element type, which it needs because buttons and
    // labels are different pointer types.
    for (QWidget* normal : {static_cast<QWidget*>(m_selectedBtn), static_cast<QWidget*>(m_custBtn),
                            static_cast<QWidget*>(m_addBtn), static_cast<QWidget*>(m_buyCountLable)})
        normal->setHidden(isDeleteState);
}

// --- calls ---
//
// A reply belongs to the line it was sent for: the table may have given this row another line in
// the meantime (a reload), so the handlers change the line they captured and touch the row's own
// buttons and labels only while it still shows that line.

void Mall_ShopCarGoodsCell::postChange(bool json, const QString& path, const QVariantMap& fields,
                                       const QString& busyText,
                                       std::function<CartChangeGate::Outcome(const QVariant& reply)> replied,
                                       std::function<void()> failed) {
    // One change at a time: a tap made while a reply is awaited is dropped, not queued. The flag
    // belongs to the row and not to the line, so it still holds after setGoods has put another
    // line here.
    if (m_requestRunning) return;
    // The two quantity changes pass true and use the cookie client; selections and removals pass
    // false.
    AppHTTPClient* client = json ? AppHTTPClient::sharePravoCookie() : AppHTTPClient::sharePravo();
    // The flag takes the result of the shared call, so a result of false leaves the row free for
    // the next tap.
    m_requestRunning = ShopCarCalls::postChange(
        m_changeGate, client, path, fields, busyText, this,
        [this, replied](const QVariant& reply) {
            // Cleared before the handler runs, so that whatever the handler sets off, such as the
            // page's reaction to a report, finds the row able to send again.
            m_requestRunning = false;
            return replied(reply);
        },
        [this, failed] {
            m_requestRunning = false;
            failed();
        });
}

void Mall_ShopCarGoodsCell::report(const QVariantMap& change) {
    if (m_changeResult) m_changeResult(change);
}

// The merchant is passed in rather than read from m_merchantId, which may belong to another line
// by the time a reply arrives.
void Mall_ShopCarGoodsCell::reportDelete(const GoodsModelPtr& goods, const QString& merchantId) {
    using namespace ShopCarCalls;
    report({{kStatus, kDelete}, {kGoods, QVariant::fromValue(goods)}, {kMerchantId, merchantId}});
}

void Mall_ShopCarGoodsCell::markSelected(const GoodsModelPtr& goods, bool selected) {
    goods->isSelected = selected;
    // Compares the objects, not the cart ids: if a reload built a new object for the same cart
    // line, the old one is updated and the button is left alone.
    if (m_goods == goods) setSelectedLook(m_selectedBtn, selected);
}

void Mall_ShopCarGoodsCell::stepCount(const GoodsModelPtr& goods, int step) {
    // The line changes even when the row no longer shows it; only the looks and the label below
    // depend on that.
    goods->orderCount += step;
    if (m_goods != goods) return;
    // Step 1 lights plus and clears minus, step -1 the reverse, so one of the two is lit after a
    // change.
    setSelectedLook(m_addBtn, step > 0);
    setSelectedLook(m_custBtn, step < 0);
    // The new text is counted from the label, not from the line: "3" with step -1 becomes "2". The
    // saturated add keeps a huge number from overflowing.
    m_buyCountLable->setText(
        QString::number(Numbers::saturatedAdd(Numbers::saturatedInteger(m_buyCountLable->text()), step)));
}

void Mall_ShopCarGoodsCell::failWith(const QString& text) {
    ProgressHUD::showError(text, 1.0);
}

// A quantity reply: code 200 closes the busy indicator and chooses the line; 400 shows the
// re-login alert; another code "保存失败".
bool Mall_ShopCarGoodsCell::quantityAccepted(const QVariant& reply, const GoodsModelPtr& goods) {
    using namespace ShopCarCalls;
    const int code = ReplyEnvelope::code(reply);
    // Tested before the general failure, because this code also differs from Success and would
    // otherwise end as a plain save error.
    if (code == ReplyEnvelope::LoginTakenOver) {
        relogin(m_ownerViewController);
        return false;
    }
    if (code != ReplyEnvelope::Success) {
        failWith(kSaveFailed);
        return false;
    }
    // Nothing has touched the line up to here. Returning true is the caller's sign that it may
    // change the quantity and report it.
    ProgressHUD::dismiss(this);
    markSelected(goods, true);
    return true;
}

void Mall_ShopCarGoodsCell::selectedAction() {
    // Asks for the opposite of the present choice: a chosen line sends "0", another one "1". The
    // button keeps its look until the server accepts.
    ChangeSelectTypeWithSelectType(m_goods && m_goods->isSelected ? QStringLiteral("0") : kOne);
}

void Mall_ShopCarGoodsCell::ChangeSelectTypeWithSelectType(const QString& selectType) {
    using namespace ShopCarCalls;
    if (!m_goods) return;
    // The handler captures this pointer, which keeps the line alive if the page drops it while the
    // call is out.
    const GoodsModelPtr goods = m_goods;
    const bool mall = goods->isEBusiness();
    // The two paths name the cart id differently: "shoppingCartId" for mall goods, "cartId" for
    // service goods.
    const QVariantMap fields =
        mall ? QVariantMap{{QStringLiteral("shoppingCartId"), m_cardID},
                           {QStringLiteral("selected"), selectType}}
             : QVariantMap{{QStringLiteral("cartId"), m_cardID}, {QStringLiteral("selected"), selectType}};
    // The choice is a change of the cart the server keeps: one that went wrong has the lines read
    // again before the next change.
    postChange(
        false,
        mall ? QStringLiteral("shoppingCart/updateSelected")
             : QStringLiteral("ci/shopcart/cart/standard/update/selected"),
        fields, QString(),
        [this, goods, selectType](const QVariant& reply) {
            ProgressHUD::dismiss(this);
            const CartChangeGate::Outcome outcome = outcomeOf(reply);
            if (outcome == CartChangeGate::Outcome::Accepted) {
                // Applies the value that was sent instead of flipping the current flag, so the
                // line ends up with what the server accepted even if the flag changed meanwhile.
                markSelected(goods, selectType == kOne);
                report({{kStatus, kSelected}});
            } else if (outcome == CartChangeGate::Outcome::LoginLost) {
                relogin(m_ownerViewController);
            }
            return outcome;
        },
        [this] { failWith(kSendFailed); });
}

void Mall_ShopCarGoodsCell::addAction() {
    if (!m_goods) return;
    if (m_goods->isEBusiness())
        pruductsChangeShopNumWith(kOne);
    else
        addProducAndDisWithChangeType(kOne);
}

void Mall_ShopCarGoodsCell::custAction() {
    if (!m_goods) return;
    if (m_goods->isEBusiness())
        pruductsChangeShopNumWith(QStringLiteral("-1"));
    else
        addProducAndDisWithChangeType(QStringLiteral("-1"));
}

void Mall_ShopCarGoodsCell::pruductsChangeShopNumWith(const QString& change) {
    using namespace ShopCarCalls;
    // Needs a line: addAction and custAction check for one before they call this.
    const GoodsModelPtr goods = m_goods;
    const QString merchantId = m_merchantId;
    // Any text other than "1" counts as minus one.
    const int step = change == kOne ? 1 : -1;
    // Mall goods send the resulting total, not the step. A line of 3 with "-1" sends "2"; a line
    // of 1 would come to 0, so it is removed by deleteProduct and no quantity is sent.
    const qint64 quantity = qint64(goods->orderCount) + step;
    if (quantity <= 0) {
        deleteProduct();
        return;
    }
    const QVariantMap fields = IdentityFields::mallUserAndVillageNow(
        {{QStringLiteral("productId"), goods->goodsID},
         {QStringLiteral("productName"), goods->goodsName},
         {QStringLiteral("productQuantity"), QString::number(quantity)},
         {QStringLiteral("activitiesId"), goods->activitiesId},
         {QStringLiteral("shoppingCartId"), goods->cartID},
         {QStringLiteral("specificationsCode"), goods->specificationsCode}});
    postChange(
        true, QStringLiteral("shoppingCarts/total"), fields, QString(),
        [this, goods, merchantId, step](const QVariant& reply) {
            // The Message code is handled before quantityAccepted, which would replace the
            // server's own text with the general save error.
            const CartChangeGate::Outcome outcome = outcomeOf(reply);
            if (ReplyEnvelope::code(reply) == ReplyEnvelope::Message) {
                // The server refuses the quantity (stock): its text.
                ProgressHUD::dismiss(this);
                // The QPointer turns null when the page is destroyed, so a late refusal then shows
                // no toast.
                if (m_ownerViewController)
                    Toast::show(m_ownerViewController->view(), ReplyEnvelope::message(reply), kRefusalSeconds,
                                Toast::Position::Bottom);
                return outcome;
            }
            if (!quantityAccepted(reply, goods)) return outcome;
            LSCartCount::add(step);
            stepCount(goods, step);
            // stepCount has already run, so this tests the new quantity. The total sent was above
            // 0, so zero comes up here only if the line changed while the call was out.
            if (goods->orderCount == 0)
                reportDelete(goods, merchantId);
            else
                report({{kStatus, kChangeCount}, {kGoods, QVariant::fromValue(goods)}});
            return outcome;
        },
        [this] { failWith(kSendFailed); });
}

void Mall_ShopCarGoodsCell::deleteProduct() {
    using namespace ShopCarCalls;
    const GoodsModelPtr goods = m_goods;
    const QString merchantId = m_merchantId;
    postChange(
        false, QStringLiteral("shoppingCart/delShoppingCart"),
        {{QStringLiteral("shoppingCartId"), goods->cartID}}, QString(),
        [this, goods, merchantId](const QVariant& reply) {
            // Refused: the reply's text (or "删除失败"), not a busy indicator left up.
            if (!deleteAccepted(reply, m_ownerViewController, QString())) return outcomeOf(reply);
            // The cart count must drop before the quantity is cleared; in the other order it would
            // drop by 0.
            LSCartCount::add(-qint64(goods->orderCount));
            goods->orderCount = 0;
            reportDelete(goods, merchantId);
            return CartChangeGate::Outcome::Accepted;
        },
        [] { ShopCarCalls::deleteFailed(); });
}

void Mall_ShopCarGoodsCell::addProducAndDisWithChangeType(const QString& change) {
    using namespace ShopCarCalls;
    const GoodsModelPtr goods = m_goods;
    const QString merchantId = m_merchantId;
    // Service goods send the step itself as "buyNumber" and leave the sum to the server: a line of
    // 3 with "1" sends "1", where a mall line would send "4". The mall cart count is not touched
    // on this path.
    const int step = change == kOne ? 1 : -1;
    const QVariantMap fields =
        IdentityFields::mallUserAndVillageNow({{QStringLiteral("productId"), goods->goodsID},
                                               {QStringLiteral("buyNumber"), change},
                                               {QStringLiteral("merchantId"), merchantId}});
    postChange(
        true, QStringLiteral("ci/shopcart/cart/standard/add"), fields, QString(),
        [this, goods, merchantId, step](const QVariant& reply) {
            if (!quantityAccepted(reply, goods)) return outcomeOf(reply);
            // Taking the last unit removes the line on the server.
            const qint64 shown =
                m_goods == goods ? Numbers::saturatedInteger(m_buyCountLable->text()) : goods->orderCount;
            // The quantity here is the one before the step: 1 with step -1 leaves nothing, so the
            // line is reported as deleted and stepCount is skipped; 2 with step -1 goes on and
            // shows 1.
            if (step < 0 && shown == 1) {
                reportDelete(goods, merchantId);
                return CartChangeGate::Outcome::Accepted;
            }
            stepCount(goods, step);
            report({{kStatus, kChangeCount}, {kGoods, QVariant::fromValue(goods)}});
            return CartChangeGate::Outcome::Accepted;
        },
        [this] { failWith(kSendFailed); });
}

void Mall_ShopCarGoodsCell::deleteGoodsAction() {
    using namespace ShopCarCalls;
    if (!m_goods) return;
    const GoodsModelPtr goods = m_goods;
    const QString merchantId = m_merchantId;
    // Captured for the handler as well, since the row may show a line of the other kind when the
    // reply comes.
    const bool mall = goods->isEBusiness();
    postChange(
        false,
        mall ? QStringLiteral("shoppingCart/delShoppingCart")
             : QStringLiteral("ci/shopcart/cart/standard/delete"),
        {{mall ? QStringLiteral("shoppingCartId") : QStringLiteral("cartId"), m_cardID}},
        MallPageSupport::kBusy,
        [this, goods, merchantId, mall](const QVariant& reply) {
            // Only a removal the server accepted reads as done.
            if (!deleteAccepted(reply, m_ownerViewController, kDeleted)) return outcomeOf(reply);
            // Only mall goods are part of this count. The quantity is read when the reply arrives,
            // so it includes changes made to the line in the meantime.
            if (mall) LSCartCount::add(-qint64(goods->orderCount));
            reportDelete(goods, merchantId);
            return CartChangeGate::Outcome::Accepted;
        },
        [] { ShopCarCalls::deleteFailed(); });
}
