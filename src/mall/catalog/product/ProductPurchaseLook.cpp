/*
 * Works out a look from a product record without touching a widget. of() reads the stock and sends
 * the record to the rules of its shop type; eightPm() and groupBuy() first set what their activity
 * has in common, then let the shelf status and the activity's state override it. Order matters:
 * later assignments replace earlier ones, and the first matching branch wins. Setting `over` to an
 * empty name hides the overlay, while leaving it unset keeps the one last shown.
 */
#include "ProductPurchaseLook.h"

#include "LSShopViewController.h"

#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"

namespace {
using Page = LSShopViewController;
const QString kNotStart = QStringLiteral("not_start");
const QString kHasBegun = QStringLiteral("has_begun");
const QString kHasEnded = QStringLiteral("has_ended");

void showStatus(ProductPurchaseLook& look, const QString& status, const QColor& colour, bool icon) {
    look.buttons = ProductPurchaseLook::Buttons::Status;
    look.status = status;
    look.statusColour = colour;
    look.statusIcon = icon;
}

// An activity product taken off the shelf: similar goods, no overlay, a countdown of nothing.
void offShelf(ProductPurchaseLook& look) {
    look.offer = ProductPurchaseLook::Offer::SameTypeOffShelf;
    look.over = QByteArray();
    look.countdown = 0;
}

void eightPm(ProductPurchaseLook& look, const QVariantMap& record, qint64 stock, bool usedUp) {
    look.badge = "shopDetail_qiang";
    look.timeStripShown = true;
    look.over = QByteArray();
    look.countdownShown = true;
    look.timeIcon = "shopDetail_wanBawillbeginimg";
    const QString state = Values::text(record, "activitiesState");
    const qint64 remain = Numbers::saturatedInteger(record.value(QStringLiteral("remainTime")));
    // Asked before the state, so a product off the shelf offers similar goods even while its
    // activity runs.
    if (Values::text(record, "productStatus") == QLatin1String("down")) {
        offShelf(look);
    } else if (state == kNotStart) {
        showStatus(look, Page::kNotStarted, Page::kAmber, true);
        look.countdown = remain;
    } else if (state == kHasEnded) {
        showStatus(look, Page::kEnded, Page::kGrey, false);
        look.timeStripShown = false;
        look.over = "shopDetail_eightEnd";
        look.countdown = 0;
    } else if (state == kHasBegun) {
        // Sold out is asked first: with no stock and a used-up quota the text is kSoldOut.
        if (stock < 1)
            showStatus(look, Page::kSoldOut, Page::kAmber, false);
        else if (usedUp)
            showStatus(look, Page::kTakenPart, Page::kAmber, false);
        else
            look.buttons = ProductPurchaseLook::Buttons::All;
        // Replaces the icon set at the top, which the other states keep.
        look.timeIcon = "shopDetail_wanBawillover";
        look.countdown = remain;
    }
}

void groupBuy(ProductPurchaseLook& look, const QVariantMap& record, qint64 stock, bool usedUp) {
    look.badge = "shopDetail_haoTuan";
    look.discount = Values::text(record, "productDiscount");
    look.timeStripShown = true;
    look.countdownShown = true;
    look.timeIcon = "shopDetail_clock";
    const QString state = Values::text(record, "activitiesState");
    const qint64 remain = Numbers::saturatedInteger(record.value(QStringLiteral("remainTime")));
    if (Values::text(record, "productStatus") == QLatin1String("down")) {
        offShelf(look);
    } else if (state == kHasBegun) {
        // The overlay is cleared branch by branch here, not at the top: a record on the shelf in
        // none of the three states but with stock leaves it as last shown.
        look.over = QByteArray();
        if (stock < 1)
            showStatus(look, Page::kSoldOut, Page::kAmber, false);
        else if (usedUp)
            showStatus(look, Page::kTakenPart, Page::kAmber, false);
        else
            look.buttons =
                ProductPurchaseLook::Buttons::All; // clear over their areas, which carry their look
        look.countdown = remain;
    } else if (state == kNotStart) {
        showStatus(look, Page::kNotStarted, Page::kAmber, true);
        look.timeIcon = "shopDetail_hourglass";
        look.over = QByteArray();
        look.countdown = remain;
    } else if (state == kHasEnded) {
        showStatus(look, Page::kEnded, Page::kGrey, false);
        look.timeStripShown = false;
        look.countdownShown = false;
        look.over = "shopDetail_haoTuanEnd";
        look.countdown = 0;
    } else if (stock < 1) {
        // Reached when the state is none of the three, so the stock alone decides.
        showStatus(look, Page::kSoldOut, Page::kAmber, false);
        look.over = QByteArray();
        look.timeStripShown = false;
        look.countdown = 0;
    }
}
} // namespace

bool ProductPurchaseLook::quotaUsedUp(const QVariant& limitCount) {
    if (!limitCount.isValid() || Foundation::isNull(limitCount)) return true;
    // Has to come before the number test, as -1 is below 0 and would count as used up.
    // ProductRequests::readQuota() gives this text for a product without a limit. "3" gives false
    // and "0" gives true.
    if (Foundation::textOf(limitCount) == QLatin1String("-1")) return false;
    return Numbers::saturatedInteger(limitCount) <= 0;
}

ProductPurchaseLook ProductPurchaseLook::of(int shopType, const QVariantMap& record, bool usedUp) {
    ProductPurchaseLook look;
    const qint64 stock = Numbers::saturatedInteger(record.value(QStringLiteral("stock")));
    if (shopType == kEightPm) {
        eightPm(look, record, stock, usedUp);
    } else if (shopType == kGroupBuy) {
        groupBuy(look, record, stock, usedUp);
    } else {
        // Any shop type other than the two activities ends here. Stock is asked first, so a
        // product both sold out and off the shelf gets SameType, not SameTypeOffShelf. The
        // discount, time strip and countdown stay unset.
        look.over = QByteArray();
        if (stock < 1)
            look.offer = Offer::SameType;
        else if (Values::text(record, "productStatus") == QLatin1String("down"))
            look.offer = Offer::SameTypeOffShelf;
    }
    return look;
}
