/*
 * Builds the bar at the foot of the product page and turns its taps into a cart request or a
 * checkout. The page's product record, chosen kind and shop type decide the path: activity
 * products have their own, others may be sent to the choice sheet first. Each add begins at the
 * cart gate, sends its request, and tells the gate the outcome before touching the bar, which may
 * be gone by then. Successful adds raise the stored cart count. The display methods only change
 * what shows and the buy button's role, which the next tap then follows.
 */
#include "ProductBuyBar.h"

#include "LSActionView.h"
#include "LSShopViewController.h"
#include "ProductCartGate.h"
#include "ShopDetailOrderLines.h"
#include "ShopDetailViews.h"
#include "SpecificationChoice.h"

#include "mall/member/MallPageSupport.h"
#include "mall/order/CartChangeGate.h"
#include "mall/order/LSCartCount.h"
#include "mall/order/LSCurrentBuyViewController.h"
#include "net/FailedRequest.h"
#include "net/IdentityFields.h"
#include "net/MallProductFields.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpTask.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/controls/Toast.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Window.h"
#include "shell/LSShoppingCartNetHelper.h"
#include "store/UserInfoHelper.h"
#include "ui/UIAlertTool.h"

#include <QLineEdit>

using namespace ShopDetailViews;
using Page = LSShopViewController;

namespace {
// Counted in characters; the value itself is limited to 1 to 99 when editing ends.
constexpr int kMaxFieldLength = 2;
// The status icon and text are placed from this width too, so they begin right of the call button.
constexpr int kShopCallWidth = 56;
// The add-to-cart area's look, in its colour or pale while the product is off the shelf.
const QString kCartAreaColour = QStringLiteral("rgb(255, 192, 0)");
// The look is tied to the panel's object name, so the label inside keeps its own style.
const QString kCartAreaLook = QStringLiteral("#addShopCarView { background: %1; }");

QVariantMap replyResult(const QVariant& reply) {
    // A missing level turns into an empty map, so a reply without data gives an empty result
    // instead of failing.
    return reply.toMap().value(ReplyEnvelope::Data).toMap().value(QStringLiteral("result")).toMap();
}

// The cart line of a successful add.
QVariantMap addedCartLine(const QString& productId, const QVariant& reply, const QVariant& price) {
    const QVariantMap result = replyResult(reply);
    return {{QStringLiteral("productId"), productId},
            {QStringLiteral("productQuantity"), result.value(QStringLiteral("productQuantity"))},
            {QStringLiteral("productPrice"), price},
            {QStringLiteral("shoppingCartId"), result.value(QStringLiteral("shoppingCartId"))}};
}

// The stored cart count grown by what the server accepted, also for the app-wide holder.
void addToCartCount(qint64 added) {
    LSCartCount::write(Numbers::saturatedAdd(LSCartCount::stored(), added), true);
}

bool isActivity(const Page* page) {
    // These two shop types take the activity path in addToCart and click, and make
    // clickToSelectType do nothing.
    return page->shopType() == Page::kEightPm || page->shopType() == Page::kGroupBuy;
}

// Whether the choice sheet is asked first: nothing chosen while the choice row shows, or a choice
// without its kind.
bool needsSheet(const Page* page) {
    // An empty choice asks for the sheet only while the choice row shows; with the row hidden it
    // gives false and the caller goes on without a kind. A choice that has other values but no
    // entry gives true either way.
    const QVariantMap attribute = page->attribute();
    const QVariantMap entry = attribute.value(MallProductFields::kEntries).toMap();
    const bool nothingChosen = !attribute.contains(QStringLiteral("attributes"));
    // isHidden tells whether the row itself was hidden, so a page that is not on screen yet does
    // not change the answer.
    return (nothingChosen && page->classView() && !page->classView()->isHidden()) ||
           (!attribute.isEmpty() && entry.isEmpty());
}
} // namespace

ProductBuyBar::ProductBuyBar(LSShopViewController* page, ProductCartGate* gate)
    : QObject(page)
    , m_page(page)
    , m_gate(gate) {
    // The bar takes the view's size at this moment, so the view should have its final size when
    // the bar is made.
    build(page->view()->width(), page->view()->height());
}

void ProductBuyBar::build(int width, int height) {
    QWidget* view = m_page->view();
    const int barHeight = Page::kFooterHeight;
    m_footerViewNoare = namedPanel(view, "footerViewNoare",
                                   QStringLiteral("white; border-top: 1px solid rgb(230, 230, 230)"));
    m_footerViewNoare->setGeometry(0, height - barHeight, width, barHeight);
    // Asking online: the merchant's phone.
    m_askOnlineBtn = clearButton(m_footerViewNoare, "askOnlineBtn");
    m_askOnlineBtn->setGeometry(0, 0, kShopCallWidth, barHeight);
    m_askOnlineBtn->setIcon(QIcon(Image::named(Page::kPhoneIcon)));
    m_askOnlineBtn->setIconSize(QSize(24, 24));
    m_askOnlineBtn->setToolTip(QStringLiteral("电话"));
    connect(m_askOnlineBtn.data(), &QPushButton::clicked, this, &ProductBuyBar::askOnlineTapped);
    // The status text stands where the purchase buttons were, its icon before it.
    m_willBeginImg = picture(m_footerViewNoare, "willBeginImg", QRect(kShopCallWidth + 8, 15, 18, 18));
    m_willBeginImg->setPixmap(Image::named(QStringLiteral("shopDetail_shaLou")));
    m_willBeginImg->hide();
    m_productStatusLab =
        styledLabel(m_footerViewNoare, "productStatusLab", 15, QStringLiteral("rgb(255, 192, 0)"));
    m_productStatusLab->setAlignment(Qt::AlignCenter);
    // Keeps 30 free on both sides, the left one for the icon, so the text is centred in the space
    // beside the call button: at 320 wide it runs from 86 to 290.
    m_productStatusLab->setGeometry(kShopCallWidth + 30, 0, width - kShopCallWidth - 60, barHeight);
    m_productStatusLab->hide();
    m_addShopCarView = namedPanel(m_footerViewNoare, "addShopCarView", kCartAreaColour);
    m_addShopCarView->setGeometry(width - 240, 0, 120, barHeight);
    m_addShopCarLable = styledLabel(m_addShopCarView, "addShopCarLable", 15, QStringLiteral("white"));
    m_addShopCarLable->setText(QStringLiteral("加入购物车"));
    m_addShopCarLable->setAlignment(Qt::AlignCenter);
    m_addShopCarLable->setGeometry(0, 0, 120, barHeight);
    m_lineCallView = namedPanel(m_footerViewNoare, "lineCallView", QStringLiteral("white"));
    m_lineCallView->setGeometry(width - 120, 0, 1, barHeight);
    m_goumaiBtnView = namedPanel(m_footerViewNoare, "goumaiBtnView", QStringLiteral("rgb(255, 80, 0)"));
    m_goumaiBtnView->setGeometry(width - 119, 0, 119, barHeight);
    m_goumaiLable = styledLabel(m_goumaiBtnView, "goumaiLable", 15, QStringLiteral("white"));
    m_goumaiLable->setText(QStringLiteral("立即购买"));
    m_goumaiLable->setAlignment(Qt::AlignCenter);
    m_goumaiLable->setGeometry(0, 0, 119, barHeight);
    // The buttons lie over their areas (siblings, so that one can show without the other's area).
    m_cartBtn = clearButton(m_footerViewNoare, "cartBtn");
    // Copied from the area, so the area must be placed first. The button is made later than the
    // area and therefore lies above it and gets the taps.
    m_cartBtn->setGeometry(m_addShopCarView->geometry());
    m_buyButton = clearButton(m_footerViewNoare, "buyButton");
    m_buyButton->setGeometry(m_goumaiBtnView->geometry());
    connect(m_cartBtn.data(), &QPushButton::clicked, this, &ProductBuyBar::addToCart);
    connect(m_buyButton.data(), &QPushButton::clicked, this, &ProductBuyBar::buyTapped);
}

ProductBuyBar::PurchaseBar ProductBuyBar::purchaseBar() const {
    PurchaseBar bar;
    // With the bar already destroyed, the struct's defaults are returned.
    if (!m_footerViewNoare) return bar;
    bar.barTakesTouches = m_footerViewNoare->isEnabled();
    // The flags are read with isHidden, so they stay right while another page covers this one.
    bar.statusShown = !m_productStatusLab->isHidden();
    bar.statusText = m_productStatusLab->text();
    bar.willBeginShown = !m_willBeginImg->isHidden();
    bar.cartShown = !m_cartBtn->isHidden();
    // The button's own state: a bar that takes no touches is told apart.
    bar.cartTakesTouches = m_cartBtn->isEnabledTo(m_footerViewNoare);
    bar.buyShown = !m_buyButton->isHidden();
    bar.buyLabel = m_goumaiLable->text();
    return bar;
}

// --- what shows ---

void ProductBuyBar::setCartAllowed(bool allowed) {
    // Allowing the cart brings back its button alone; the coloured areas come back with
    // showAllButtons. Both branches can show a button again, so a status text has to be set after
    // this call, not before.
    m_cartBtn->setVisible(allowed);
    if (!allowed) {
        m_addShopCarView->hide();
        m_goumaiBtnView->hide();
        m_lineCallView->hide();
        m_buyButton->show();
    }
}

void ProductBuyBar::hideFiveButtons() {
    // The same five widgets as in showAllButtons: a purchase control added to one list belongs in
    // the other too.
    for (QWidget* each : std::initializer_list<QWidget*>{m_addShopCarView, m_goumaiBtnView, m_lineCallView,
                                                         m_buyButton, m_cartBtn})
        each->hide();
}

void ProductBuyBar::showAllButtons() {
    // Only visibility changes here. The buy button's role and whether the cart button takes
    // touches stay as the last offer call left them.
    m_productStatusLab->hide();
    m_willBeginImg->hide();
    for (QWidget* each : std::initializer_list<QWidget*>{m_buyButton, m_cartBtn, m_goumaiBtnView,
                                                         m_addShopCarView, m_lineCallView})
        each->show();
}

void ProductBuyBar::showStatus(const QString& status, const QColor& colour, bool icon) {
    hideFiveButtons();
    m_productStatusLab->setText(status);
    m_productStatusLab->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    m_productStatusLab->show();
    m_willBeginImg->setVisible(icon);
}

void ProductBuyBar::offerBuy() {
    // Takes back what offerSameTypeOffShelf did: the cart button is enabled and its area gets the
    // full colour again.
    m_cartBtn->setEnabled(true);
    m_addShopCarView->setStyleSheet(kCartAreaLook.arg(kCartAreaColour));
    m_goumaiLable->setText(Page::kBuyNow);
    m_buyRole = BuyRole::Buy;
}

void ProductBuyBar::offerSameType() {
    // Label and role change together, since buyTapped goes by the role and not by the text. The
    // cart button is left alone: one disabled earlier stays so until offerBuy.
    m_goumaiLable->setText(Page::kSameType);
    m_buyRole = BuyRole::SameType;
}

void ProductBuyBar::offerSameTypeOffShelf() {
    m_cartBtn->setEnabled(false);
    m_addShopCarView->setStyleSheet(kCartAreaLook.arg(QStringLiteral("rgb(255, 214, 173)")));
    offerSameType();
}

void ProductBuyBar::buyTapped() {
    // Similar goods are left to the page through the signal; buying is handled here.
    if (m_buyRole == BuyRole::SameType)
        Q_EMIT sameTypeTapped();
    else
        click();
}

// --- replies ---

void ProductBuyBar::toast(const QString& message) {
    // The page's own window is preferred. A page that is gone, not loaded or in no window falls
    // back to the key window, and without one the message is dropped.
    QWidget* over = m_page && m_page->isViewLoaded() && m_page->view()->window() ? m_page->view()->window()
                                                                                 : Window::keyWindow();
    if (over) Toast::show(over, message, Page::kToastSeconds, Toast::Position::Bottom);
}

// An add's reply: 200 "操作成功" after `succeeded`, 300 the reply's message as a toast, 400 the
// shared re-login alert (where `relogin`), any other code `otherError` (the reply's message when
// empty) in the busy indicator.
void ProductBuyBar::addReplied(const QVariant& reply, const QString& otherError, bool relogin,
                               const std::function<void()>& succeeded) {
    // `succeeded` runs before this method returns, which is why callers may hand in lambdas that
    // capture by reference.
    const int code = ReplyEnvelope::code(reply);
    if (code == ReplyEnvelope::Success) {
        ProgressHUD::dismiss(m_page);
        succeeded();
        toast(Page::kDone);
    } else if (code == ReplyEnvelope::Message) {
        ProgressHUD::dismiss(m_page);
        toast(ReplyEnvelope::message(reply));
    } else if (code == ReplyEnvelope::LoginTakenOver && relogin) {
        ProgressHUD::dismiss(m_page);
        UIAlertTool::showLoginOutAlertView(m_page, nullptr, nullptr, false);
    } else {
        // No dismiss here: the error is shown in the busy indicator itself.
        ProgressHUD::showError(otherError.isEmpty() ? ReplyEnvelope::message(reply) : otherError,
                               MallPageSupport::kErrorSeconds);
    }
}

void ProductBuyBar::addCartLine(const QVariantMap& line) {
    // Works on a copy of the page's list, so the grown list has to be set back for the page to see
    // it.
    QVariantList lines = m_page->selectMutArr();
    lines << line;
    m_page->setSelectMutArr(lines);
}

// --- the choice row: the sheet, or one kind added at once ---

void ProductBuyBar::clickToSelectType() {
    if (isActivity(m_page)) return;
    // Only "N" opens the sheet. Any other value, an empty one included, adds one piece at once.
    if (m_page->isSingle() == QLatin1String("N")) {
        LSActionView::sharedActionView()->showSelectViewWithData(m_page->dataDic(), m_page, false, false, {});
        return;
    }
    addSingleDirectly();
}

void ProductBuyBar::addSingleDirectly() {
    // The cart count is read again after an add that went wrong, before the next one goes.
    const QPointer<CartChangeGate> gate = m_gate->begin();
    // No gate means this add may not go now; nothing is sent.
    if (!gate) return;
    const QVariantMap record = m_page->dataDic();
    const QVariantMap fields = IdentityFields::mallUserAndVillageNow(
        {{QStringLiteral("productId"), Values::text(record, "productId")},
         {QStringLiteral("productName"), Values::text(record, "productName")},
         {QStringLiteral("productQuantity"), QString::number(1)},
         {QStringLiteral("specificationsCode"), QString()},
         {QStringLiteral("shoppingCartId"), QString()},
         {QStringLiteral("activitiesId"), SpecificationChoice::saleActivity(record)}});
    // The price is kept in fen as text, so 12.50 yuan becomes "1250". The empty map stands for no
    // chosen kind.
    const QString price =
        QString::number(ShopDetailOrderLines::unitPrice(record, {}, m_page->isSingle()).inFen());
    const QString productId = Values::text(record, "productId");
    // The reply may come after the page has closed, so the callbacks hold guarded pointers and
    // their own copies of the price and product id.
    const QPointer<ProductBuyBar> self(this);
    HttpTask* request = LSShoppingCartNetHelper::addProdcutIncrement(
        fields,
        [self, gate, price, productId](const QVariant& reply) {
            // The gate is told before the bar is checked, so it learns the outcome even when the
            // page has gone.
            ProductCartGate::replied(gate, reply, true);
            if (!self) return;
            self->addReplied(reply, Page::kDataError, true, [&] {
                self->addCartLine(addedCartLine(productId, reply, price));
                addToCartCount(1);
            });
        },
        [gate](const FailedRequest&) {
            ProductCartGate::failed(gate); // the add may have been made
            // A cancelled add says so too.
            ProgressHUD::showError(Page::kNetworkError, MallPageSupport::kErrorSeconds);
        });
    ProgressHUD::showWaitFor({request});
}

// --- add to cart ---

void ProductBuyBar::addToCart() {
    // The login check comes first: when it returns true, the tap ends here for normal and activity
    // products alike.
    if (m_page->isGoToLoginVC()) return;
    if (isActivity(m_page)) {
        if (UserInfoHelper::share()->getUserId().isEmpty()) return;
        addActivityProduct();
        return;
    }
    const QVariantMap attribute = m_page->attribute();
    const QVariantMap entry = attribute.value(MallProductFields::kEntries).toMap();
    // A product marked "Y" has no kinds to choose, so clickToSelectType goes on to add one piece
    // directly.
    if (needsSheet(m_page) || m_page->isSingle() == QLatin1String("Y")) {
        clickToSelectType();
        return;
    }
    // The entry can still be empty here when nothing was chosen and the choice row is hidden. Any
    // stock above 0 is enough to go on; the count is not compared, as it is in click, so a server
    // refusal is shown by addReplied.
    if (entry.isEmpty() || Values::integer(entry, "specificationsNumber") <= 0) {
        toast(Page::kNoStock);
        return;
    }
    // Taken after the checks above, so that a gate once begun is followed by a request whose
    // outcome is reported to it.
    const QPointer<CartChangeGate> gate = m_gate->begin();
    if (!gate) return;
    const QVariantMap record = m_page->dataDic();
    const QString count = Values::text(attribute, "productCount");
    const QVariantMap fields = IdentityFields::mallUserAndVillageNow(
        {{QStringLiteral("productId"), Values::text(record, "productId")},
         {QStringLiteral("productName"), Values::text(record, "productName")},
         {QStringLiteral("productQuantity"), count},
         {QStringLiteral("shoppingCartId"), m_page->cartId()},
         {QStringLiteral("specificationsCode"), Values::text(entry, "skuCode")},
         {QStringLiteral("activitiesId"), SpecificationChoice::saleActivity(record)}});
    const QString productId = Values::text(record, "productId");
    const QVariant price = SpecificationChoice::unitPrice(record, entry).inFen();
    // The same count text that was sent, as a number, so a successful add of 3 raises the stored
    // count by 3.
    const qint64 added = Numbers::saturatedInteger(count);
    const QPointer<ProductBuyBar> self(this);
    HttpTask* request = LSShoppingCartNetHelper::addProdcutIncrement(
        fields,
        [self, gate, productId, price, added](const QVariant& reply) {
            // Here 400 is a refusal like any other.
            ProductCartGate::replied(gate, reply, false);
            if (!self) return;
            self->addReplied(reply, QString(), false, [&] {
                self->addCartLine(addedCartLine(productId, reply, price));
                addToCartCount(added);
            });
        },
        [gate](const FailedRequest& failure) {
            ProductCartGate::failed(gate); // the add may have been made
            // A cancelled request shows no error, yet the gate has already been told of the
            // failure, because the server may have handled the add before the cancel.
            if (!failure.error.isCancelled())
                ProgressHUD::showError(Page::kNetworkError, MallPageSupport::kErrorSeconds);
        });
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

void ProductBuyBar::addActivityProduct() {
    const QPointer<CartChangeGate> gate = m_gate->begin();
    if (!gate) return;
    // An activity's ids and kind come from this record, not from dataDic, and the first entry
    // supplies the kind since no choice sheet is used.
    const QVariantMap product = m_page->productSpecificationsDic();
    const QVariantMap fields = IdentityFields::mallUserAndVillageNow(
        {{QStringLiteral("productId"), Values::text(product, "productId")},
         {QStringLiteral("productName"), Values::text(product, "productName")},
         {QStringLiteral("productQuantity"), QStringLiteral("1")},
         {QStringLiteral("specificationsCode"),
          Values::text(ShopDetailOrderLines::firstEntry(product), "skuCode")},
         {QStringLiteral("shoppingCartId"), QString()},
         {QStringLiteral("activitiesId"), Values::text(product, "activitiesId")}});
    const QPointer<ProductBuyBar> self(this);
    HttpTask* request = LSShoppingCartNetHelper::addProdcutIncrement(
        fields,
        [self, gate](const QVariant& reply) {
            ProductCartGate::replied(gate, reply, true);
            if (!self) return;
            // Just the count grows: unlike the other adds, no cart line is put into the page's
            // list.
            self->addReplied(reply, QString(), true, [] { addToCartCount(1); });
        },
        [gate](const FailedRequest& failure) {
            ProductCartGate::failed(gate); // the add may have been made
            if (!failure.error.isCancelled())
                ProgressHUD::showError(Page::kNetworkError, MallPageSupport::kErrorSeconds);
        });
    ProgressHUD::showWaitFor({request});
}

// --- buy now ---

void ProductBuyBar::click() {
    const QVariantMap record = m_page->dataDic();
    if (isActivity(m_page)) {
        const QVariantMap product = m_page->productSpecificationsDic();
        // Nobody logged in: nothing happens (no login page).
        if (UserInfoHelper::share()->getUserId().isEmpty()) return;
        if (Values::integer(ShopDetailOrderLines::firstEntry(product), "specificationsNumber") < 1) {
            toast(Page::kNoStock);
            return;
        }
        pushCheckout(ShopDetailOrderLines::activityLine(product, record),
                     Money::fromFen(product, "productPrice"));
        return;
    }
    if (m_page->isGoToLoginVC()) return;
    const QVariantMap attribute = m_page->attribute();
    const QVariantMap entry = attribute.value(MallProductFields::kEntries).toMap();
    if (needsSheet(m_page)) {
        clickToSelectType();
        return;
    }
    // The whole count has to be in stock: 2 left with a count of 3 shows the no-stock toast, while
    // 3 left goes to the checkout.
    if (Values::integer(entry, "specificationsNumber") < Values::integer(attribute, "productCount")) {
        toast(Page::kNoStock);
        return;
    }
    // Read once, so that the order line and its price are worked out from the same value.
    const QString isSingle = m_page->isSingle();
    pushCheckout(ShopDetailOrderLines::normalLine(record, attribute, isSingle),
                 ShopDetailOrderLines::orderPrice(record, attribute, isSingle));
}

void ProductBuyBar::pushCheckout(const QVariantMap& line, Money price) {
    NavigationController* nav = m_page->navigationController();
    // Checked before the checkout page is created, so no page is left without an owner.
    if (!nav) return;
    auto* checkout = new LSCurrentBuyViewController;
    // The price, product line and limit are set before the push, so the checkout page has them
    // when it is shown.
    checkout->setOrderPrice(price);
    checkout->setProducts({line});
    checkout->setIsZxLimit(true);
    nav->pushViewController(checkout, true);
}

// --- the count field ---

bool ProductBuyBar::textField(QLineEdit* field, const QString& replacementString) {
    // An empty replacement is a deletion and has to pass, or a full field could never be
    // corrected.
    if (replacementString.isEmpty()) return true;
    // Looks at the length before the change, so pasting "99" after a "9" passes and gives "999";
    // textFieldDidEndEditing then brings it down to "99".
    return !field || field->text().size() < kMaxFieldLength;
}

void ProductBuyBar::textFieldDidEndEditing(QLineEdit* field) {
    if (!field) return;
    // Empty text, letters or a number too big to convert all read as 0 and so end as "1". A value
    // from 2 to 98 stays as it was typed.
    const qint64 value = field->text().toLongLong();
    if (value <= 1)
        field->setText(QStringLiteral("1"));
    else if (value >= 99)
        field->setText(QStringLiteral("99"));
}
