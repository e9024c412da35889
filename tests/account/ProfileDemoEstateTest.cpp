/*
 * Runs one resident's profile through a whole cycle against the demo estate: log in, change sex,
 * head picture and nickname on the pages, then log in again and compare. Each change is awaited in
 * UserInfoHelper or on the page before the next begins, and messages are left to go in between.
 * The local record is emptied before the second login, so the values compared at the end must come
 * from the server.
 */
#include "LoginFixture.h"
#include "account/HeadImage.h"
#include "account/PVNickNameChangVC.h"
#include "account/PVUserInfoTVC.h"
#include "platform/foundation/Timer.h"
#include "platform/net/UrlReader.h"
#include "platform/services/ImagePickerController.h"
#include "platform/services/NamedImageCache.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/CircularProgressImageView.h"
#include "sim/DemoEstateClient.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <memory>

using namespace AccountTest;

// The profile end to end against the demo estate: a nickname, a sex and a head picture changed on
// the pages are what the next login gives, and the new head is served.
class ProfileDemoEstateTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_base;

private Q_SLOTS:
    // The fresh state is set before the rest, so that the timer rate, the scenes and the camera
    // setting apply to the test that follows. With no camera, the picture is taken from the photo
    // library.
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        registerScenes();
        ImagePickerController::setCameraAvailable(false);
        m_base = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
    }
    void cleanup() { m_base.reset(); }

    void changesLastBeyondTheLogin() {
        QCOMPARE(DemoEstateClient::logIn(QStringLiteral("13800000001"), QStringLiteral("123456")).code(),
                 200);
        UserInfoHelper::share()->changeUserInfoOrBindInfoWith(DemoEstateClient::md5(QStringLiteral("123456")),
                                                              QStringLiteral("pwd"));
        UserDefaults::standardUserDefaults()->setBool(true, UserDefaultsKeys::IsLogin);
        const QString sexBefore = UserInfoHelper::share()->getUserSex();
        // Picks the opposite of whatever the estate holds, so the tap is a real change: "0"
        // becomes "1", and any other value becomes "0".
        const QString sexAfter = sexBefore == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0");

        Stack stack;
        auto* profile = qobject_cast<PVUserInfoTVC*>(
            Storyboard::instantiate(QStringLiteral("MainStoryboard"), QStringLiteral("UserInfoTVC")));
        stack.push(profile);
        // The demo head comes from the estate.
        QTRY_VERIFY(!NamedImageCache::getImageFromCacheWithName(
                         UserInfoHelper::share()->getUserInfo().value("head").toString())
                         .isNull());

        tap(button(profile->view(), sexAfter == "0" ? "boyBtn" : "girlBtn"));
        QTRY_COMPARE(UserInfoHelper::share()->getUserSex(), sexAfter);
        QTRY_VERIFY(!ProgressHUD::isVisible()); // "修改性别成功" has gone

        // Deleted with its contents at the end of the test, so it outlives the picking of the
        // picture. It holds one file, which makes item 0 in the picker the sample.
        QTemporaryDir library;
        // Deliberately not square: 64 by 32 goes in and 90 by 90 is expected back at the end, so
        // the served head cannot be the file as it was saved.
        QImage picture(64, 32, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(library.filePath("sample.png")));
        // Set before the picker opens, so that the picker finds the sample there.
        ImagePickerController::setPhotoLibraryFolder(library.path());
        tapInWindow(profile->headIcon());
        QTRY_VERIFY(alert());
        QVERIFY(alert()->pressButton(PVUserInfoTVC::kFromLibrary));
        QTRY_VERIFY(qobject_cast<ImagePickerController*>(profile->presentedViewController()));
        auto* picker = qobject_cast<ImagePickerController*>(profile->presentedViewController());
        QVERIFY(picker->pickItem(0));
        QVERIFY(picker->choose());
        // The new path in the local record marks the end of the upload. It is kept in head for
        // comparison with what the second login gives.
        QTRY_VERIFY(
            UserInfoHelper::share()->getUserInfo().value("head").toString().startsWith("heads/demo-"));
        const QString head = UserInfoHelper::share()->getUserInfo().value("head").toString();
        QTRY_VERIFY(!ProgressHUD::isVisible()); // "头像更改成功" has gone

        tapRow(profile->view()->findChild<TableView*>("userInfoTableView"), 0);
        QTRY_VERIFY(qobject_cast<PVNickNameChangVC*>(stack.top()));
        ViewController* editor = stack.top();
        field(editor->view(), "nickName")->setText(QStringLiteral("栖木住户"));
        tap(button(editor->view(), "submitBtn"));
        // The editor closes itself after a successful submit, so its pointer is not used beyond
        // this point.
        QTRY_COMPARE(stack.top(), profile);
        QCOMPARE(label(profile->view(), "nickNameLbl")->text(), QStringLiteral("栖木住户"));

        // A new login (on another device) gives what the pages changed.
        UserInfoHelper::share()->saveUserInfoWith({});
        // "demo" is another name for the same account as the phone number used first, and "dev-2"
        // makes this a login from a second device.
        QCOMPARE(DemoEstateClient::logIn(QStringLiteral("demo"), QStringLiteral("123456"), "dev-2").code(),
                 200);
        const QVariantMap user = UserInfoHelper::share()->getUserInfo();
        QCOMPARE(user.value("alias").toString(), QStringLiteral("栖木住户"));
        QCOMPARE(user.value("sex").toString(), sexAfter);
        QCOMPARE(user.value("head").toString(), head);
        // Starts as an invalid size, so the final comparison cannot succeed until the picture has
        // been fetched and decoded.
        QSize served;
        UrlReader::readInBackground(HeadImage::url(head), this, [&served](const QByteArray& data) {
            served = QImage::fromData(data).size();
        });
        QTRY_COMPARE(served, QSize(90, 90));
    }
};

NW_TEST(ProfileDemoEstateTest)
#include "ProfileDemoEstateTest.moc"
