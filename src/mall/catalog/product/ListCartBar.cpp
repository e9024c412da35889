/*
 * Runs the cart strip under a product list: icon, total, delivery note and checkout button. A
 * local mirror of the server's cart, m_cartLines, feeds the list rows' counts and the total.
 * start() asks for the fee rule and the cart, and the list is loaded after the cart so that its
 * products can be matched with the mirror. Plus and minus taps pass m_changeGate, and an accepted
 * reply updates mirror, row, total and badge together. When a change stays unsettled the gate has
 * the cart read again; when the cart page hands lines back, ReflushMallData() reloads it.
 */
#include "ListCartBar.h"

#include "LSActionView.h"
#include "mall/catalog/parts/RecommendPrices.h"
#include "mall/member/MallPageSupport.h"
#include "mall/order/GoodsModel.h"
#include "mall/order/LSCartCount.h"
#include "mall/order/LSCurrentBuyViewController.h"
#include "mall/order/Mall_ShopCarLastCell.h"
#include "mall/order/Mall_ShopCarViewController.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/MallRequest.h"
#include "net/ReplyEnvelope.h"
#include "net/ShownFor.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpTask.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/controls/Toast.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "shell/LSBaseViewController.h"
#include "shell/LSClassIfication.h"
#include "shell/LSShoppingCartNetHelper.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

namespace {
const QString kProductId = QStringLiteral("productId");
const QString kQuantity = QStringLiteral("productQuantity");
const QString kPrice = QStringLiteral("productPrice");
const QString kCartId = QStringLiteral("shoppingCartId");
// Belongs to list rows, as text: the sum over all cart lines of the product. A mirror line holds
// its own count under "productQuantity" instead.
const QString kMallNum = QStringLiteral("productMallNum");
const QString kFullImage = QStringLiteral("mallHaveChooseShopCall");
const QString kEmptyImage = QStringLiteral("mallNoChooseShopCall");

// Whether a checkout takes a line of the cart reply: unless its "selected" says no (read as the
// cart page's lines read it). A line without one was never unchosen: the server's lines start
// chosen.
bool isChosen(const QVariantMap& line) {
    // A missing key gives an invalid QVariant here. The contains() test below comes first, so a
    // missing key reads as chosen whatever the model would make of an invalid value.
    const QVariant selected = line.value(GoodsModel::kSelectedKey);
    return !line.contains(GoodsModel::kSelectedKey) ||
           GoodsModel::fromDictionary({{GoodsModel::kSelectedKey, selected}}).isSelected;
}

// A row's unit price: "productPrice" + "sellingPrice" (a missing key counts 0).
Money unitPrice(const QVariantMap& row) {
    return Money::fromFen(row, kPrice) + Money::fromFen(row, "sellingPrice");
}

// A line of the cart's mirror, its price in fen as the cart's lines give it.
QVariantMap cartLine(const QVariant& productId, const QVariant& quantity, Money price, const QVariant& cartId) {
    // The price is stored in fen because mirrorTotal() reads it back with Money::fromFen() under
    // the same key.
    return {{kProductId, productId}, {kQuantity, quantity}, {kPrice, price.inFen()}, {kCartId, cartId}};
}

// The cart list of a cart reply's data, when it is a list.
QVariant cartlistOf(const QVariant& data) {
    // toMap() on a value that is not a map gives an empty map, so a reply lacking a level ends as
    // an invalid QVariant. Callers test or convert the result before they use it as a list.
    return data.toMap().value(QStringLiteral("ebusiness")).toMap().value(QStringLiteral("cartlist"));
}

// The fields of a cart load.
QVariantMap cartFields() {
    return IdentityFields::mallUserAndVillageNow();
}

void toastOver(ViewController* page, const QString& message) {
    // A reply can come when the page's view is in no window; the message is then dropped.
    if (page->isViewLoaded() && page->view()->window())
        Toast::show(page->view()->window(), message, ListCartBar::kToastSeconds, Toast::Position::Bottom);
}

// The reply to a cart change (plus, minus, the removal of the last unit): code 200 closes the busy
// indicator and answers true; 300 shows its "msg", 400 the shared re-login alert, any other code
// the error "数据异常".
bool changeAccepted(ViewController* page, const QVariant& reply) {
    // A false answer has only told the resident. The caller still has to settle the change gate,
    // which the step and the removal both do through changeUnsettled().
    switch (ReplyEnvelope::code(reply)) {
    case ReplyEnvelope::Success:
        ProgressHUD::dismiss(page);
        return true;
    case ReplyEnvelope::Message:
        ProgressHUD::dismiss(page);
        toastOver(page, ReplyEnvelope::message(reply));
        return false;
    case ReplyEnvelope::LoginTakenOver:
        ProgressHUD::dismiss(page);
        UIAlertTool::showLoginOutAlertView(page, {}, {}, false);
        return false;
    default:
        ProgressHUD::showError(MallPageSupport::kDataError, MallPageSupport::kErrorSeconds);
        return false;
    }
}

// A line id the server named, or "" for none ("0" is a row's "no line").
QString namedLineId(const QVariant& id) {
    // enriched() and deleteProduct() write "0" into rows that have no line. Without this mapping
    // that "0" would be sent to the server as the id of a line to remove.
    const QString text = Foundation::textOf(id);
    return text == QLatin1String("0") ? QString() : text;
}

// A change that never got its answer: a cancelled one says nothing (the resident cancelled it).
void changeFailed(const FailedRequest& failure) {
    if (!failure.error.isCancelled())
        ProgressHUD::showError(MallPageSupport::kNetworkError, MallPageSupport::kErrorSeconds);
}
} // namespace

ListCartBar::ListCartBar(LSBaseViewController* page, Host* host, Rules rules)
    : QObject(page)
    , m_page(page)
    , m_host(host)
    , m_rules(rules) {
    // The callbacks below can run after the bar is destroyed. A QPointer turns null then, where a
    // captured "this" would dangle.
    const QPointer<ListCartBar> self(this);
    // The gate gets its way of reading the cart again. It is answered in both cases, with false
    // when the bar is gone, so it is not left waiting for a result.
    m_changeGate = new CartChangeGate(page, [self](const CartChangeGate::Settled& settled) {
        if (self)
            self->rereadCart(settled);
        else
            settled(false);
    });
    // The first callback empties the bar, the second starts it again with the loader kept by
    // start(). Before the first start() there is no loader, and the second does nothing.
    new ShownFor(
        page, ShownFor::Scope::Village,
        [self] {
            if (self) self->leaveChoice();
        },
        [self] {
            if (self && self->m_listLoader) self->start(self->m_listLoader);
        });
}

// Drops what was known under the old choice: rows, mirror, handed-back lines, total and fee rule.
// m_listLoader is kept on purpose, since the restart set up in the constructor runs it.
void ListCartBar::leaveChoice() {
    m_host->cartRows().clear();
    m_host->showCartRows();
    m_cartLines.clear();
    m_unchosen.clear();
    m_handedBack.clear();
    m_allPrice = Money();
    m_freightDic.clear();
    m_freightKnown = false;
    // Left true, this flag would keep retry() from asking for the fee rule.
    m_freightAsking = false;
    m_cartLoaded = false;
    // The old choice's reloads are answered no more (the request layer drops them).
    m_reloading = false;
    // Both reload flags go down together. With m_reloading left true, the next ReflushMallData()
    // would merely mark a follow-up and send nothing itself.
    m_reloadAgain = false;
    hideParts();
    if (m_page && m_page->loadFaildView()) m_page->loadFaildView()->hide();
}

// --- the bar ---

void ListCartBar::build(QWidget* parent, const QRect& frame) {
    // Screens wider than 375 stretch the button and the text positions, not the height given in
    // the frame. A width of 450 gives 450 / 375 = 1.2; a width of 375 or less gives 1.0.
    const qreal factor = m_rules.scalesOnBuild && Screen::width() > 375 ? Screen::width() / 375.0 : 1.0;
    m_constants = {qreal(frame.height()), kChoosedBtnWidth * factor, kAllPriceTop * factor,
                   kNoCartMsgBottom * factor};
    m_bottomView = new QWidget(parent);
    m_bottomView->setObjectName(QStringLiteral("bottomView"));
    m_bottomView->setAttribute(Qt::WA_StyledBackground, true);
    // The "#bottomView" selector keeps background and border on the strip itself. Without a
    // selector, the rule would cascade to the labels and buttons inside it.
    m_bottomView->setStyleSheet(QStringLiteral("#bottomView { background: rgba(255, 255, 255, 0.7);"
                                               " border-top: 1px solid rgb(236, 236, 236); }"));
    m_bottomView->setGeometry(frame);
    m_cartBtnOutlet = new LSCartButton(m_bottomView);
    m_cartBtnOutlet->setObjectName(QStringLiteral("cartBtnOutlet"));
    m_cartBtnOutlet->setIconSize(QSize(36, 36));
    m_cartBtnOutlet->setFlat(true);
    m_cartBtnOutlet->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    m_cartBtnOutlet->setBadgeOffset(m_rules.badgeOffset);
    m_allPriceLbl = new QLabel(m_bottomView);
    m_allPriceLbl->setObjectName(QStringLiteral("allPriceLbl"));
    QFont priceFont = Font::systemFontOfSize(15);
    priceFont.setBold(true);
    m_allPriceLbl->setFont(priceFont);
    m_allPriceLbl->setStyleSheet(QStringLiteral("color: rgb(255, 80, 0);"));
    m_noFareLbl = new QLabel(m_bottomView);
    m_noFareLbl->setObjectName(QStringLiteral("noFareLbl"));
    m_noFareLbl->setFont(Font::systemFontOfSize(11));
    m_noFareLbl->setStyleSheet(QStringLiteral("color: rgb(120, 120, 120);"));
    m_noCartMsgLbl = new QLabel(m_bottomView);
    m_noCartMsgLbl->setObjectName(QStringLiteral("noCartMsgLbl"));
    m_noCartMsgLbl->setFont(Font::systemFontOfSize(14));
    m_noCartMsgLbl->setStyleSheet(QStringLiteral("color: rgb(150, 150, 150);"));
    m_choosedBtnOutlet = new QPushButton(QStringLiteral("去结算"), m_bottomView);
    m_choosedBtnOutlet->setObjectName(QStringLiteral("choosedBtnOutlet"));
    m_choosedBtnOutlet->setFocusPolicy(Qt::NoFocus);
    m_choosedBtnOutlet->setFont(Font::systemFontOfSize(16));
    m_choosedBtnOutlet->setStyleSheet(
        QStringLiteral("QPushButton { border: none; color: white; background: rgb(255, 192, 0); }"));
    connect(m_choosedBtnOutlet, &QPushButton::clicked, this, &ListCartBar::choosedBtnChick);
    // All five parts must exist by now, because layoutParts() uses them without null tests.
    layoutParts();
    // Text and button stay hidden until calculateFreight() runs, so a cart that is still loading
    // is not announced as empty.
    hideParts();
    m_cartBtnOutlet->setIcon(QIcon(Image::named(kEmptyImage)));
    m_cartBtnOutlet->setProperty("imageName", kEmptyImage);
}

// Multiplies the present values, so calls add up: 1.1 twice gives 1.21. It has to follow build(),
// which sets the constants anew and would discard an earlier factor.
void ListCartBar::scaleConstants(qreal factor) {
    m_constants.buttonViewHeight *= factor;
    m_constants.choosedBtnWidth *= factor;
    m_constants.allPriceTopLocation *= factor;
    if (m_bottomView) layoutParts();
}

void ListCartBar::layoutParts() {
    const QRect frame = m_bottomView->geometry();
    const int width = frame.width();
    const int height = qRound(m_constants.buttonViewHeight);
    // The bottom edge stays where it was and the strip grows upwards. A frame at y 600 with height
    // 50 and a new height of 55 moves to y 595, and the bottom remains at 650.
    m_bottomView->setGeometry(frame.x(), frame.y() + frame.height() - height, width, height);
    const int textX = 68;
    const int choosedWidth = int(m_constants.choosedBtnWidth);
    const int priceTop = int(m_constants.allPriceTopLocation);
    m_cartBtnOutlet->setGeometry(12, (height - 41) / 2, 41, 41);
    // The width is what remains between the icon and the button, less a gap of 8. A strip of 375
    // with a button of 100 leaves 375 - 68 - 100 - 8 = 199.
    m_allPriceLbl->setGeometry(textX, priceTop, width - textX - choosedWidth - 8, 20);
    m_noFareLbl->setGeometry(textX, priceTop + 21, width - textX - choosedWidth - 8, 16);
    // This label may run under the button's place, since calculateFreight() shows either the
    // message or the button. Its position is counted from the bottom edge, less its own height of
    // 20.
    m_noCartMsgLbl->setGeometry(textX, height - int(m_constants.noCarMsgLblBottonLocation) - 20,
                                width - textX - 8, 20);
    m_choosedBtnOutlet->setGeometry(width - choosedWidth, 0, choosedWidth, height);
}

void ListCartBar::hideParts() {
    // The cart icon is not in this list and stays visible. The null test is needed because
    // leaveChoice() and appear() can run before build() has made the parts.
    for (QWidget* part :
         {static_cast<QWidget*>(m_allPriceLbl.data()), static_cast<QWidget*>(m_noFareLbl.data()),
          static_cast<QWidget*>(m_noCartMsgLbl.data()), static_cast<QWidget*>(m_choosedBtnOutlet.data())})
        if (part) part->hide();
}

void ListCartBar::calculateFreight(Money total) {
    // A reply may arrive before the bar is built. Nothing is lost by returning, as the callers
    // keep the total in m_allPrice.
    if (!m_bottomView) return;
    // A cart of unchosen pieces is not empty: its total is what a checkout takes, nothing.
    const bool filled = total > Money() || hasPieces();
    const QString image = filled ? kFullImage : kEmptyImage;
    m_cartBtnOutlet->setIcon(QIcon(Image::named(image)));
    m_cartBtnOutlet->setProperty("imageName", image);
    m_choosedBtnOutlet->setVisible(filled);
    m_allPriceLbl->setVisible(filled);
    m_noFareLbl->setVisible(filled);
    m_noCartMsgLbl->setVisible(!filled);
    if (!filled) {
        m_noCartMsgLbl->setText(kEmptyCart);
        return;
    }
    m_allPriceLbl->setText(total.text());
    // Both values are worked out even while the fee rule is unknown and the dictionary is empty.
    // They are not used then, because m_freightKnown is tested first below.
    const Money fee = LSCurrentBuyViewController::feeFor(m_freightDic, total);
    const Money freeFrom = Money::fromFen(m_freightDic, "freightAmount");
    // A fee not known (its rule not loaded, or its call failed) is never shown as none.
    if (!m_freightKnown)
        m_noFareLbl->setText(Mall_ShopCarLastCell::kFeeUnknown);
    else if (!fee.isZero())
        m_noFareLbl->setText(QStringLiteral("满%1元免%2元配送费").arg(freeFrom.yuanText(), fee.yuanText()));
    else
        m_noFareLbl->setText(kNoFreight);
}

void ListCartBar::updateShoppingCartNum(qint64 n, bool isRepeatNum) {
    // With isRepeatNum true, n replaces the stored count; otherwise it is added to it. With 3
    // stored, (1, false) writes 4 and (1, true) writes 1. The saturating addition stops at the
    // limit where a plain one would overflow.
    LSCartCount::write(isRepeatNum ? n : Numbers::saturatedAdd(LSCartCount::stored(), n), true);
}

// --- loading the cart ---

void ListCartBar::getFreightWithVillageId(const QString& villageId) {
    const QPointer<ListCartBar> self(this);
    // Marks the request as under way, so that a retry() in the meantime does not send a second
    // one.
    m_freightAsking = true;
    MallRequest::send(AppHTTPClient::sharePravo(), QStringLiteral("POST"), kFreightPath,
                      IdentityFields::mallVillage(MallRequest::text(villageId)),
                      [self](const QVariant& reply, const FailedRequest& failure) {
                          if (!self) return;
                          self->m_freightAsking = false;
                          // After a failure or an unusable reply m_freightKnown stays false and
                          // the asking flag is already down, so a later retry() can ask again.
                          if (failure.isFailure()) return;
                          const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
                          if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success ||
                              !MallPageSupport::isMap(data))
                              return;
                          self->m_freightDic = data.toMap();
                          self->m_freightKnown = true;
                          // Cart and fee rule arrive in either order. If the cart came first, its
                          // note said the fee was unknown and is drawn again now. If the cart is
                          // still out, drawing would show an empty cart, so this waits.
                          if (self->m_cartLoaded) self->calculateFreight(self->m_allPrice);
                      });
}

void ListCartBar::takeCartList(const QVariantList& cartlist) {
    // The reply's list replaces the mirror as a whole; nothing is merged. The rows and m_allPrice
    // are not touched here, so a caller that already has rows on show follows with rebuildRows().
    m_cartLines.clear();
    m_unchosen.clear();
    qint64 count = 0;
    for (const QVariant& element : cartlist) {
        const QVariantMap line = element.toMap();
        // Priced as a checkout charges it: a promotion's line at its activity price.
        m_cartLines << cartLine(line.value(kProductId), line.value(kQuantity),
                                Mall_ShopCarViewController::salePrice(line), line.value(kCartId));
        // Mirror lines carry no "selected" field, so the choice is remembered here by line id for
        // mirrorTotal().
        if (!isChosen(line)) m_unchosen.insert(Values::text(line, kCartId));
        // Unchosen lines count towards the badge though not towards the total. A chosen line of 2
        // and an unchosen one of 3 give a badge of 5, while the total prices just the 2.
        count = Numbers::saturatedAdd(count, Values::integer(line, kQuantity));
    }
    updateShoppingCartNum(count, true);
}

// The first load. A cart, or a login the server knows no cart for, leads on to the list loader. A
// failed request or an unusable reply puts up the page's failure view instead, and m_cartLoaded
// stays as it was, so retry() can ask again.
void ListCartBar::getMallShopCarData(std::function<void()> listLoader) {
    AppHTTPClient* client = AppHTTPClient::sharePravoCookie();
    const QPointer<ListCartBar> self(this);
    HttpTask* request = MallRequest::send(
        client, QStringLiteral("POST"), kCartPath, cartFields(),
        [self, listLoader](const QVariant& reply, const FailedRequest& failure) {
            if (!self || !self->m_page) return ProgressHUD::dismiss(self); // the page went meanwhile
            LSBaseViewController* page = self->m_page;
            const int width = Screen::width();
            // The failure view starts below the navigation bar, so the bar's height is taken off
            // the screen's.
            const int height = Screen::height() - NavigationController::kContentTopUnderOpaqueBar;
            if (failure.isFailure()) {
                ProgressHUD::dismiss(self);
                page->addloadfaildViewWithYPoint(0, width, height, 1, MallPageSupport::kNetworkError);
                return;
            }
            const int code = ReplyEnvelope::code(reply);
            const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
            if (code == ReplyEnvelope::LoginTakenOver) {
                // The server knows no cart for this login: an empty one, and no alert.
                ProgressHUD::dismiss(self);
                updateShoppingCartNum(0, true);
            } else if (code == ReplyEnvelope::Success && MallPageSupport::isMap(data)) {
                ProgressHUD::dismiss(self);
                const QVariant cartlist = cartlistOf(data);
                if (MallPageSupport::isList(cartlist)) self->takeCartList(cartlist.toList());
            } else if (code == ReplyEnvelope::Success) {
                StatusMessage::show(MallPageSupport::kUpdating);
                page->addloadfaildViewWithYPoint(0, width, height, 0, MallPageSupport::kNothingFound);
                return;
            } else {
                ProgressHUD::dismiss(self);
                page->addloadfaildViewWithYPoint(0, width, height, 0, MallPageSupport::kDataError);
                return;
            }
            self->m_cartLoaded = true;
            // Runs after the mirror is filled, because enriched() takes the counts for the loaded
            // products from it.
            if (listLoader) listLoader();
        });
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

void ListCartBar::start(std::function<void()> listLoader) {
    // Kept as a copy for the restart after a change of village; the parameter itself may be moved
    // away below.
    m_listLoader = listLoader;
    // The start loads the cart: a return to the page needs no reload of its own after it.
    m_reloadedSinceCovered = true;
    getFreightWithVillageId(UserInfoHelper::share()->getSelectVillageId());
    if (UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin)) {
        getMallShopCarData(std::move(listLoader));
        return;
    }
    // Without a login no cart is requested: the badge goes to 0 and the list loads at once.
    // m_cartLoaded stays false, so a retry() after a login does fetch the cart.
    updateShoppingCartNum(0, true);
    if (listLoader) listLoader();
}

void ListCartBar::retry(std::function<void()> listLoader) {
    // Asks again for just what is missing. A rule already known or still on its way is not
    // requested twice, and a cart already loaded leads straight to the list loader.
    if (!m_freightKnown && !m_freightAsking)
        getFreightWithVillageId(UserInfoHelper::share()->getSelectVillageId());
    if (!m_cartLoaded && UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin)) {
        getMallShopCarData(std::move(listLoader));
        return;
    }
    if (listLoader) listLoader();
}

void ListCartBar::appear() {
    const bool loggedIn = UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin);
    // The bar shows the mirror at once, until the server's cart replaces it; a cart not yet known
    // is not said to be empty.
    if (m_cartLoaded || !loggedIn) {
        // Computed afresh from the mirror, so the bar does not depend on a total left from before
        // the page was covered.
        m_allPrice = mirrorTotal();
        calculateFreight(m_allPrice);
    } else {
        hideParts();
    }
    // std::exchange() returns the old value, which is false at the first appearance, and sets the
    // flag in the same step.
    if (!std::exchange(m_appeared, true)) return; // the start loads the cart
    // A return from the cart page that already handed its lines back has set
    // m_reloadedSinceCovered, so no second reload is sent here.
    if (loggedIn && !m_reloadedSinceCovered) ReflushMallData({});
}

void ListCartBar::ReflushMallData(const QVariantList& lines) {
    // Lines are collected until a reload is answered, so those from calls made while one is
    // running are not lost.
    m_handedBack << lines;
    m_reloadedSinceCovered = true;
    // A reload that runs may have been answered before the change this one is for: this one
    // follows it.
    if (m_reloading) {
        // One flag is enough however many calls come in: three calls during a running reload lead
        // to a single follow-up.
        m_reloadAgain = true;
        return;
    }
    m_reloading = true;
    const QPointer<ListCartBar> self(this);
    MallRequest::send(AppHTTPClient::sharePravoCookie(), QStringLiteral("POST"), kCartPath, cartFields(),
                      [self](const QVariant& reply, const FailedRequest& failure) {
                          if (!self) return;
                          // Must go down before the follow-up below, or that call would see a
                          // reload running and only mark itself again.
                          self->m_reloading = false;
                          if (std::exchange(self->m_reloadAgain, false)) {
                              self->ReflushMallData({}); // the newer one answers, with every line handed
                              return;
                          }
                          // Taken out before the reply is judged. On success these lines are
                          // dropped, since the server's own list is newer; they serve only when no
                          // cart came.
                          const QVariantList handedBack = std::exchange(self->m_handedBack, {});
                          // A failed request has no code of its own, so 0 stands in for it and
                          // leads to the handed-back lines, as a refused reply does.
                          const int code = failure.isFailure() ? 0 : ReplyEnvelope::code(reply);
                          const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
                          if (code == ReplyEnvelope::Success) {
                              if (!MallPageSupport::isMap(data)) return;
                              const QVariant cartlist = cartlistOf(data);
                              if (MallPageSupport::isList(cartlist)) self->takeCartList(cartlist.toList());
                              self->m_cartLoaded = true;
                              self->rebuildRows();
                              return;
                          }
                          // No cart from the server: what the page handed back is the best we know.
                          for (const QVariant& handed : handedBack) {
                              const QVariantMap line = handed.toMap();
                              const QString productId = Values::text(line, kProductId);
                              const QVariantMap kept = cartLine(line.value(kProductId), line.value(kQuantity),
                                                                Money::fromFen(line, kPrice), line.value(kCartId));
                              bool replaced = false;
                              // A handed-back line takes the place of the product's first mirror
                              // line, and its quantity replaces the old one. A mirror quantity of
                              // 2 and a handed one of 5 give 5, not 7.
                              for (QVariant& mirrored : self->m_cartLines) {
                                  if (Values::text(mirrored.toMap(), kProductId) != productId) continue;
                                  mirrored = kept;
                                  replaced = true;
                                  break;
                              }
                              // A product the mirror did not have yet gets a line at the end.
                              if (!replaced) self->m_cartLines << kept;
                          }
                          self->rebuildRows();
                          if (!failure.isFailure()) ProgressHUD::dismiss(self);
                      });
}

// --- the rows ---

Money ListCartBar::mirrorTotal() const {
    Money total;
    for (const QVariant& line : m_cartLines) {
        const QVariantMap cart = line.toMap();
        // Unchosen lines are skipped by line id. Two pieces at 1500 fen chosen and one at 800
        // unchosen give 3000.
        if (m_unchosen.contains(Values::text(cart, kCartId))) continue;
        total += Money::fromFen(cart, kPrice) * Values::integer(cart, kQuantity);
    }
    return total;
}

bool ListCartBar::hasPieces() const {
    // Looks at quantities alone, chosen or not. A line that has come down to 0 stays in the mirror
    // but does not make the cart count as filled.
    for (const QVariant& line : m_cartLines)
        if (Values::integer(line.toMap(), kQuantity) > 0) return true;
    return false;
}

// With lines A of 2 and B of 3 for one product, the row gets the count "5" and the id "B"; a
// product with no line gets "0" for both. Both keys are overwritten, so a row that went through
// here before can be passed again, as rebuildRows() does.
QVariantMap ListCartBar::enriched(const QVariantMap& product) const {
    // Every line of the product counts (one per kind); the last one's id is the row's.
    QVariantMap row = product;
    qint64 count = 0;
    QString cartId = QStringLiteral("0");
    const QString productId = Values::text(product, kProductId);
    for (const QVariant& line : m_cartLines) {
        const QVariantMap cart = line.toMap();
        if (Values::text(cart, kProductId) != productId) continue;
        count = Numbers::saturatedAdd(count, Values::integer(cart, kQuantity));
        cartId = Values::text(cart, kCartId);
    }
    row.insert(kMallNum, QString::number(count));
    row.insert(kCartId, cartId);
    return row;
}

void ListCartBar::ShoppingListAndShoppingCartData(const QVariantList& products) {
    // The products are appended, so further ones follow those already listed. The total is updated
    // but neither the bar nor the table is drawn here.
    QVariantList& rows = m_host->cartRows();
    for (const QVariant& product : products)
        rows << enriched(product.toMap());
    m_allPrice = mirrorTotal();
}

void ListCartBar::rebuildRows() {
    // Takes the rows out and leaves the host's list empty. The call below appends, so rows left in
    // place would appear twice.
    const QVariantList rows = std::exchange(m_host->cartRows(), {});
    m_allPrice = Money();
    ShoppingListAndShoppingCartData(rows);
    calculateFreight(m_allPrice);
    m_host->showCartRows();
}

qsizetype ListCartBar::rowOfProduct(const QString& productId) const {
    const QVariantList& rows = m_host->cartRows();
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (Values::text(rows.at(i).toMap(), kProductId) == productId) return i;
    // No row has this product. Callers have to test for it before they index the list.
    return -1;
}

void ListCartBar::changeRow(const QString& productId, const std::function<void(QVariantMap&)>& change) {
    const qsizetype index = rowOfProduct(productId);
    if (index < 0) return;
    QVariantList& rows = m_host->cartRows();
    // toMap() gives a copy, so the changed row must be written back below or the change would be
    // lost. When no row has the product, the callback is not run at all.
    QVariantMap row = rows.at(index).toMap();
    change(row);
    rows[index] = row;
    m_host->showCartRows();
}

void ListCartBar::wireRow(QPushButton* moreAddBtn, QPushButton* oneAddShopCallBtn,
                          QPushButton* oneSubShopCallBtn) {
    const auto wire = [this](QPushButton* button, void (ListCartBar::*action)(QPushButton*)) {
        if (!button) return;
        // Wiring the same button again would add a second connection, and one tap would then count
        // twice. Earlier connections from this button to the bar are dropped first.
        disconnect(button, nullptr, this, nullptr);
        // The row is not captured here. getCellData() finds it at the tap, from the cell the
        // button sits in at that moment.
        connect(button, &QPushButton::clicked, this, [this, button, action] { (this->*action)(button); });
    };
    wire(moreAddBtn, &ListCartBar::clickAddToCart);
    wire(oneAddShopCallBtn, &ListCartBar::clickOneAddToCart);
    wire(oneSubShopCallBtn, &ListCartBar::clickOneSubToCart);
}

QVariantMap ListCartBar::getCellData(QPushButton* button) const {
    TableView* table = m_host->cartTable();
    if (!table) return {};
    // Climbs from the button through its parents to the enclosing table cell, so it does not
    // depend on how deep the button is nested.
    for (QWidget* widget = button; widget; widget = widget->parentWidget())
        if (auto* cell = qobject_cast<TableViewCell*>(widget)) {
            const IndexPath path = table->indexPathForCell(cell);
            const QVariantList& rows = m_host->cartRows();
            // The rows may have become fewer since the cell was drawn, hence the bounds test. An
            // empty map means no row, and both tap handlers stop on it.
            return path.isValid() && path.row < rows.size() ? rows.at(path.row).toMap() : QVariantMap();
        }
    return {};
}

// --- plus, minus, removal ---

void ListCartBar::clickOneAddToCart(QPushButton* button) {
    chickOneShopCall(button, true);
}

void ListCartBar::clickOneSubToCart(QPushButton* button) {
    chickOneShopCall(button, false);
}

void ListCartBar::chickOneShopCall(QPushButton* button, bool addShopCallFlag) {
    if (!m_page || m_page->isGoToLoginVC()) return;
    const QVariantMap row = getCellData(button);
    // The gate is asked last. Once it lets a change begin, the outcome has to be reported to it,
    // so the checks that can end the tap early come before.
    if (row.isEmpty() || !m_changeGate->begin()) return;
    const qint64 delta = addShopCallFlag ? 1 : -1;
    // A minus that would leave nothing becomes a removal: 1 - 1 = 0 goes to deleteProduct(), while
    // 2 - 1 = 1 is sent as a step of "-1".
    if (Values::integer(row, kMallNum) + delta <= 0) {
        deleteProduct(row);
        return;
    }
    // "productQuantity" carries the step, "1" or "-1", and not the new count.
    const QVariantMap fields = IdentityFields::mallUserAndVillageNow(
        {{kProductId, Values::text(row, kProductId)},
         {QStringLiteral("productName"), Values::text(row, "productName")},
         {kQuantity, QString::number(delta)},
         {QStringLiteral("activitiesId"), Values::text(row, "activitiesId")},
         {QStringLiteral("specificationsCode"), QString()},
         {kCartId, QString()}});
    const QPointer<ListCartBar> self(this);
    // The row is captured by value, because the host's list may be rebuilt before the reply comes.
    HttpTask* request = LSShoppingCartNetHelper::addProdcutIncrement(
        fields,
        [self, row, delta](const QVariant& reply) {
            if (!self || !self->m_page) return ProgressHUD::dismiss(self); // the page went meanwhile
            if (!changeAccepted(self->m_page, reply)) return self->changeUnsettled(reply);
            toastOver(self->m_page, kDone);
            // Row, mirror and badge are brought up to date before the gate is told, so they
            // already hold the new count when it moves on.
            self->stepDone(row, delta, reply);
            self->m_changeGate->accepted();
        },
        [self](const FailedRequest& failure) {
            if (!self || !self->m_page) {
                // The change may have been made: the badge follows the server's count.
                LSCartCount::resync();
                return ProgressHUD::dismiss(self); // the page went meanwhile
            }
            changeFailed(failure);
            self->m_changeGate->unsettled();
        });
    ProgressHUD::showWaitFor({request});
}

void ListCartBar::changeUnsettled(const QVariant& reply) {
    // With the login taken over, a read at once cannot be expected to bring a cart, and
    // rereadCart() would report it as failed. It is put off until the next change.
    m_changeGate->unsettled(ReplyEnvelope::code(reply) == ReplyEnvelope::LoginTakenOver
                                ? CartChangeGate::ReadAgain::AtNextChange
                                : CartChangeGate::ReadAgain::Now);
}

void ListCartBar::rereadCart(const CartChangeGate::Settled& settled) {
    const QPointer<ListCartBar> self(this);
    MallRequest::send(AppHTTPClient::sharePravoCookie(), QStringLiteral("POST"), kCartPath, cartFields(),
                      [self, settled](const QVariant& reply, const FailedRequest& failure) {
                          const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
                          // A failed read leaves mirror and rows as they are. Each path through
                          // this callback calls settled once, so the gate gets its answer.
                          if (!self || failure.isFailure() ||
                              ReplyEnvelope::code(reply) != ReplyEnvelope::Success ||
                              !MallPageSupport::isMap(data))
                              return settled(false);
                          const QVariant cartlist = cartlistOf(data);
                          self->takeCartList(Values::list(cartlist)); // no list: an empty cart
                          // The rows get the fresh counts before the gate hears that the cart is
                          // settled.
                          self->rebuildRows();
                          settled(true);
                      });
}

void ListCartBar::stepDone(const QVariantMap& row, qint64 delta, const QVariant& reply) {
    // The id sits at data, result, "shoppingCartId". A missing level yields an empty text, which
    // the code below treats as "no line named".
    const QString cartId = namedLineId(
        reply.toMap().value(ReplyEnvelope::Data).toMap().value(ReplyEnvelope::Result).toMap().value(kCartId));
    const Money price = unitPrice(row);
    const QString productId = Values::text(row, kProductId);
    // The row as it stands now (a reload may have changed it since the tap).
    const qsizetype index = rowOfProduct(productId);
    // The step is added to the present count, not the one at the tap. A row that showed 2, was
    // reloaded to 4 and gets a plus ends at 5. If the row is gone, the tapped copy supplies the
    // count.
    const qint64 count = Numbers::saturatedAdd(
        Values::integer(index >= 0 ? m_host->cartRows().at(index).toMap() : row, kMallNum), delta);
    // The line the reply names changes by one; a line it names that the cart did not have is new
    // (the row's piece at the row's price: a promotion's line is a line of its own); without a
    // name, the product's first line; else it is new.
    qsizetype at = -1;
    bool productHasLine = false;
    // There is no early exit: the first line with the named id is kept in "at", while
    // productHasLine has to be gathered from the lines as a whole.
    for (qsizetype i = 0; i < m_cartLines.size(); ++i) {
        const QVariantMap line = m_cartLines.at(i).toMap();
        if (at < 0 && !cartId.isEmpty() && Values::text(line, kCartId) == cartId) at = i;
        productHasLine |= Values::text(line, kProductId) == productId;
    }
    // Searches by product only when the reply names no line. A named id that was not found must
    // not fall back to another line of the same product.
    for (qsizetype i = 0; i < m_cartLines.size() && at < 0 && cartId.isEmpty(); ++i)
        if (Values::text(m_cartLines.at(i).toMap(), kProductId) == productId) at = i;
    // A line the cart gave keeps its price (a promotion's is its activity price), and its id when
    // the reply names none.
    if (at >= 0) {
        QVariantMap line = m_cartLines.at(at).toMap();
        // A line can reach 0 while the product has pieces in another line. It stays in the mirror
        // and adds nothing to the total.
        line.insert(kQuantity, Numbers::saturatedAdd(Values::integer(line, kQuantity), delta));
        if (!cartId.isEmpty()) line.insert(kCartId, cartId);
        m_cartLines[at] = line;
    } else {
        // If the product already has another line, the new one holds just the step. If it has
        // none, the row's count is taken: a plus that brings the row to 3 gives a line of 3,
        // keeping mirror and row in agreement.
        m_cartLines << cartLine(row.value(kProductId), productHasLine ? delta : qMax<qint64>(count, delta),
                                price, cartId);
    }
    changeRow(productId, [&](QVariantMap& current) {
        current.insert(kMallNum, QString::number(count));
        if (!cartId.isEmpty()) current.insert(kCartId, cartId);
    });
    m_allPrice = mirrorTotal();
    calculateFreight(m_allPrice);
    // The step is added to the stored badge count; a minus passes -1.
    updateShoppingCartNum(delta, false);
}

// The removal of the row's line: the row's id, else the id of the product's line in the mirror.
// With none known the removal would remove nothing: the cart is read again instead.
void ListCartBar::deleteProduct(const QVariantMap& row) {
    QString cartId = namedLineId(row.value(kCartId));
    // The loop runs on until a line of the product yields a usable id, then changes nothing more.
    // The row's own id wins if it has one.
    for (const QVariant& line : std::as_const(m_cartLines))
        if (cartId.isEmpty() && Values::text(line.toMap(), kProductId) == Values::text(row, kProductId))
            cartId = namedLineId(line.toMap().value(kCartId));
    if (cartId.isEmpty()) {
        m_changeGate->unsettled();
        m_changeGate->linesKnown(); // the busy indicator while it reads
        return;
    }
    AppHTTPClient* client = AppHTTPClient::sharePravo();
    const QPointer<ListCartBar> self(this);
    HttpTask* request =
        MallRequest::send(client, QStringLiteral("POST"), kDeletePath, QVariantMap{{kCartId, cartId}},
                          [self, row, cartId](const QVariant& reply, const FailedRequest& failure) {
                              if (!self || !self->m_page) {
                                  if (failure.isFailure()) LSCartCount::resync(); // it may have been made
                                  return ProgressHUD::dismiss(self);              // the page went
                              }
                              if (failure.isFailure()) {
                                  changeFailed(failure);
                                  return self->m_changeGate->unsettled();
                              }
                              if (!changeAccepted(self->m_page, reply)) return self->changeUnsettled(reply);
                              QVariantList& lines = self->m_cartLines;
                              for (qsizetype i = 0; i < lines.size(); ++i) {
                                  // The line is matched by the id that was sent, which may have
                                  // come from the mirror and not from the row.
                                  if (Values::text(lines.at(i).toMap(), kCartId) != cartId) continue;
                                  lines.removeAt(i);
                                  break;
                              }
                              // The row falls back to the values enriched() gives a product
                              // without a line, so the next plus starts from 0.
                              self->changeRow(Values::text(row, kProductId), [](QVariantMap& current) {
                                  current.insert(kMallNum, QStringLiteral("0"));
                                  current.insert(kCartId, QStringLiteral("0"));
                              });
                              self->m_allPrice = self->mirrorTotal();
                              self->calculateFreight(self->m_allPrice);
                              // The removal is reached from a minus on the last piece, so one
                              // piece leaves the badge: 5 becomes 4.
                              updateShoppingCartNum(-1, false);
                              self->m_changeGate->accepted();
                          });
    ProgressHUD::showWaitFor({request});
}

// --- the specification sheet ---

void ListCartBar::clickAddToCart(QPushButton* button) {
    // The change gate is not asked here, since the tap itself changes nothing in the cart. What
    // the sheet adds comes back through sheetAdded().
    if (!m_page || m_page->isGoToLoginVC()) return;
    const QVariantMap row = getCellData(button);
    if (!row.isEmpty()) getSpecificationData(row);
}

void ListCartBar::getSpecificationData(const QVariantMap& row) {
    // Only the previous specification request goes: other requests of the shared client run on.
    if (m_manager) m_manager->cancel();
    const QPointer<ListCartBar> self(this);
    // A row priced by its activity sells its kinds in it; any other row at their own prices.
    const bool inActivity = m_rules.rowsShowActivityPrice && RecommendPrices::activityPrice(row).has_value();
    // Kept so that the next tap can cancel this request; otherwise two quick taps could bring up
    // two sheets.
    m_manager = LSClassIfication::getSkuOptions(
        Values::text(row, kProductId), inActivity ? Values::text(row, "activitiesId") : QString(),
        inActivity ? Values::text(row, "skuCode") : QString(),
        [self, row](const QVariant& reply) {
            if (!self || !self->m_page) return;
            const QVariantMap envelope = reply.toMap();
            const QVariant data = envelope.value(ReplyEnvelope::Data);
            if (Foundation::textOf(envelope.value(ReplyEnvelope::Code)) == QLatin1String("200")) {
                if (!MallPageSupport::isMap(data)) {
                    StatusMessage::show(MallPageSupport::kUpdating);
                    return;
                }
                QVariantMap sheet = data.toMap().value(ReplyEnvelope::Result).toMap();
                // The row's values are laid over the reply's, replacing equal keys, so the sheet
                // shows the product as the list does. The row's "listImg" goes in under the
                // sheet's key "productImgUrl".
                sheet.insert(kPrice, row.value(kPrice));
                sheet.insert(QStringLiteral("productImgUrl"), row.value(QStringLiteral("listImg")));
                sheet.insert(kProductId, row.value(kProductId));
                sheet.insert(QStringLiteral("productName"), row.value(QStringLiteral("productName")));
                if (self->m_rules.sheetCarriesStock)
                    sheet.insert(QStringLiteral("stock"), row.value(QStringLiteral("stock")));
                sheet.insert(QStringLiteral("limitCount"), QStringLiteral("-1"));
                LSActionView::sharedActionView()->showSelectViewWithData(
                    sheet, self->m_page, true, false,
                    [self, row](qint64 cartCount, const QVariantMap& result) {
                        // The sheet is a shared view and may answer after the bar is gone, hence
                        // the test.
                        if (self) self->sheetAdded(row, cartCount, result);
                    });
                return;
            }
            if (ReplyEnvelope::code(reply) == ReplyEnvelope::LoginTakenOver) {
                ProgressHUD::dismiss(self);
                UIAlertTool::showLoginOutAlertView(self->m_page, {}, {}, false);
                return;
            }
            StatusMessage::show(MallPageSupport::kDataError);
        },
        {});
}

void ListCartBar::sheetAdded(const QVariantMap& row, qint64 cartCount, const QVariantMap& result) {
    // Two counts arrive. "added" is what this sheet put in and goes onto row and line, while
    // cartCount is written below as the whole badge number. A row at 2 with 3 added shows 5.
    const qint64 added = Values::integer(result, kMallNum);
    const Money price = Money::fromFen(result, "addCartedProductPrice");
    const QString cartId = namedLineId(result.value(kCartId));
    changeRow(Values::text(row, kProductId), [&](QVariantMap& current) {
        current.insert(kMallNum,
                       QString::number(Numbers::saturatedAdd(Values::integer(current, kMallNum), added)));
        if (!cartId.isEmpty()) current.insert(kCartId, cartId);
    });
    // The line of the kind added grows; a kind not yet in the cart gets a line of its own.
    bool grown = false;
    for (QVariant& line : m_cartLines) {
        QVariantMap cart = line.toMap();
        // Lines are matched by id alone. Without an id the product is not used as a fallback, as
        // it is in stepDone(), because the product's existing line may be of another kind.
        if (cartId.isEmpty() || Values::text(cart, kCartId) != cartId) continue;
        cart.insert(kQuantity, Numbers::saturatedAdd(Values::integer(cart, kQuantity), added));
        line = cart;
        grown = true;
        break;
    }
    if (!grown) m_cartLines << cartLine(row.value(kProductId), added, price, cartId);
    // Computed after the mirror has grown, so the bar's total includes the pieces just added.
    m_allPrice = mirrorTotal();
    calculateFreight(m_allPrice);
    updateShoppingCartNum(cartCount, true);
}

// --- the cart page ---

void ListCartBar::choosedBtnChick() {
    NavigationController* navigation = m_page ? m_page->navigationController() : nullptr;
    if (!navigation) return;
    auto* cart = new Mall_ShopCarViewController;
    const QPointer<ListCartBar> self(this);
    // Set before the page is pushed, so it is in place from the start. The lines handed back lead
    // to a reload and are used themselves only if that reload brings no cart.
    cart->setReflushMallDataBlock([self](const QVariantList& lines) {
        if (self) self->ReflushMallData(lines);
    });
    navigation->pushViewController(cart, true);
}
