#include "ListCartBar.h"

#include "LSActionView.h"
#include "mall/catalog/parts/RecommendPrices.h"
#include "mall/member/MallPageSupport.h"
#include "mall/order/LSCartCount.h"
#include "mall/order/Mall_ShopCarViewController.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/MallRequest.h"
#include "net/ReplyEnvelope.h"
#include "net/ShownFor.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpTask.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Screen.h"
#include "shell/LSBaseViewController.h"
#include "shell/LSClassIfication.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

namespace {
const QString kProductId = QStringLiteral("productId");
const QString kPrice = QStringLiteral("productPrice");
const QString kCartId = QStringLiteral("shoppingCartId");
const QString kMallNum = QStringLiteral("productMallNum");

// The cart list of a cart reply's data, when it is a list.
QVariant cartlistOf(const QVariant& data) {
    return data.toMap().value(QStringLiteral("ebusiness")).toMap().value(QStringLiteral("cartlist"));
}

// The fields of a cart load.
QVariantMap cartFields() {
    return IdentityFields::mallUserAndVillageNow();
}
} // namespace

ListCartBar::ListCartBar(LSBaseViewController* page, Host* host, Rules rules)
    : QObject(page)
    , m_page(page)
    , m_host(host)
    , m_rules(rules)
    , m_freight(new CartFreightRule(this))
    , m_panel(new CartBarPanel(this)) {
    const QPointer<ListCartBar> self(this);
    connect(m_panel.data(), &CartBarPanel::doneTapped, this, &ListCartBar::choosedBtnChick);
    // The fee shows once the rule came, on a bar that shows the cart.
    connect(m_freight.data(), &CartFreightRule::came, this, [this] {
        if (m_cartLoaded) calculateFreight(m_allPrice);
    });
    m_step = new CartStepAct(page, [self](const CartChangeGate::Settled& settled) {
        if (self)
            self->rereadCart(settled);
        else
            settled(false);
    });
    connect(m_step.data(), &CartStepAct::stepped, this, &ListCartBar::stepDone);
    connect(m_step.data(), &CartStepAct::removed, this, &ListCartBar::deleteProduct);
    new ShownFor(
        page, ShownFor::Scope::Village,
        [self] {
            if (self) self->leaveChoice();
        },
        [self] {
            if (self && self->m_listLoader) self->start(self->m_listLoader);
        });
}

void ListCartBar::leaveChoice() {
    m_host->cartRows().clear();
    m_host->showCartRows();
    m_mirror.clear();
    m_handedBack.clear();
    m_allPrice = Money();
    m_freight->forget();
    m_cartLoaded = false;
    // The old choice's reloads are answered no more (the request layer drops them).
    m_reloading = false;
    m_reloadAgain = false;
    hideParts();
    if (m_page && m_page->loadFaildView()) m_page->loadFaildView()->hide();
}

// --- the bar ---

void ListCartBar::build(QWidget* parent, const QRect& frame) {
    m_panel->build(parent, frame, m_rules.badgeOffset, m_rules.scalesOnBuild);
}

void ListCartBar::scaleConstants(qreal factor) {
    m_panel->scaleConstants(factor);
}

void ListCartBar::hideParts() {
    m_panel->hideParts();
}

void ListCartBar::calculateFreight(Money total) {
    // A cart of unchosen pieces is not empty: its total is what a checkout takes, nothing.
    m_panel->show(total > Money() || hasPieces(), total, m_freight->known(), m_freight->rule());
}

void ListCartBar::updateShoppingCartNum(qint64 n, bool isRepeatNum) {
    LSCartCount::write(isRepeatNum ? n : Numbers::saturatedAdd(LSCartCount::stored(), n), true);
}

// --- loading the cart ---

void ListCartBar::getFreightWithVillageId(const QString& villageId) {
    m_freight->ask(villageId);
}

void ListCartBar::takeCartList(const QVariantList& cartlist) {
    updateShoppingCartNum(m_mirror.take(cartlist), true);
}

void ListCartBar::getMallShopCarData(std::function<void()> listLoader) {
    AppHTTPClient* client = AppHTTPClient::sharePravoCookie();
    const QPointer<ListCartBar> self(this);
    HttpTask* request = MallRequest::send(
        client, QStringLiteral("POST"), kCartPath, cartFields(),
        [self, listLoader](const QVariant& reply, const FailedRequest& failure) {
            if (!self || !self->m_page) return ProgressHUD::dismiss(self); // the page went meanwhile
            LSBaseViewController* page = self->m_page;
            const int width = Screen::width();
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
            if (listLoader) listLoader();
        });
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

void ListCartBar::start(std::function<void()> listLoader) {
    m_listLoader = listLoader;
    // The start loads the cart: a return to the page needs no reload of its own after it.
    m_reloadedSinceCovered = true;
    getFreightWithVillageId(UserInfoHelper::share()->getSelectVillageId());
    if (UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin)) {
        getMallShopCarData(std::move(listLoader));
        return;
    }
    updateShoppingCartNum(0, true);
    if (listLoader) listLoader();
}

void ListCartBar::retry(std::function<void()> listLoader) {
    if (!m_freight->known() && !m_freight->asking())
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
        m_allPrice = mirrorTotal();
        calculateFreight(m_allPrice);
    } else {
        hideParts();
    }
    if (!std::exchange(m_appeared, true)) return; // the start loads the cart
    if (loggedIn && !m_reloadedSinceCovered) ReflushMallData({});
}

void ListCartBar::ReflushMallData(const QVariantList& lines) {
    m_handedBack << lines;
    m_reloadedSinceCovered = true;
    // A reload that runs may have been answered before the change this one is for: this one
    // follows it.
    if (m_reloading) {
        m_reloadAgain = true;
        return;
    }
    m_reloading = true;
    const QPointer<ListCartBar> self(this);
    MallRequest::send(AppHTTPClient::sharePravoCookie(), QStringLiteral("POST"), kCartPath, cartFields(),
                      [self](const QVariant& reply, const FailedRequest& failure) {
                          if (!self) return;
                          self->m_reloading = false;
                          if (std::exchange(self->m_reloadAgain, false)) {
                              self->ReflushMallData({}); // the newer one answers, with every line handed
                              return;
                          }
                          const QVariantList handedBack = std::exchange(self->m_handedBack, {});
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
                          self->m_mirror.merge(handedBack);
                          self->rebuildRows();
                          if (!failure.isFailure()) ProgressHUD::dismiss(self);
                      });
}

// --- the rows ---

Money ListCartBar::mirrorTotal() const {
    return m_mirror.total();
}

bool ListCartBar::hasPieces() const {
    return m_mirror.hasPieces();
}

QVariantMap ListCartBar::enriched(const QVariantMap& product) const {
    return m_mirror.enriched(product);
}

void ListCartBar::ShoppingListAndShoppingCartData(const QVariantList& products) {
    QVariantList& rows = m_host->cartRows();
    for (const QVariant& product : products)
        rows << enriched(product.toMap());
    m_allPrice = mirrorTotal();
}

void ListCartBar::rebuildRows() {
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
    return -1;
}

void ListCartBar::changeRow(const QString& productId, const std::function<void(QVariantMap&)>& change) {
    const qsizetype index = rowOfProduct(productId);
    if (index < 0) return;
    QVariantList& rows = m_host->cartRows();
    QVariantMap row = rows.at(index).toMap();
    change(row);
    rows[index] = row;
    m_host->showCartRows();
}

void ListCartBar::wireRow(QPushButton* moreAddBtn, QPushButton* oneAddShopCallBtn,
                          QPushButton* oneSubShopCallBtn) {
    const auto wire = [this](QPushButton* button, void (ListCartBar::*action)(QPushButton*)) {
        if (!button) return;
        disconnect(button, nullptr, this, nullptr);
        connect(button, &QPushButton::clicked, this, [this, button, action] { (this->*action)(button); });
    };
    wire(moreAddBtn, &ListCartBar::clickAddToCart);
    wire(oneAddShopCallBtn, &ListCartBar::clickOneAddToCart);
    wire(oneSubShopCallBtn, &ListCartBar::clickOneSubToCart);
}

QVariantMap ListCartBar::getCellData(QPushButton* button) const {
    TableView* table = m_host->cartTable();
    if (!table) return {};
    for (QWidget* widget = button; widget; widget = widget->parentWidget())
        if (auto* cell = qobject_cast<TableViewCell*>(widget)) {
            const IndexPath path = table->indexPathForCell(cell);
            const QVariantList& rows = m_host->cartRows();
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
    // A removal takes the row's line id, else that of the product's line in the mirror.
    if (!row.isEmpty()) m_step->step(row, addShopCallFlag ? 1 : -1, m_mirror.lineIdFor(row));
}

void ListCartBar::rereadCart(const CartChangeGate::Settled& settled) {
    const QPointer<ListCartBar> self(this);
    MallRequest::send(AppHTTPClient::sharePravoCookie(), QStringLiteral("POST"), kCartPath, cartFields(),
                      [self, settled](const QVariant& reply, const FailedRequest& failure) {
                          const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
                          if (!self || failure.isFailure() ||
                              ReplyEnvelope::code(reply) != ReplyEnvelope::Success ||
                              !MallPageSupport::isMap(data))
                              return settled(false);
                          const QVariant cartlist = cartlistOf(data);
                          self->takeCartList(Values::list(cartlist)); // no list: an empty cart
                          self->rebuildRows();
                          settled(true);
                      });
}

void ListCartBar::stepDone(const QVariantMap& row, qint64 delta, const QString& cartId) {
    const QString productId = Values::text(row, kProductId);
    // The row as it stands now (a reload may have changed it since the tap).
    const qsizetype index = rowOfProduct(productId);
    const qint64 count = Numbers::saturatedAdd(
        Values::integer(index >= 0 ? m_host->cartRows().at(index).toMap() : row, kMallNum), delta);
    m_mirror.stepped(row, delta, count, cartId);
    changeRow(productId, [&](QVariantMap& current) {
        current.insert(kMallNum, QString::number(count));
        if (!cartId.isEmpty()) current.insert(kCartId, cartId);
    });
    m_allPrice = mirrorTotal();
    calculateFreight(m_allPrice);
    updateShoppingCartNum(delta, false);
}

void ListCartBar::deleteProduct(const QVariantMap& row, const QString& cartId) {
    m_mirror.removeLine(cartId);
    changeRow(Values::text(row, kProductId), [](QVariantMap& current) {
        current.insert(kMallNum, QStringLiteral("0"));
        current.insert(kCartId, QStringLiteral("0"));
    });
    m_allPrice = mirrorTotal();
    calculateFreight(m_allPrice);
    updateShoppingCartNum(-1, false);
}

// --- the specification sheet ---

void ListCartBar::clickAddToCart(QPushButton* button) {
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
    const qint64 added = Values::integer(result, kMallNum);
    const Money price = Money::fromFen(result, "addCartedProductPrice");
    const QString cartId = CartLinesMirror::namedLineId(result.value(kCartId));
    changeRow(Values::text(row, kProductId), [&](QVariantMap& current) {
        current.insert(kMallNum,
                       QString::number(Numbers::saturatedAdd(Values::integer(current, kMallNum), added)));
        if (!cartId.isEmpty()) current.insert(kCartId, cartId);
    });
    // The line of the kind added grows; a kind not yet in the cart gets a line of its own.
    m_mirror.added(row.value(kProductId), added, price, cartId);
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
    cart->setReflushMallDataBlock([self](const QVariantList& lines) {
        if (self) self->ReflushMallData(lines);
    });
    navigation->pushViewController(cart, true);
}
