/*
 * Drives a single page object through show, tap and close, and reads the result back from the live
 * widgets. Each test builds a record with a "card" and a "cash" entry, passes it to the page over
 * the root tab bar, and then looks up labels and parts of the card by object name. The page and
 * the application state are rebuilt before each data row, so a packet can only influence another
 * one shown in the same test. Frames that depend on the slide are awaited, while starting frames
 * are read right after the call that shows the page. Closing and web requests travel as
 * notifications, which some tests post or observe themselves.
 */
#include "door/DoorScenes.h"
#include "door/PVNewOpenDoorRedVC.h"
#include "door/PVNewOpenDoorRedView.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/views/Screen.h"
#include "shell/LSTabBarViewController.h"
#include "shell/PVAppDelegate.h"
#include "shell/ShellScenes.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

namespace {
// What a label shows, rich text or not.
QString labelShows(const QLabel* label) {
    if (label->textFormat() == Qt::PlainText) return label->text();
    QTextDocument document;
    // Parsing the markup and taking the plain text leaves what a person reads, so expectations
    // stay independent of the font and colour tags around a value.
    document.setHtml(label->text());
    return document.toPlainText();
}

// Starts from a complete discount coupon and lets the caller override single keys. With
// {"discount", "8.5"} and {"prerequisite", "50"} the type stays "_card_disc" and the shop, dates
// and tips keep their defaults.
QVariantMap prizeCoupon(const QVariantMap& fields) {
    QVariantMap card{{"type", "_card_disc"}, {"url", ""},           {"sName", "栖木花园店"},
                     {"cname", "栖木便利"},  {"tips", "开门有礼"},  {"st", "2024-01-01"},
                     {"et", "2030-12-31"},   {"prerequisite", "0"}, {"discount", "8"},
                     {"lessPrice", ""},      {"gifName", ""},       {"giftNum", ""},
                     {"giftUnit", ""},       {"icon", ""},          {"logo", ""}};
    // Inserting under an existing key replaces its value, so an override wins over the default,
    // whatever its type: couponTap passes a null "url" this way.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        card.insert(it.key(), it.value());
    return card;
}

// The price is a number here and a string in secondPacket; both have to come out with two
// decimals.
const QVariantMap kCash{{"price", 1.88}, {"wel", "恭喜您获得开门红包"}, {"tips", "现金已存入您的钱包"}};
} // namespace

// The red-packet page shown over the root tab bar: the card's parts and heights, the coupon kinds
// and their values, closing by the close button and a linked coupon only, and a second packet.
class RedPacketTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PVNewOpenDoorRedVC> m_page;

    PVNewOpenDoorRedView* card() const { return m_page->card(); }
    // findChild searches all descendants and returns null when none has this name and type, so the
    // names used in the tests must match the object names set in the view.
    QLabel* label(const char* name) const { return card()->findChild<QLabel*>(name); }
    QWidget* part(const char* name) const { return card()->findChild<QWidget*>(name); }
    void show(const QVariantMap& record) {
        m_page->showInViewController(PVAppDelegate::shared()->tabbarVC(), {}, QColor::fromRgbF(0, 0, 0, 0.2),
                                     record);
    }
    QRect centred() const {
        // Held as qreal so that halving keeps the fraction and rounding happens once, in toRect().
        // A card of 316 on a screen 667 high would start at 175.5 and be compared at 176.
        const qreal height = m_page->contentHeight();
        return QRectF(0, (Screen::height() - height) / 2, Screen::width(), height).toRect();
    }

private Q_SLOTS:
    // Qt Test runs this before every data row, not just once per test function.
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        registerShellScenes();
        registerDoorScenes();
        // The tab bar has to be in place before show(), which takes tabbarVC() as the presenting
        // controller.
        PVAppDelegate::shared()->setTabbarcontrollerAsRoot();
        m_page = std::make_unique<PVNewOpenDoorRedVC>(PVAppDelegate::shared());
    }
    void cleanup() { m_page.reset(); }

    // The card's height follows the parts won; it comes from above the screen to the middle.
    void heights_data() {
        QTest::addColumn<bool>("withCoupon");
        QTest::addColumn<bool>("withCash");
        QTest::addColumn<int>("height");
        // The four heights are sums: 191 for the bare card, 135 more for a coupon and 125 more for
        // cash. Both give 191 + 135 + 125 = 451; a change to one part's height therefore touches
        // two rows.
        QTest::newRow("coupon and cash") << true << true << 451;
        QTest::newRow("coupon only") << true << false << 326;
        QTest::newRow("cash only") << false << true << 316;
        QTest::newRow("neither") << false << false << 191;
    }
    void heights() {
        QFETCH(bool, withCoupon);
        QFETCH(bool, withCash);
        QFETCH(int, height);
        const QVariant null = Foundation::null();
        // A coupon not won is an explicit null under "card", whereas cash not won is left out
        // below, so both forms of absence are exercised.
        QVariantMap record{{"card", withCoupon ? QVariant(prizeCoupon({})) : null}};
        if (withCash) record.insert("cash", kCash); // a missing part counts as not won
        show(record);
        QVERIFY(m_page->presentingViewController());
        // Compared without waiting, because the starting frame, one full screen height above,
        // exists only until the event loop advances the slide.
        QCOMPARE(m_page->contentView()->geometry(), QRect(0, -Screen::height(), Screen::width(), height));
        QTRY_COMPARE(m_page->contentView()->geometry(), centred());
        QCOMPARE(card()->height(), height);
        QCOMPARE(card()->prefrenceRedViewHeight(), withCoupon ? 135 : 0);
        QCOMPARE(card()->moneyRedViewHeight(), withCash ? 125 : 0);
        QCOMPARE(part("prefrenceRedViewOutlet")->isVisible(), withCoupon);
        QCOMPARE(part("moneyRedViewOutlet")->isVisible(), withCash);
        // This image goes with the coupon, not with the cash: in the "cash only" row the money
        // part is visible and the image is not.
        QCOMPARE(part("moneyRedViewLineImgOutlet")->isVisible(), withCoupon);
        if (withCash) {
            QCOMPARE(labelShows(label("redMoneyLblOutlet")), QStringLiteral("1.88元"));
            QCOMPARE(label("tavimoBlessLblOutlet")->text(), QStringLiteral("恭喜您获得开门红包"));
            QCOMPARE(label("rebUserAddressLblOutlet")->text(), QStringLiteral("现金已存入您的钱包"));
        }
        // Taps on the dimmed background do not close it.
        QTest::mouseClick(m_page->view(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(m_page->presentingViewController());
    }

    // The coupon kinds: background, kind label and colour, value and limit line.
    void couponKinds_data() {
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("limit"); // "" hidden
        const QString disc = "public_openDoorRedPrefrenceBG3";
        const QColor discColour(112, 197, 198);
        QTest::newRow("discount 8") << QVariantMap{{"discount", "8"}} << disc << "打折券" << discColour
                                    << "8折"
                                    << "无使用限制";
        QTest::newRow("discount 8.5") << QVariantMap{{"discount", "8.5"}, {"prerequisite", "50"}} << disc
                                      << "打折券" << discColour << "8.5折"
                                      << "满50可用";
        // "8" and "8.5" appear as given, but "10" must appear as "10.0折"; this row pins that
        // difference.
        QTest::newRow("discount 10") << QVariantMap{{"discount", "10"}} << disc << "打折券" << discColour
                                     << "10.0折"
                                     << "无使用限制";
        // The default discount of "8" is still in this record, so "￥5" also shows that the value
        // is taken from "lessPrice" for this kind.
        QTest::newRow("spend and save")
            << QVariantMap{{"type", "_card_redu"}, {"lessPrice", "5"}, {"prerequisite", "30"}}
            << "public_openDoorRedPrefrenceBG1"
            << "满减券" << QColor(204, 149, 214) << "￥5"
            << "满30可用";
        // The default prerequisite "0" remains, which gives the text for no limit rather than
        // "满0可用".
        QTest::newRow("voucher") << QVariantMap{{"type", "_card_gold"}, {"lessPrice", "20"}}
                                 << "public_openDoorRedPrefrenceBG2"
                                 << "代金券" << QColor(204, 166, 51) << "￥20"
                                 << "无使用限制";
    }
    void couponKinds() {
        QFETCH(QVariantMap, fields);
        QFETCH(QString, background);
        QFETCH(QString, kind);
        QFETCH(QColor, colour);
        QFETCH(QString, value);
        QFETCH(QString, limit);
        show({{"card", prizeCoupon(fields)}, {"cash", Foundation::null()}});
        QCOMPARE(card()->prefrenceBackgroundName(), background);
        QCOMPARE(label("prefrenceTypeLblOutlet")->text(), kind);
        QCOMPARE(label("prefrenceTypeLblOutlet")->palette().color(QPalette::WindowText), colour);
        QCOMPARE(label("prefrenceLimitLblOutlet")->palette().color(QPalette::WindowText), colour);
        QCOMPARE(labelShows(label("prefrenceMoneyLblOutlet")), value);
        // isHidden() asks about the widget's own state, while isVisible() also needs every
        // ancestor to be shown.
        QVERIFY(!label("prefrenceLimitLblOutlet")->isHidden());
        QCOMPARE(label("prefrenceLimitLblOutlet")->text(), limit);
        QVERIFY(!part("priceViewOutlet")->isHidden());
        QVERIFY(label("prefrenceGiftMsgLblOutlet")->isHidden());
        // This line uses "sName", the name label below uses "cname"; the two differ in the default
        // coupon so that a mix-up is noticed.
        QCOMPARE(labelShows(label("prefrenceBusinessLblOutlet")), QStringLiteral("仅限栖木花园店"));
        QCOMPARE(label("prefrenceTimeLblOutlet")->text(), QStringLiteral("使用期限：2024-01-01至2030-12-31"));
        QCOMPARE(label("prefrenceRedViewBusinessNameLblOutlet")->text(), QStringLiteral("栖木便利"));
        QCOMPARE(label("prefrenceMsgLblOutlet")->text(), QStringLiteral("开门有礼"));
        QCOMPARE(card()->prefrenceBusinessLblLeadLocation(), 15);
        QCOMPARE(card()->prefrenceTimeButtomLocation(), 8);
        QCOMPARE(card()->prefrenceTypeLocation(), 2);
        // The "仅限…" line lies on the coupon's plain colour: below the light panel of the kind
        // and the limit, and below the dashed line.
        const QImage coupon = part("prefrenceRedViewBgImgOutlet")->grab().toImage();
        // The label's geometry is relative to its parent and is used directly as pixel positions
        // in the grabbed image, so both must share an origin and a scale of one.
        const QRect business = label("prefrenceBusinessLblOutlet")->geometry();
        // The reference colour comes from the coupon's left edge, at the height of the label's
        // middle row.
        const QColor plain = coupon.pixelColor(2, business.center().y());
        int other = 0;
        for (int y = business.top(); y <= business.bottom(); ++y)
            for (int x = business.left(); x <= business.right(); ++x)
                if (coupon.pixelColor(x, y) != plain) ++other;
        // Counting differing pixels, rather than stopping at the first, lets a failure report how
        // far the label overlaps something else.
        QCOMPARE(other, 0);
    }

    // A gift coupon shows the gift in place of the value and the limit; a coupon of an unknown
    // kind that follows shows no kind, value or background of the gift before it.
    void giftThenUnknownKind() {
        show({{"card",
               prizeCoupon(
                   {{"type", "_card_pres"}, {"gifName", "鲜花"}, {"giftNum", "1"}, {"giftUnit", "束"}})}});
        QCOMPARE(card()->prefrenceBackgroundName(), QStringLiteral("public_openDoorRedPrefrenceBG0"));
        QCOMPARE(label("prefrenceTypeLblOutlet")->text(), QStringLiteral("礼品券"));
        QVERIFY(label("prefrenceLimitLblOutlet")->isHidden());
        QVERIFY(part("priceViewOutlet")->isHidden());
        QVERIFY(!label("prefrenceGiftImgOutlet")->isHidden());
        QCOMPARE(label("prefrenceGiftMsgLblOutlet")->text(), QStringLiteral("可兑换鲜花1束"));
        // For a gift this label carries the number and unit instead of the shop. toPlainText()
        // turns non-breaking spaces into ordinary ones, which matters for the trailing spaces
        // expected here.
        QCOMPARE(labelShows(label("prefrenceBusinessLblOutlet")), QStringLiteral("1束   "));
        // The layout values move with the kind: 6, 2 and 120 for a gift, against 2, 8 and 15 for
        // the kinds in couponKinds.
        QCOMPARE(card()->prefrenceTypeLocation(), 6);
        QCOMPARE(card()->prefrenceTimeButtomLocation(), 2);
        QCOMPARE(card()->prefrenceBusinessLblLeadLocation(), 120);

        card()->findChild<QPushButton*>("closeOpenRedBtnOutlet")->click();
        QTRY_VERIFY(!m_page->presentingViewController());
        // The discount of "9" is there to be ignored: with an unknown type no value may be shown,
        // even though one is present.
        show({{"card", prizeCoupon({{"type", "_card_new"}, {"discount", "9"}})}});
        QCOMPARE(card()->prefrenceBackgroundName(), QString());
        QVERIFY(label("prefrenceRedViewBgImgOutlet")->pixmap().isNull());
        QCOMPARE(label("prefrenceTypeLblOutlet")->text(), QString());
        QCOMPARE(labelShows(label("prefrenceMoneyLblOutlet")), QString());
        // The shop line must return after the gift replaced it with "1束".
        QCOMPARE(labelShows(label("prefrenceBusinessLblOutlet")), QStringLiteral("仅限栖木花园店"));
        QVERIFY(label("prefrenceGiftMsgLblOutlet")->isHidden());
    }

    // A tap on a coupon without a link leaves the page; with one it closes the page, and then the
    // web page is asked for with the link.
    void couponTap_data() {
        QTest::addColumn<QVariant>("url");
        QTest::newRow("empty link") << QVariant("");
        QTest::newRow("null link") << Foundation::null();
        QTest::newRow("link") << QVariant("http://127.0.0.1/demo/coupon.html");
    }
    void couponTap() {
        QFETCH(QVariant, url);
        QStringList asked;
        // Starts as true so that only a request arriving after the page has gone can make it
        // false.
        bool showingWhenAsked = true;
        NotificationCenter::defaultCenter()->addObserver(this, "pushWeb", [&](const Notification& n) {
            asked.append(n.userInfo.value("url").toString());
            showingWhenAsked = m_page->presentingViewController();
        });
        show({{"card", prizeCoupon({{"url", url}})}, {"cash", kCash}});
        // Waits for the slide to finish, so the tap lands on a card at rest.
        QTRY_COMPARE(m_page->contentView()->geometry(), centred());
        QTest::mouseClick(card()->pushWebVC(), Qt::LeftButton);
        if (url.toString().isEmpty()) {
            // The tap is handled as it is delivered: the page stays; closed afterwards by its
            // close button, it still asks for no web page.
            QVERIFY(m_page->presentingViewController());
            NotificationCenter::defaultCenter()->post("closeOpenDoorRed");
            QTRY_VERIFY(!m_page->presentingViewController());
            // Waits for the view to disappear as well, so that a request sent late in the closing
            // would already have been recorded.
            QTRY_VERIFY(!m_page->view()->isVisible());
            QVERIFY(asked.isEmpty());
        } else {
            // Comparing the whole list also demands exactly one request.
            QTRY_COMPARE(asked, QStringList{url.toString()});
            QVERIFY(!showingWhenAsked);
        }
        NotificationCenter::defaultCenter()->removeObserver(this);
    }

    // A second packet reuses the card, slides in from above again and shows only its own parts.
    void secondPacket() {
        show({{"card", prizeCoupon({})}, {"cash", kCash}});
        QTRY_COMPARE(m_page->contentView()->geometry(), centred());
        // Kept to prove by address that the second show() uses the same view object.
        PVNewOpenDoorRedView* first = card();
        NotificationCenter::defaultCenter()->post("closeOpenDoorRed");
        QTRY_VERIFY(!m_page->presentingViewController());
        // "tips" is left out on purpose: the last check expects an empty label, so the first
        // packet's text must be cleared and not merely left unset.
        show({{"card", Foundation::null()}, {"cash", QVariantMap{{"price", "0.5"}, {"wel", "再来一个"}}}});
        QCOMPARE(card(), first);
        QCOMPARE(m_page->contentView()->y(), -Screen::height());
        QTRY_COMPARE(m_page->contentView()->geometry(), centred());
        // 191 for the bare card plus 125 for cash; the first packet's 135 for the coupon must be
        // gone.
        QCOMPARE(card()->height(), 316);
        QVERIFY(!part("prefrenceRedViewOutlet")->isVisible());
        QCOMPARE(labelShows(label("redMoneyLblOutlet")), QStringLiteral("0.50元"));
        QCOMPARE(label("tavimoBlessLblOutlet")->text(), QStringLiteral("再来一个"));
        QCOMPARE(label("rebUserAddressLblOutlet")->text(), QString());
    }
};

// A Q_OBJECT class defined in a .cpp needs its moc output included after the class body, which is
// why the include comes last.
NW_TEST(RedPacketTest)
#include "RedPacketTest.moc"
