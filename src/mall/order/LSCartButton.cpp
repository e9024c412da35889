/*
 * Keeps a cart badge in step with notifications and opens the cart on a tap. Three observers feed
 * it: one sets the count, one adds to it, one removes it, and each first places the badge anew
 * through resetY. The count lives in the badge, the shared holder and the user defaults, so a
 * handler has to change all of them together. A tap passes the login check before a cart page is
 * pushed.
 */
#include "LSCartButton.h"

#include "CartListPage.h"
#include "LSCartCount.h"
#include "Mall_ShopCarViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/navigation/NavigationController.h"
#include "shell/BasePageSupport.h"
#include "shell/LSCartBadgeNumber.h"
#include "shell/PVAppDelegate.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"

namespace {
// Null when no navigation controller is selected; resetY copes with that.
ViewController* visiblePage() {
    NavigationController* navigation = PVAppDelegate::shared()->selectedNavigationController();
    return navigation ? navigation->visibleViewController() : nullptr;
}

QString countText(const QVariant& value) {
    return QString::number(Numbers::saturatedInteger(value));
}
} // namespace

LSCartButton::LSCartButton(QWidget* parent)
    : BadgeButton(parent) {
    setBadgeOffset(kDefaultBadgeOffset);
    connect(this, &QPushButton::clicked, this, &LSCartButton::pushCartMore);
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, NotificationNames::ChangeCaryBadge,
                        [this](const Notification& notification) { changeCartBadge(notification); });
    center->addObserver(this, NotificationNames::RemoveBadge,
                        [this](const Notification& notification) { removeBadge(notification); });
    center->addObserver(this, NotificationNames::RefuBadge,
                        [this](const Notification& notification) { refus(notification); });
    // The holder is filled from the stored count first, because the badge text is then read back
    // from the holder.
    LSCartBadgeNumber::shareBadge()->setCartNumber(QString::number(LSCartCount::stored()));
    setBadgeValue(LSCartBadgeNumber::shareBadge()->cartNumber());
    resetY();
}

LSCartButton::~LSCartButton() {
    // The observer closures capture this, so they have to be gone before the button is.
    NotificationCenter::defaultCenter()->removeObserver(this);
    disconnect(this, &QPushButton::clicked, this, &LSCartButton::pushCartMore);
}

// Posts no notification itself, so a handler that ends here does not set off another round.
void LSCartButton::keepBadge(const QString& text) {
    setBadgeValue(text);
    LSCartBadgeNumber::shareBadge()->setCartNumber(text);
    UserDefaults::standardUserDefaults()->setObject(text, UserDefaultsKeys::ShoppingCartProductNum);
}

void LSCartButton::refus(const Notification& notification) {
    resetY();
    keepBadge(countText(notification.object));
}

void LSCartButton::changeCartBadge(const Notification& notification) {
    resetY();
    // Adds to the number this button shows: a badge of "3" and an object of 2 give "5". An empty
    // badge counts as 0.
    keepBadge(QString::number(Numbers::saturatedAdd(Numbers::saturatedInteger(badgeValue()),
                                                    Numbers::saturatedInteger(notification.object))));
}

void LSCartButton::removeBadge(const Notification&) {
    resetY();
    setBadgeValue(QStringLiteral(""));
    LSCartBadgeNumber::shareBadge()->setCartNumber(QString());
    // The key is removed instead of set to "0"; LSCartCount::stored reads a missing value as 0.
    UserDefaults::standardUserDefaults()->removeObjectForKey(UserDefaultsKeys::ShoppingCartProductNum);
}

void LSCartButton::resetY() {
    const auto* page = dynamic_cast<const CartBadgePage*>(visiblePage());
    // The page receives the current offset and answers with the one it wants. Any other page, or
    // none, leaves the offset as it is.
    setBadgeOffset(page ? page->cartBadgeOffset(badgeOffset()) : badgeOffset());
}

bool LSCartButton::isGoToLoginVC() {
    if (UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin)) return false;
    if (NavigationController* navigation = PVAppDelegate::shared()->selectedNavigationController())
        BasePageSupport::isGoToLoginVC(navigation);
    // True even if no navigation controller was there to show the login pages, so the caller stops
    // in both cases.
    return true;
}

void LSCartButton::pushCartMore() {
    if (isGoToLoginVC()) return;
    NavigationController* navigation = PVAppDelegate::shared()->selectedNavigationController();
    if (!navigation) return;
    ViewController* visible = navigation->visibleViewController();
    auto* cart = new Mall_ShopCarViewController;
    if (auto* listPage = dynamic_cast<CartListPage*>(visible)) {
        // The list page belongs to the navigation stack; the callback does nothing once it is gone.
        const QPointer<ViewController> page(visible);
        // listPage points into the same object as page, so the check of the QPointer covers the
        // plain pointer too.
        cart->setReflushMallDataBlock([page, listPage](const QVariantList& summaries) {
            if (page) listPage->ReflushMallData(summaries);
        });
    }
    navigation->pushViewController(cart, true);
}
