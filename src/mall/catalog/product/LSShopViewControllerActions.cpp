// The product page's actions: similar goods, the call menu, the pictures page and the reviews; the
// choice row, add to cart, buy now and the quantity field's rules are its bottom bar's
// (ProductBuyBar).
#include "LSProductDetailController.h"
#include "LSShopViewController.h"

#include "ProductCartGate.h"
#include "ProductListLink.h"
#include "ShopDetailViews.h"

#include "mall/member/LSEvaluateController.h"
#include "mall/order/CartChangeGate.h"
#include "platform/app/Dialer.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Values.h"
#include "platform/ui/navigation/NavigationController.h"
#include "ui/PicAndTextActionSheet.h"

#include <QDateTime>

// --- the choice row, add to cart and buy now: the bottom bar's ---

void LSShopViewController::clickToSelectType() {
    m_bar->clickToSelectType();
}

void LSShopViewController::addToCart(QAbstractButton*) {
    m_bar->addToCart();
}

void LSShopViewController::click(QAbstractButton*) {
    m_bar->click();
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
    return ProductBuyBar::textField(field, replacementString);
}

void LSShopViewController::textFieldDidEndEditing(QLineEdit* field) {
    ProductBuyBar::textFieldDidEndEditing(field);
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
