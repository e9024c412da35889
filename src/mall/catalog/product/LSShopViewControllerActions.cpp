// The product page's actions: the choice row, add to cart, buy now, similar goods, the call
// menu, the pictures page, the reviews and the quantity field's rules.
#include "LSActionView.h"
#include "LSProductDetailController.h"
#include "LSShopViewController.h"

#include "ProductCartGate.h"
#include "ProductListLink.h"
#include "ShopDetailOrderLines.h"
#include "ShopDetailViews.h"
#include "SpecificationChoice.h"

#include "mall/member/LSEvaluateController.h"
#include "mall/member/MallPageSupport.h"
#include "mall/order/CartChangeGate.h"
#include "mall/order/LSCartCount.h"
#include "mall/order/LSCurrentBuyViewController.h"
#include "net/AppHTTPClient.h"
#include "net/FailedRequest.h"
#include "net/IdentityFields.h"
#include "net/MallProductFields.h"
#include "net/ReplyEnvelope.h"
#include "platform/app/Dialer.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpTask.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/controls/Toast.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Window.h"
#include "shell/LSShoppingCartNetHelper.h"
#include "store/UserInfoHelper.h"
#include "ui/PicAndTextActionSheet.h"
#include "ui/UIAlertTool.h"

#include <QDateTime>
#include <QLineEdit>

namespace {
constexpr int kMaxFieldLength = 2;

QVariantMap replyResult(const QVariant& reply) {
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

} // namespace

void LSShopViewController::toast(const QString& message) {
    QWidget* over = isViewLoaded() && view()->window() ? view()->window() : Window::keyWindow();
    if (over) Toast::show(over, message, kToastSeconds, Toast::Position::Bottom);
}

// An add's reply: 200 "操作成功" after `succeeded`, 300 the reply's message as a toast, 400 the
// shared re-login alert (where `relogin`), any other code `otherError` (the reply's message when
// empty) in the busy indicator.
void LSShopViewController::addReplied(const QVariant& reply, const QString& otherError, bool relogin,
                                      const std::function<void()>& succeeded) {
    const int code = ReplyEnvelope::code(reply);
    if (code == ReplyEnvelope::Success) {
        ProgressHUD::dismiss(this);
        succeeded();
        toast(kDone);
    } else if (code == ReplyEnvelope::Message) {
        ProgressHUD::dismiss(this);
        toast(ReplyEnvelope::message(reply));
    } else if (code == ReplyEnvelope::LoginTakenOver && relogin) {
        ProgressHUD::dismiss(this);
        UIAlertTool::showLoginOutAlertView(this, nullptr, nullptr, false);
    } else {
        ProgressHUD::showError(otherError.isEmpty() ? ReplyEnvelope::message(reply) : otherError,
                               MallPageSupport::kErrorSeconds);
    }
}

// --- the choice row: the sheet, or one kind added at once ---

void LSShopViewController::clickToSelectType() {
    if (m_shopType == kEightPm || m_shopType == kGroupBuy) return;
    if (m_isSingle == QLatin1String("N")) {
        LSActionView::sharedActionView()->showSelectViewWithData(m_dataDic, this, false, false, {});
        return;
    }
    addSingleDirectly();
}

void LSShopViewController::addSingleDirectly() {
    // The cart count is read again after an add that went wrong, before the next one goes.
    const QPointer<CartChangeGate> gate = m_cartGate->begin();
    if (!gate) return;
    const QVariantMap fields = IdentityFields::mallUserAndVillageNow(
        {{QStringLiteral("productId"), Values::text(m_dataDic, "productId")},
         {QStringLiteral("productName"), Values::text(m_dataDic, "productName")},
         {QStringLiteral("productQuantity"), QString::number(1)},
         {QStringLiteral("specificationsCode"), QString()},
         {QStringLiteral("shoppingCartId"), QString()},
         {QStringLiteral("activitiesId"), SpecificationChoice::saleActivity(m_dataDic)}});
    const QString price = QString::number(ShopDetailOrderLines::unitPrice(m_dataDic, {}, m_isSingle));
    const QString productId = Values::text(m_dataDic, "productId");
    const QPointer<LSShopViewController> self(this);
    HttpTask* request = LSShoppingCartNetHelper::addProdcutIncrement(
        fields,
        [self, gate, price, productId](const QVariant& reply) {
            ProductCartGate::replied(gate, reply, true);
            if (!self) return;
            self->addReplied(reply, kDataError, true, [&] {
                self->m_selectMutArr << addedCartLine(productId, reply, price);
                addToCartCount(1);
            });
        },
        [gate](const FailedRequest&) {
            ProductCartGate::failed(gate); // the add may have been made
            // A cancelled add says so too.
            ProgressHUD::showError(kNetworkError, MallPageSupport::kErrorSeconds);
        });
    ProgressHUD::showWaitFor({request});
}

// --- add to cart ---

void LSShopViewController::addToCart(QAbstractButton*) {
    if (isGoToLoginVC()) return;
    if (m_shopType == kEightPm || m_shopType == kGroupBuy) {
        if (UserInfoHelper::share()->getUserId().isEmpty()) return;
        addActivityProduct();
        return;
    }
    const QVariantMap entry = m_attribute.value(MallProductFields::kEntries).toMap();
    const bool nothingChosen = !m_attribute.contains(QStringLiteral("attributes"));
    const bool needsSheet = (nothingChosen && m_classView && !m_classView->isHidden()) ||
                            (!m_attribute.isEmpty() && entry.isEmpty());
    if (needsSheet || m_isSingle == QLatin1String("Y")) {
        clickToSelectType();
        return;
    }
    if (entry.isEmpty() || Values::integer(entry, "specificationsNumber") <= 0) {
        toast(kNoStock);
        return;
    }
    const QPointer<CartChangeGate> gate = m_cartGate->begin();
    if (!gate) return;
    const QString count = Values::text(m_attribute, "productCount");
    const QVariantMap fields = IdentityFields::mallUserAndVillageNow(
        {{QStringLiteral("productId"), Values::text(m_dataDic, "productId")},
         {QStringLiteral("productName"), Values::text(m_dataDic, "productName")},
         {QStringLiteral("productQuantity"), count},
         {QStringLiteral("shoppingCartId"), m_cartId},
         {QStringLiteral("specificationsCode"), Values::text(entry, "skuCode")},
         {QStringLiteral("activitiesId"), SpecificationChoice::saleActivity(m_dataDic)}});
    const QString productId = Values::text(m_dataDic, "productId");
    const QVariant price = SpecificationChoice::unitPrice(m_dataDic, entry);
    const qint64 added = Numbers::saturatedInteger(count);
    const QPointer<LSShopViewController> self(this);
    HttpTask* request = LSShoppingCartNetHelper::addProdcutIncrement(
        fields,
        [self, gate, productId, price, added](const QVariant& reply) {
            // Here 400 is a refusal like any other.
            ProductCartGate::replied(gate, reply, false);
            if (!self) return;
            self->addReplied(reply, QString(), false, [&] {
                self->m_selectMutArr << addedCartLine(productId, reply, price);
                addToCartCount(added);
            });
        },
        [gate](const FailedRequest& failure) {
            ProductCartGate::failed(gate); // the add may have been made
            if (!failure.error.isCancelled())
                ProgressHUD::showError(kNetworkError, MallPageSupport::kErrorSeconds);
        });
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

void LSShopViewController::addActivityProduct() {
    const QPointer<CartChangeGate> gate = m_cartGate->begin();
    if (!gate) return;
    const QVariantMap& product = m_productSpecificationsDic;
    const QVariantMap fields = IdentityFields::mallUserAndVillageNow(
        {{QStringLiteral("productId"), Values::text(product, "productId")},
         {QStringLiteral("productName"), Values::text(product, "productName")},
         {QStringLiteral("productQuantity"), QStringLiteral("1")},
         {QStringLiteral("specificationsCode"),
          Values::text(ShopDetailOrderLines::firstEntry(product), "skuCode")},
         {QStringLiteral("shoppingCartId"), QString()},
         {QStringLiteral("activitiesId"), Values::text(product, "activitiesId")}});
    const QPointer<LSShopViewController> self(this);
    HttpTask* request = LSShoppingCartNetHelper::addProdcutIncrement(
        fields,
        [self, gate](const QVariant& reply) {
            ProductCartGate::replied(gate, reply, true);
            if (!self) return;
            self->addReplied(reply, QString(), true, [] { addToCartCount(1); });
        },
        [gate](const FailedRequest& failure) {
            ProductCartGate::failed(gate); // the add may have been made
            if (!failure.error.isCancelled())
                ProgressHUD::showError(kNetworkError, MallPageSupport::kErrorSeconds);
        });
    ProgressHUD::showWaitFor({request});
}

// --- buy now ---

void LSShopViewController::click(QAbstractButton*) {
    if (m_shopType == kEightPm || m_shopType == kGroupBuy) {
        // Nobody logged in: nothing happens (no login page).
        if (UserInfoHelper::share()->getUserId().isEmpty()) return;
        if (Values::integer(ShopDetailOrderLines::firstEntry(m_productSpecificationsDic),
                            "specificationsNumber") < 1) {
            toast(kNoStock);
            return;
        }
        pushCheckout(ShopDetailOrderLines::activityLine(m_productSpecificationsDic, m_dataDic),
                     double(Values::integer(m_productSpecificationsDic, "productPrice")));
        return;
    }
    if (isGoToLoginVC()) return;
    const QVariantMap entry = m_attribute.value(MallProductFields::kEntries).toMap();
    const bool nothingChosen = !m_attribute.contains(QStringLiteral("attributes"));
    if ((nothingChosen && m_classView && !m_classView->isHidden()) ||
        (!m_attribute.isEmpty() && entry.isEmpty())) {
        clickToSelectType();
        return;
    }
    if (Values::integer(entry, "specificationsNumber") < Values::integer(m_attribute, "productCount")) {
        toast(kNoStock);
        return;
    }
    pushCheckout(ShopDetailOrderLines::normalLine(m_dataDic, m_attribute, m_isSingle),
                 ShopDetailOrderLines::orderPrice(m_dataDic, m_attribute, m_isSingle));
}

void LSShopViewController::pushCheckout(const QVariantMap& line, double price) {
    NavigationController* nav = navigationController();
    if (!nav) return;
    auto* checkout = new LSCurrentBuyViewController;
    checkout->setOrderPrice(price);
    checkout->setProducts({line});
    checkout->setIsZxLimit(true);
    nav->pushViewController(checkout, true);
}

// --- similar goods, the call menu, pictures, reviews ---

void LSShopViewController::showOtherProducts(QAbstractButton*) {
    ProductListLink::showSameType(this, m_dataDic);
}

void LSShopViewController::askOnlineClick() {
    Item item;
    item.setIcon(kPhoneIcon);
    item.setTitle(m_phoneStr);
    m_listData = {item};
    if (m_sheet) m_sheet->deleteLater();
    m_sheet = new PicAndTextActionSheet(m_listData, QString());
    m_sheet->setDelegate(this);
    m_sheet->showInView(view());
}

void LSShopViewController::didSelectIndex(qint64 index) {
    if (index < 0 || index >= m_listData.size()) return;
    const QString number = m_listData.at(index).title();
    // The platform's dialer offers the call (in place of a web view of no size).
    if (!number.isEmpty()) Dialer::shared()->openURL(QStringLiteral("tel:%1").arg(number));
}

void LSShopViewController::showDetailView() {
    NavigationController* nav = navigationController();
    if (!nav) return;
    auto* pictures = new LSProductDetailController;
    pictures->setImageUrls(m_imageArray);
    pictures->setTelNum(m_phoneStr);
    pictures->setShopDetail(this);
    pictures->setProductId(Values::text(m_dataDic, "productId"));
    pictures->setActivitId(Foundation::textOf(m_activitiesId));
    nav->pushViewController(pictures, true);
}

CartChangeGate* LSShopViewController::cartGate() {
    return m_cartGate->gate();
}

void LSShopViewController::clickComment() {
    NavigationController* nav = navigationController();
    if (!nav) return;
    nav->pushViewController(LSEvaluateController::initWithProductID(Foundation::textOf(m_productId)), true);
}

// --- the quantity field ---

bool LSShopViewController::textField(QLineEdit* field, int, int, const QString& replacementString) {
    if (replacementString.isEmpty()) return true;
    return !field || field->text().size() < kMaxFieldLength;
}

void LSShopViewController::textFieldDidEndEditing(QLineEdit* field) {
    if (!field) return;
    const qint64 value = field->text().toLongLong();
    if (value <= 1)
        field->setText(QStringLiteral("1"));
    else if (value >= 99)
        field->setText(QStringLiteral("99"));
}

// --- helpers no page calls ---

QString LSShopViewController::dateFormMatChange(const QString& time) {
    const QDateTime parsed = DateFormatter::parse(time, kTimeFormat);
    return parsed.isValid() ? DateFormatter::format(parsed, QStringLiteral("MM月dd日 HH点")) : QString();
}

QString LSShopViewController::configWithAttributeStr(const QString& text) {
    const qsizetype split = qMax<qsizetype>(0, text.size() - 3);
    return text.left(split).toHtmlEscaped() +
           QStringLiteral("<span style=\"color:#333333\">%1</span>").arg(text.mid(split).toHtmlEscaped());
}

void LSShopViewController::configLineView(QWidget* line) {
    ShopDetailViews::hairline(line);
}
