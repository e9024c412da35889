/*
 * Checks what Look::of makes of a shop type, a product record and a quota flag, with no page or
 * server involved. line() flattens a look into one string, so a table row states the expected
 * result in one piece and a mismatch prints it in full. looks() then checks the discount and the
 * status colour, which the string leaves out, and quota() checks the flag that a limit count turns
 * into.
 */
#include "mall/catalog/product/ProductPurchaseLook.h"
#include "mall/catalog/product/LSShopViewController.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {
using Look = ProductPurchaseLook;

// The look in one line: offer, buttons (with the status), badge, strip, countdown shown, icon,
// overlay ("-" untouched, "" none) and countdown ("-" not started).
QString line(const Look& look) {
    // Tests the optional itself first: unset prints "-", while a set false prints "off". Leaving a
    // widget alone and hiding it are different results.
    const auto flag = [](const std::optional<bool>& shown) {
        return shown ? QString(*shown ? "on" : "off") : QString("-");
    };
    const QString offer = look.offer == Look::Offer::Buy        ? "buy"
                          : look.offer == Look::Offer::SameType ? "same"
                                                                : "same-off";
    // The status text is printed for the Status case alone, so a text set under the other two
    // would not show here.
    const QString buttons = look.buttons == Look::Buttons::AsTheyAre ? QString("as-is")
                            : look.buttons == Look::Buttons::All     ? QString("all")
                                                                     : QString("status " + look.status);
    // An empty name leaves its part blank. A countdown of 0 prints "0" and is a set value; "-"
    // means that none was given.
    return QStringList{offer,
                       buttons,
                       QString::fromLatin1(look.badge),
                       flag(look.timeStripShown),
                       flag(look.countdownShown),
                       QString::fromLatin1(look.timeIcon),
                       look.over ? QString::fromLatin1(*look.over) : QString("-"),
                       look.countdown ? QString::number(*look.countdown) : QString("-")}
        .join(" | ");
}
} // namespace

// What the product page shows of a purchase state, worked out on its own: the bar's offer and
// buttons and the strip over the pictures, for each shop type and activity state; what it leaves
// unset stays as the page last showed it.
class ProductPurchaseLookTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void looks_data() {
        QTest::addColumn<int>("shopType");
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<bool>("usedUp");
        QTest::addColumn<QString>("look");
        // Every record carries a remaining time of 90 and a discount, so a 0 or a missing discount
        // in a look comes from the rules and not from the record.
        const auto record = [](const char* state, qint64 stock, const char* status = "up") {
            return QVariantMap{{"activitiesState", state},
                               {"stock", stock},
                               {"productStatus", status},
                               {"remainTime", 90},
                               {"productDiscount", "3.5"}};
        };
        QTest::newRow("normal, in stock")
            << Look::kNormalProduct << record("", 5) << false << "buy | as-is |  | - | - |  |  | -";
        QTest::newRow("normal, sold out")
            << Look::kNormalProduct << record("", 0) << false << "same | as-is |  | - | - |  |  | -";
        // Off the shelf counts although 5 are in stock.
        QTest::newRow("normal, off the shelf") << Look::kNormalProduct << record("", 5, "down") << false
                                               << "same-off | as-is |  | - | - |  |  | -";
        QTest::newRow("8 pm, not started")
            << Look::kEightPm << record("not_start", 5) << false
            << "buy | status 即将开始 | shopDetail_qiang | on | on | shopDetail_wanBawillbeginimg |  | 90";
        QTest::newRow("8 pm, running")
            << Look::kEightPm << record("has_begun", 5) << false
            << "buy | all | shopDetail_qiang | on | on | shopDetail_wanBawillover |  | 90";
        // Same record as the row before; the flag alone turns all buttons into the status.
        QTest::newRow("8 pm, running, quota used up")
            << Look::kEightPm << record("has_begun", 5) << true
            << "buy | status 已参与 | shopDetail_qiang | on | on | shopDetail_wanBawillover |  | 90";
        QTest::newRow("8 pm, ended")
            << Look::kEightPm << record("has_ended", 5) << false
            << "buy | status 活动已结束 | shopDetail_qiang | off | on | shopDetail_wanBawillbeginimg | "
               "shopDetail_eightEnd | 0";
        // The shelf comes before the activity: the running state is passed over, no status is set
        // and the countdown is 0 in place of 90.
        QTest::newRow("8 pm, off the shelf")
            << Look::kEightPm << record("has_begun", 5, "down") << false
            << "same-off | as-is | shopDetail_qiang | on | on | shopDetail_wanBawillbeginimg |  | 0";
        QTest::newRow("group buy, running, sold out")
            << Look::kGroupBuy << record("has_begun", 0) << false
            << "buy | status 商品已售罄 | shopDetail_haoTuan | on | on | shopDetail_clock |  | 90";
        QTest::newRow("group buy, not started")
            << Look::kGroupBuy << record("not_start", 5) << false
            << "buy | status 即将开始 | shopDetail_haoTuan | on | on | shopDetail_hourglass |  | 90";
        // Unlike the 8 pm sale, the ended group buy hides the countdown along with the strip.
        QTest::newRow("group buy, ended")
            << Look::kGroupBuy << record("has_ended", 5) << false
            << "buy | status 活动已结束 | shopDetail_haoTuan | off | off | shopDetail_clock | "
               "shopDetail_haoTuanEnd | 0";
        // Without a state the stock decides: at 0 the strip goes and the countdown is 0.
        QTest::newRow("group buy, no state, sold out")
            << Look::kGroupBuy << record("", 0) << false
            << "buy | status 商品已售罄 | shopDetail_haoTuan | off | on | shopDetail_clock |  | 0";
        // Neither overlay nor countdown is touched: they stay as shown.
        QTest::newRow("group buy, no state, in stock")
            << Look::kGroupBuy << record("", 5) << false
            << "buy | as-is | shopDetail_haoTuan | on | on | shopDetail_clock | - | -";
    }
    void looks() {
        QFETCH(int, shopType);
        QFETCH(QVariantMap, record);
        QFETCH(bool, usedUp);
        QFETCH(QString, look);
        const Look worked = Look::of(shopType, record, usedUp);
        QCOMPARE(line(worked), look);
        // All records have a discount, but a look may carry it for a group buy alone.
        QCOMPARE(worked.discount.has_value(), shopType == Look::kGroupBuy);
        // Without a status there is no colour to check; grey is for the ended activity, amber for
        // the other three texts.
        if (worked.buttons == Look::Buttons::Status)
            QCOMPARE(worked.statusColour, worked.status == LSShopViewController::kEnded
                                              ? LSShopViewController::kGrey
                                              : LSShopViewController::kAmber);
    }

    void quota_data() {
        QTest::addColumn<QVariant>("limitCount");
        QTest::addColumn<bool>("usedUp");
        // A missing count is taken as used up, while the text "-1" means no limit. Numbers and
        // texts are both accepted, as 0 and "2" show.
        QTest::newRow("missing") << QVariant() << true;
        QTest::newRow("no limit") << QVariant("-1") << false;
        QTest::newRow("none left") << QVariant(0) << true;
        QTest::newRow("two left") << QVariant("2") << false;
    }
    void quota() {
        QFETCH(QVariant, limitCount);
        QFETCH(bool, usedUp);
        QCOMPARE(Look::quotaUsedUp(limitCount), usedUp);
    }
};

NW_TEST(ProductPurchaseLookTest)
#include "ProductPurchaseLookTest.moc"
