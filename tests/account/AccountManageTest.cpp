/*
 * Drives the family accounts page against a simulated base server and checks what a resident would
 * see. Each test first scripts the server's replies, then pushes the page on a fresh navigation
 * stack through `openPage`, which returns once the house list has been asked for and the busy
 * indicator is gone. The user is logged in as 10001 before each test, so sample members with that
 * id stand for the resident, whom the page leaves out of the rows. `houseList` needs no page: it
 * feeds the filtering and ordering function directly with sample houses.
 */
#include "AccountFixture.h"
#include "HudRecorder.h"
#include "account/HeadImage.h"
#include "account/PVAccountManageTVC.h"
#include "account/PVUnbindVillageVC.h"
#include "platform/foundation/Timer.h"
#include "platform/net/NetworkActivityIndicator.h"
#include "platform/services/NamedImageCache.h"
#include "platform/ui/views/CircularProgressImageView.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "sim/estate/BaseServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "ui/LoadFailView.h"

#include <QBuffer>
#include <QImage>
#include <memory>

using namespace AccountTest;
using ManagePage = PVAccountManageTVC;

namespace {
// The binding id is the member id plus 100, so member 10003 has `bid` 10103 and a test can tell
// the two apart. An id given as a string works too, since `toInt` converts it.
QVariantMap houseMember(const QVariant& rid, const QString& alias, const QVariant& head = {}) {
    QVariantMap m{
        {"rid", rid}, {"alias", alias}, {"username", QString(alias + "_u")}, {"bid", rid.toInt() + 100}};
    // An empty string is a valid QVariant and is inserted; only a default-constructed one leaves
    // the key out. `headFallbacks` relies on this to tell an empty name from none.
    if (head.isValid()) m.insert("head", head);
    return m;
}

// The texts derive from the id: house 6001 gets "村6001" and "6001室".
QVariantMap houseWith(int hid, const QVariantList& users) {
    return {{"hid", hid},
            {"des", QStringLiteral("村%1").arg(hid)},
            {"det", QStringLiteral("%1室").arg(hid)},
            {"users", users}};
}

// The houses and members shown: "hid:rid,rid" per house.
QStringList shownMembers(const QVariantList& houses) {
    // Ids are read as text, so numeric and string ones look alike. A house without members still
    // yields its entry, such as "1:", which keeps it distinct from a house that is not listed.
    QStringList out;
    for (const QVariant& h : houses) {
        QStringList rids;
        for (const QVariant& u : h.toMap().value("users").toList())
            rids.append(u.toMap().value("rid").toString());
        out.append(h.toMap().value("hid").toString() + u':' + rids.join(u','));
    }
    return out;
}

// One colour fills the whole picture, so a single pixel is enough to recognise it after the
// download.
QByteArray headPng(const QColor& colour) {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}
} // namespace

// The family accounts page: which houses and members it lists, their rows and heads, the
// load-failure views and the way to the unbind page.
class AccountManageTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_base;
    // Valid only between `init` and `cleanup`, while the fixture exists.
    BaseServerSim& base() { return m_base->server(); }

    // Replies must be set before this call, because pushing the page starts the request.
    ManagePage* openPage(Stack& stack) {
        auto* page = stack.push(new ManagePage);
        // QTRY_VERIFY returns without a value when it fails, which a function returning a pointer
        // cannot do, hence the lambdas. A failure leaves only the lambda: the test is marked
        // failed, yet the page is still returned. The request is awaited first because a hidden
        // indicator alone could also mean that loading has not begun.
        [&] { QTRY_VERIFY(!base().requestsTo("owner/bind/info").isEmpty()); }();
        [&] { QTRY_VERIFY(!ProgressHUD::isVisible()); }();
        return page;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(5); // replies well within the base server's time-out (3 s)
        registerScenes();
        m_base = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        // The same id is passed to `houseList` and expected as `uid` in the request.
        logInAs(QStringLiteral("10001"));
    }
    // A test's local `Stack` is destroyed when the test function returns, so its window and pages
    // go before the server does.
    void cleanup() { m_base.reset(); }

    void houseList_data() {
        QTest::addColumn<QVariantList>("result");
        QTest::addColumn<QStringList>("listed");
        // The kid's id is a string while the others are numbers, so the cases cover both forms a
        // reply may use.
        const QVariantMap me = houseMember(10001, "me"), wife = houseMember(10002, "wife"),
                          kid = houseMember("10003", "kid");
        QTest::newRow("only the user: not listed") << QVariantList{houseWith(1, {me})} << QStringList();
        QTest::newRow("the user and one family member: one member row")
            << QVariantList{houseWith(1, {me, wife})} << QStringList{"1:10002"};
        QTest::newRow("one member, someone else: not listed")
            << QVariantList{houseWith(1, {wife})} << QStringList();
        // Houses 2 and 4 lack the user and come first; 1 and 3 contain the user and follow, giving
        // 2, 4, 1, 3.
        QTest::newRow("houses with the user follow the others, in reply order")
            << QVariantList{houseWith(1, {wife, me}), houseWith(2, {wife, kid}), houseWith(3, {kid, me}),
                            houseWith(4, {wife, kid})}
            << QStringList{"2:10002,10003", "4:10002,10003", "1:10002", "3:10003"};
        QTest::newRow("no members: listed, no member") << QVariantList{houseWith(1, {})} << QStringList{"1:"};
        // The user appears once as a number and once as a string, so the match must not depend on
        // the type of the id.
        QTest::newRow("the user twice: both taken out")
            << QVariantList{houseWith(1, {me, wife, QVariantMap{{"rid", "10001"}}})}
            << QStringList{"1:10002"};
    }
    void houseList() {
        QFETCH(QVariantList, result);
        QFETCH(QStringList, listed);
        QCOMPARE(shownMembers(ManagePage::houseList(result, QStringLiteral("10001"))), listed);
    }

    // A house row "%@ %@" of village and house, 39 high; then a row per member (81 high) with the
    // nickname, the user name and the head downloaded from the base server and cached; a 5-point
    // gap after each house; a house without members has no rows (and comes first: the user was
    // not found in it).
    void rows() {
        base().setPayload("owner/bind/info",
                          QVariantList{houseWith(6001, {houseMember(10001, "me"),
                                                        houseMember(10003, "家人", "heads/f.png")}),
                                       houseWith(6002, {})});
        // Any other path gets a 404, so the red head can appear only if the page asks for exactly
        // this name.
        base().route("GET", "/ci/user/img/dl", [](const SimRequest& request) {
            return request.queryItems.value("path").toString() == QLatin1String("heads/f.png")
                       ? SimResponse::bytes(headPng(Qt::red), "image/png")
                       : SimResponse::text("no", 404);
        });
        Stack stack;
        ManagePage* page = openPage(stack);
        QCOMPARE(page->title(), QStringLiteral("家庭账户管理"));
        const SimRequest asked = base().requestsTo("owner/bind/info").first();
        QCOMPARE(asked.queryItems.value("uid").toString(), QStringLiteral("10001"));
        QCOMPARE(asked.queryItems.value("vid").toString(), QStringLiteral("-1"));
        TableView* table = page->accountTableView();
        // The reply has 6001 first, but the page puts the empty house 6002 in section 0 and 6001
        // in section 1.
        QCOMPARE(table->numberOfSections(), 2);
        QCOMPARE(table->numberOfRowsInSection(0), 0);
        QCOMPARE(table->numberOfRowsInSection(1), 2);
        QCOMPARE(cellLabelText(table, {1, 0}, ManagePage::kHouseTag), QStringLiteral("村6001 6001室"));
        QCOMPARE(cellLabelText(table, {1, 1}, ManagePage::kAliasTag), QStringLiteral("家人"));
        QCOMPARE(cellLabelText(table, {1, 1}, ManagePage::kUserNameTag), QStringLiteral("家人_u"));
        QCOMPARE(table->rectForRowAtIndexPath({1, 0}).height(), 39.0);
        QCOMPARE(table->rectForRowAtIndexPath({1, 1}).height(), 81.0);
        QCOMPARE(table->rectForSection(0).height(), 5.0);
        // House row, one member row and the gap: 39 + 81 + 5 = 125.
        QCOMPARE(table->rectForSection(1).height(), 39.0 + 81 + 5);

        auto* head = qobject_cast<CircularProgressImageView*>(
            Tag::find(table->cellForRowAtIndexPath({1, 1})->contentView(), ManagePage::kHeadTag));
        QVERIFY(head);
        QCOMPARE(head->ringBackgroundColor().alpha(), 0);
        QCOMPARE(head->progressColor().alpha(), 0);
        // The download ends after the list is shown, so the picture is waited for; (4, 4) lies in
        // the middle of the 8 × 8 image.
        QTRY_COMPARE(head->image().toImage().pixelColor(4, 4), QColor(Qt::red));
        QVERIFY(!NamedImageCache::getImageFromCacheWithName("heads/f.png").isNull());
        QCOMPARE(base().requests("/ci/user/img/dl").size(), 1);
    }

    // A head that is no picture shows the default head; a nil or empty name asks for nothing.
    void headFallbacks() {
        base().setPayload(
            "owner/bind/info",
            QVariantList{houseWith(6001, {houseMember(10001, "me"), houseMember(10002, "a", "heads/x.png"),
                                          houseMember(10003, "b"), houseMember(10004, "c", "")})});
        base().script("GET", "/ci/user/img/dl", SimResponse::text("no such picture", 404));
        Stack stack;
        ManagePage* page = openPage(stack);
        TableView* table = page->accountTableView();
        // Row 0 is the house and the user is taken out, so rows 1, 2 and 3 are "a", "b" and "c".
        // The cell is looked up at each call, so a retried check reads the current one.
        auto headAt = [table](int row) {
            return qobject_cast<CircularProgressImageView*>(
                Tag::find(table->cellForRowAtIndexPath({0, row})->contentView(), ManagePage::kHeadTag));
        };
        QTRY_COMPARE(base().requests("/ci/user/img/dl").size(), 1);
        QTRY_COMPARE(headAt(1)->image().toImage(), Image::named(HeadImage::kDefaultHead).toImage());
        QCOMPARE(headAt(2)->image().toImage(), Image::named(HeadImage::kDefaultHead).toImage());
        QTRY_COMPARE(headAt(3)->image().toImage(), Image::named(HeadImage::kDefaultHead).toImage());
        // The failed answer must not enter the cache, where it would pass for a picture later.
        QVERIFY(NamedImageCache::getImageFromCacheWithName("heads/x.png").isNull());
        QStringList asked;
        for (const SimRequest& request : base().requests("/ci/user/img/dl"))
            asked << request.queryItems.value("path").toString();
        // Comparing the whole list also shows that no request went out with an empty path.
        QCOMPARE(asked, QStringList{"heads/x.png"});
    }

    // A download that lands after the page has gone changes nothing.
    void lateHeadAfterThePageWent() {
        base().setPayload("owner/bind/info",
                          QVariantList{houseWith(
                              6001, {houseMember(10001, "me"), houseMember(10002, "a", "heads/late.png")})});
        base().script("GET", "/ci/user/img/dl",
                      SimResponse::bytes(headPng(Qt::blue), "image/png").withDelay(300));
        Stack stack;
        ManagePage* page = openPage(stack);
        // The request must have reached the server before the page is popped, or there would be no
        // download left to land late.
        QTRY_COMPARE(base().requests("/ci/user/img/dl").size(), 1);
        // QPointer turns null when the page is destroyed; `page` itself must not be used after the
        // pop.
        const QPointer<ManagePage> gone(page);
        stack.nav->popViewControllerAnimated(false);
        QTRY_VERIFY(!gone);
        QTRY_VERIFY(!NetworkActivityIndicator::isVisible()); // the download has ended
        QVERIFY(NamedImageCache::getImageFromCacheWithName("heads/late.png").isNull());
    }

    // On a 414-point screen the house row is 414 × 39 / 375 points high, member rows stay 81.
    void wideScreen() {
        Screen::setProfile(Screen::kProfile414x736);
        base().setPayload("owner/bind/info",
                          QVariantList{houseWith(1, {houseMember(10001, "me"), houseMember(2, "x")})});
        Stack stack;
        ManagePage* page = openPage(stack);
        QCOMPARE(page->accountTableView()->rectForRowAtIndexPath({0, 0}).height(), 414.0 * 39 / 375);
        // 414 × 39 / 375 = 43.056, written out so that the height is also checked against a plain
        // number.
        QVERIFY(qAbs(page->accountTableView()->rectForRowAtIndexPath({0, 0}).height() - 43.056) < 0.001);
        QCOMPARE(page->accountTableView()->rectForRowAtIndexPath({0, 1}).height(), 81.0);
    }

    void loadFailures_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("tips");
        QTest::addColumn<QString>("picture");
        QTest::newRow("dropped") << "drop"
                                 << "网络异常，请稍后再试"
                                 << "LoadFail_noConnect";
        // The server refuses with "服务繁忙", yet the view is expected to show its own fixed tip.
        QTest::newRow("refused") << "300"
                                 << "暂无子账户"
                                 << "LoadFail_noData";
        // This request succeeds, but the only house holds just the user, so the filtered list is
        // empty and counts as no data.
        QTest::newRow("no house with other members") << "alone"
                                                     << "暂无子账户"
                                                     << "LoadFail_noData";
    }
    // The load-failure view (0, 0, width, height - 64); its button loads again.
    void loadFailures() {
        QFETCH(QString, reply);
        QFETCH(QString, tips);
        QFETCH(QString, picture);
        if (reply == QLatin1String("drop"))
            base().setReply("owner/bind/info", SimResponse::drop());
        else if (reply == QLatin1String("300"))
            base().setMessage("owner/bind/info", 300, QStringLiteral("服务繁忙"));
        else
            base().setPayload("owner/bind/info", QVariantList{houseWith(1, {houseMember(10001, "me")})});
        Stack stack;
        ManagePage* page = openPage(stack);
        LoadFailView* view = page->loadFaildView();
        QTRY_VERIFY(view && view->isVisible());
        QCOMPARE(view->loadFailTipLabel()->text(), tips);
        // Equal cache keys mean both pixmaps share the same image data, so no pixels need
        // comparing.
        QCOMPARE(view->loadFailImageView()->pixmap().cacheKey(), Image::named(picture).cacheKey());
        QCOMPARE(view->geometry(), QRect(0, 0, 375, 667 - 64));

        // The good reply must be in place before the tap, since the button sends the request
        // again.
        base().setPayload("owner/bind/info",
                          QVariantList{houseWith(1, {houseMember(10001, "me"), houseMember(2, "x")})});
        tap(view->reloadBtn());
        QTRY_COMPARE(page->houseArry().size(), 1);
        QVERIFY(!view->isVisible());
    }

    // The re-login alert; "取消" leaves the page.
    void loginTakenOver() {
        base().setMessage("owner/bind/info", 400, QStringLiteral("您的账号已在其他地方登录"));
        Stack stack;
        ManagePage* page = openPage(stack);
        QTRY_VERIFY(alert());
        QVERIFY(!ProgressHUD::isVisible());
        alert()->pressButton(QStringLiteral("取消"));
        // `page` is only compared as an address here, never dereferenced, as it may already be
        // destroyed.
        QTRY_VERIFY(stack.top() != page);
    }

    // A member's unbind button opens the unbind page for that member's binding.
    void unbindButton() {
        base().setPayload("owner/bind/info",
                          QVariantList{houseWith(6001, {houseMember(10001, "me"), houseMember(10002, "a"),
                                                        houseMember(10003, "b")})});
        Stack stack;
        ManagePage* page = openPage(stack);
        // With the user left out, row 1 is member 10002 and row 2 is 10003, whose binding is
        // 10103.
        TableViewCell* cell = page->accountTableView()->cellForRowAtIndexPath({0, 2});
        tap(qobject_cast<QPushButton*>(Tag::find(cell->contentView(), ManagePage::kUnbindTag)));
        auto* unbind = qobject_cast<PVUnbindVillageVC*>(stack.top());
        QVERIFY(unbind);
        QCOMPARE(unbind->vcId(), QStringLiteral("账户管理"));
        // The info joins the house's `hid`, `des` and `det` with the member's `bid` and `alias`;
        // the exact comparison means an added key fails the test too.
        QCOMPARE(unbind->unBindInfo(),
                 (QVariantMap{
                     {"bid", 10103}, {"des", "村6001"}, {"det", "6001室"}, {"alias", "b"}, {"hid", 6001}}));
    }
};

NW_TEST(AccountManageTest)
#include "AccountManageTest.moc"
