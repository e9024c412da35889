/*
 * Drives the profile page against a simulated server and checks what is sent, what the page shows
 * and what the stored record holds. A page test stores a user first, then builds ProfilePage,
 * which pushes the page on a stack and waits for its rows. Taps go through the page's own
 * controls, and results that need the event loop are awaited with the QTRY macros. The record,
 * login flag, image cache and push client are reached through shared or static calls, and a new
 * fixture is built around each run. The thumbnail tests call the static scaling method directly
 * and need no page.
 */
#include "LoginFixture.h"
#include "PageFixture.h"
#include "account/PVNewLoginVC.h"
#include "account/PVUserInfoTVC.h"
#include "platform/foundation/Foundation.h"
#include "platform/services/ImagePickerController.h"
#include "platform/services/NamedImageCache.h"
#include "platform/services/PushClient.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/CircularProgressImageView.h"
#include "platform/ui/views/Image.h"
#include "store/NotificationNames.h"
#include "ui/RequestIndicator.h"

#include <QTemporaryDir>
#include <memory>

using namespace AccountTest;

namespace {
const QString kHeadPath = QStringLiteral("user/head/update");
// Stored as "pwd" by saveUser and expected unchanged as "password" in the forms of the sex and
// head requests.
const QString kPasswordMd5 = QStringLiteral("e14fcd72fc01736928c70c08a0328de5");

// One even colour, so a test can tell from a single pixel which picture it is looking at.
QImage filled(const QSize& size, const QColor& colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The profile pushed over the drawer's page, for a user with that record.
struct ProfilePage {
    // The root page below the profile makes the stack two deep, which lets the account switch be
    // seen as a return to one.
    Stack stack{rootPage(QStringLiteral("首页"))};
    PVUserInfoTVC* page = nullptr;

    // The tests save the user before building this, since they expect the page to show the record
    // without any further call.
    ProfilePage() {
        page = qobject_cast<PVUserInfoTVC*>(
            Storyboard::instantiate(QStringLiteral("MainStoryboard"), QStringLiteral("UserInfoTVC")));
        stack.push(page);
        auto* table = page->view()->findChild<TableView*>(QStringLiteral("userInfoTableView"));
        QTRY_VERIFY(table->cellForRowAtIndexPath({1, 0})); // laid out: every row is in the view
    }
    QPushButton* control(const QString& name) const { return button(page->view(), name); }
    QString nickname() const { return label(page->view(), QStringLiteral("nickNameLbl"))->text(); }
    QImage head() const { return page->headIcon()->image().toImage(); }
};

// Stores the whole login state: the record with no bound houses, the password hash and the flag
// that switchingTheAccount later expects to be cleared.
void saveUser(const QVariantMap& user) {
    UserInfoHelper::share()->saveUserInfoWith(
        {{"user", user}, {"bind", QVariantList()}, {"pwd", kPasswordMd5}});
    UserDefaults::standardUserDefaults()->setBool(true, UserDefaultsKeys::IsLogin);
}
} // namespace

// The profile: what it shows of the record, the sex buttons, the head picture and the switch of
// account.
class ProfileTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<PageFixture> m_f;
    BaseServerSim& base() { return m_f->base(); }

private Q_SLOTS:
    // Qt Test runs this before each test function and again for each data row, so rows do not
    // share a fixture. With the camera off, the head menu offers only the library and cancel,
    // which headAnswers compares exactly.
    void init() {
        m_f = std::make_unique<PageFixture>();
        ImagePickerController::setCameraAvailable(false);
    }
    // Destroys the old fixture before init makes the next; assigning over it there would build the
    // new one while the old still lived.
    void cleanup() { m_f.reset(); }

    // A null alias is an empty nickname; without a head the default picture stays and nothing is
    // downloaded; the stored sex chooses its button.
    void recordWithNullAliasAndNoHead() {
        saveUser({{"id", 42}, {"phone", "13800000001"}, {"alias", Foundation::null()}, {"sex", "1"}});
        ProfilePage profile;
        QCOMPARE(profile.page->title(), QStringLiteral("我的资料"));
        QCOMPARE(profile.nickname(), QString());
        QCOMPARE(label(profile.page->view(), "userPhone")->text(), QStringLiteral("13800000001"));
        QCOMPARE(profile.head(), Image::named(QStringLiteral("userCenter_defaultHead")).toImage());
        QCOMPARE(profile.page->lastBtn(), profile.control("girlBtn"));
        QCOMPARE(profile.control("loginOutBtn")->text(), QStringLiteral("切换账号"));
        // A later request to the same server, answered: the only one it heard of.
        base().setPayload(PVUserInfoTVC::kSexPath, QVariantMap());
        tap(profile.control("boyBtn"));
        QTRY_VERIFY(m_f->told(QStringLiteral("修改性别成功")));
        // That nothing was downloaded cannot be waited for, so the sex request serves as a marker:
        // an earlier head request would make the count 2 or take the first place.
        QCOMPARE(base().requests().size(), 1);
        QCOMPARE(base().requests().first().path, base().fullPath(PVUserInfoTVC::kSexPath));
    }

    // The chosen button sends nothing; the other sends the sex, and the answer decides what the
    // page and the record show.
    void sexAnswers_data() {
        QTest::addColumn<int>("code"); // 0: the connection drops
        // For 300 and 400 this is also the message the server is given to send; for 200 and 0 the
        // server sends no such text and the page supplies it.
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("sex");
        QTest::newRow("accepted") << 200 << "修改性别成功"
                                  << "0";
        QTest::newRow("refused") << 300 << "性别有误"
                                 << "1";
        QTest::newRow("taken over is a refusal") << 400 << "您的账号已在其他地方登录"
                                                 << "1";
        QTest::newRow("failed") << 0 << "修改性别失败"
                                << "1";
    }
    void sexAnswers() {
        QFETCH(int, code);
        QFETCH(QString, told);
        QFETCH(QString, sex);
        saveUser({{"id", 42}, {"sex", "1"}});
        // Gives the form a known "imei"; headAnswers stores none and expects "0000000000" instead.
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("dev-1"), UserDefaultsKeys::UserImei);
        if (code == 200)
            base().setPayload(PVUserInfoTVC::kSexPath, QVariantMap());
        else if (code)
            base().setMessage(PVUserInfoTVC::kSexPath, code, told);
        else
            base().setReply(PVUserInfoTVC::kSexPath, SimResponse::drop());
        ProfilePage profile;
        // The record's "1" has already chosen this button, so the tap must bring up neither an
        // indicator nor a request.
        tap(profile.control("girlBtn"));
        QVERIFY(!ProgressHUD::isVisible());
        QVERIFY(base().requests().isEmpty());

        tap(profile.control("boyBtn"));
        QTRY_VERIFY(m_f->told(told));
        // With no request recorded, value(0) yields a default one, so the comparison fails instead
        // of reading past the end of an empty list.
        QCOMPARE(base().requestsTo(PVUserInfoTVC::kSexPath).value(0).form,
                 (QVariantMap{{"uid", "42"}, {"sex", "0"}, {"password", kPasswordMd5}, {"imei", "dev-1"}}));
        QCOMPARE(UserInfoHelper::share()->getUserSex(), sex);
        // "0" belongs to boyBtn and "1" to girlBtn; after anything but a 200 the choice must still
        // be the old button.
        QCOMPARE(profile.page->lastBtn(), profile.control(sex == "0" ? "boyBtn" : "girlBtn"));
    }

    // A picture that is not square is drawn whole into 90 x 90, with clear bands along its two
    // shorter sides.
    void thumbnailBands_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QPoint>("band");
        // The scale is 90 / 200 = 0.45, so the picture becomes 90 x 45 and each band is 22.5 high;
        // y = 10 lies well inside the upper one.
        QTest::newRow("wide") << QSize(200, 100) << QPoint(45, 10); // 45 high, bands above and below
        QTest::newRow("tall") << QSize(100, 200) << QPoint(10, 45); // 45 wide, bands left and right
        // A negative point marks a picture without bands, whose corners must be opaque.
        QTest::newRow("square") << QSize(30, 30) << QPoint(-1, -1);
    }
    void thumbnailBands() {
        QFETCH(QSize, picture);
        QFETCH(QPoint, band);
        const QImage thumbnail =
            PVUserInfoTVC::thumbnailWithImageWithoutScale(filled(picture, Qt::red), {90, 90});
        QCOMPARE(thumbnail.size(), QSize(90, 90));
        QCOMPARE(thumbnail.pixelColor(45, 45), QColor(Qt::red));
        const QList<QPoint> corners{{0, 0}, {89, 89}};
        // Both opposite corners fall in a band whichever way the picture is stretched, so one
        // check serves wide and tall.
        for (const QPoint& corner : corners)
            QCOMPARE(thumbnail.pixelColor(corner).alpha(), band.x() < 0 ? 255 : 0);
        if (band.x() >= 0) {
            QCOMPARE(thumbnail.pixelColor(band).alpha(), 0);
            // The mirrored point tests the opposite band and so the centring: (45, 10) becomes
            // (44, 79), below the picture's lower edge at about 67.
            QCOMPARE(thumbnail.pixelColor(89 - band.x(), 89 - band.y()).alpha(), 0);
        }
        // A null picture has no size to scale by and must give a null thumbnail, not a blank 90 x
        // 90 one.
        QVERIFY(PVUserInfoTVC::thumbnailWithImageWithoutScale(QImage(), {90, 90}).isNull());
    }

    // A large photo is shrunk smoothly: a fine black and white chequer of 1111 x 1111 pixels
    // becomes an even grey, with no black or white pieces left of it.
    void thumbnailOfALargePhotoIsSmooth() {
        // Each thumbnail pixel covers about 12.3 x 12.3 source pixels. Picking single source
        // pixels would give pure black or white, while averaging them gives nearly the same grey
        // everywhere.
        QImage chequer(1111, 1111, QImage::Format_RGB32);
        for (int y = 0; y < chequer.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(chequer.scanLine(y));
            for (int x = 0; x < chequer.width(); ++x)
                line[x] = (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
        const QImage thumbnail = PVUserInfoTVC::thumbnailWithImageWithoutScale(chequer, {90, 90});
        QCOMPARE(thumbnail.size(), QSize(90, 90));
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 90; ++x) {
                const QColor pixel = thumbnail.pixelColor(x, y);
                // The mean of 0 and 255 is 127.5, and the tolerance admits 112 to 144. Red alone
                // is enough for a grey source, and the message names the first pixel that fails.
                QVERIFY2(
                    pixel.alpha() == 255 && qAbs(pixel.red() - 128) <= 16,
                    qPrintable(QStringLiteral("%1,%2 is %3").arg(x).arg(y).arg(pixel.name(QColor::HexArgb))));
            }
    }

    // The head: the library only (no camera), the edited square as 90 x 90 sent 0.5 s after the
    // pick, and the answers.
    void headAnswers_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("head");
        QTest::newRow("changed") << 200 << ""
                                 << "头像更改成功"
                                 << "heads/new.jpg";
        QTest::newRow("refused") << 300 << "图片格式有误"
                                 << "图片格式有误"
                                 << "heads/old.png";
        // An empty msg makes the test answer with JSON that has no "msg" member at all, and an
        // empty told means that no text is expected.
        QTest::newRow("refused without msg") << 500 << ""
                                             << ""
                                             << "heads/old.png";
    }
    void headAnswers() {
        QFETCH(int, code);
        QFETCH(QString, msg);
        QFETCH(QString, told);
        QFETCH(QString, head);
        saveUser({{"id", 42}, {"head", "heads/old.png"}});
        // Cached under the record's head name, the old picture can be shown without the server
        // having to supply it; its blue sets it apart from the default head.
        NamedImageCache::cacheImageIntoFileWithName(QStringLiteral("heads/old.png"),
                                                    filled({8, 8}, Qt::blue));
        QTemporaryDir library;
        // The only file in the folder, so item 0 is certain to be it. At 120 x 60 it is not
        // square, and the upload must still measure 90 x 90.
        QVERIFY(filled({120, 60}, Qt::green).save(library.filePath("wide.png")));
        ImagePickerController::setPhotoLibraryFolder(library.path());
        if (code == 200)
            base().setPayload(kHeadPath, QStringLiteral("heads/new.jpg"));
        else if (msg.isEmpty())
            base().setReply(kHeadPath, SimResponse::json(QVariantMap{{"code", code}}));
        else
            base().setMessage(kHeadPath, code, msg);
        NotificationCounter changed(NotificationNames::ChangeUserInfo);
        ProfilePage profile;
        QCOMPARE(profile.head().pixelColor(4, 4), QColor(Qt::blue)); // the cached head

        tapInWindow(profile.page->headIcon());
        QTRY_VERIFY(alert());
        QCOMPARE(alert()->buttonTitles(), (QStringList{"从相册中选择", "取消"}));
        QVERIFY(alert()->pressButton("从相册中选择"));
        // The picker comes up some time after the alert's button is pressed, so its presence is
        // awaited before the pointer is fetched.
        QTRY_VERIFY(qobject_cast<ImagePickerController*>(profile.page->presentedViewController()));
        auto* picker = qobject_cast<ImagePickerController*>(profile.page->presentedViewController());
        QVERIFY(picker->allowsEditing());
        QVERIFY(profile.page->hidesBottomBarWhenPushed());
        QVERIFY(picker->pickItem(0));
        QVERIFY(picker->choose());
        QTRY_VERIFY(!profile.page->presentedViewController());
        // The upload follows the pick after a delay, so the picker's disappearance alone does not
        // mean that the request has been sent.
        QTRY_COMPARE(base().requestsTo(kHeadPath).size(), 1);
        const SimRequest sent = base().requestsTo(kHeadPath).first();
        QCOMPARE(sent.form, (QVariantMap{{"uid", "42"}, {"password", kPasswordMd5}, {"imei", "0000000000"}}));
        QCOMPARE(sent.parts.last().name, QStringLiteral("file"));
        QCOMPARE(QImage::fromData(sent.parts.last().data).size(), QSize(90, 90));

        if (told.isEmpty()) {
            QTRY_VERIFY(!ProgressHUD::isVisible()); // the busy indicator does not stay up
            // There is no text to wait for here, so the last status shown must still be the busy
            // one: no message, not even an empty one, came after it.
            QCOMPARE(m_f->hud.shown.last().status, RequestIndicator::kBusyStatus);
        } else {
            QTRY_VERIFY(m_f->told(told));
        }
        QCOMPARE(UserInfoHelper::share()->getUserInfo().value("head").toString(), head);
        QCOMPARE(changed.count, code == 200 ? 1 : 0);
        if (code != 200) return;
        // The old head was 8 x 8, so this size shows that the page took the new thumbnail; the
        // cache must hold it under the name the server returned.
        QCOMPARE(profile.head().size(), QSize(90, 90));
        QCOMPARE(NamedImageCache::getImageFromCacheWithName(head).size(), QSize(90, 90));
    }

    // 切换账号: the message list emptied, logged out, push alias cleared, "LoginOut" posted, the login
    // pages up and the stack back at its root.
    void switchingTheAccount() {
        saveUser({{"id", 42}, {"username", "demo"}});
        // Puts one message in the list, so that finding it empty later proves it was cleared.
        PVAppDelegate::shared()->writeFirstPageMsg({QVariantMap{{"msg", "门禁报警"}, {"type", "9"}}});
        QVERIFY(PushClient::shared()->setup({}, QStringLiteral("test-key"), QStringLiteral("test"), false));
        PVAppDelegate::shared()->updatePush({"A_demo"}, "A_demo");
        // The alias is set asynchronously. Without this wait, the later check for an empty alias
        // could pass before there was one to clear.
        QTRY_COMPARE(PushClient::shared()->alias(), QStringLiteral("A_demo"));
        NotificationCounter loginOut(NotificationNames::LoginOut);
        NotificationCounter scroll(NotificationNames::ScrollDisplay);
        ProfilePage profile;
        tap(profile.control("loginOutBtn"));
        // The fallback holds one element, so a missing list fails the comparison; only a list that
        // is present and empty passes.
        QCOMPARE(PVAppDelegate::shared()->getFirstPsgeNotificationMsg().value_or(QVariantList{1}),
                 QVariantList());
        QCOMPARE(scroll.count, 1);
        QCOMPARE(loginOut.count, 1);
        QVERIFY(!UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin));
        QTRY_COMPARE(PushClient::shared()->alias(), QString());
        auto* login = qobject_cast<NavigationController*>(profile.page->presentedViewController());
        QVERIFY(login);
        QVERIFY(qobject_cast<PVNewLoginVC*>(login->topViewController()));
        // Checked last and awaited, because the profile leaves the stack here and the checks above
        // still read from its page.
        QTRY_COMPARE(profile.stack.nav->viewControllers().size(), 1);
    }
};

NW_TEST(ProfileTest)
#include "ProfileTest.moc"
