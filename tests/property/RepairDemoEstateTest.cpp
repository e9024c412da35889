/*
 * Follows one repair request from the shortcut on the living page, through the form and the photo
 * picker, to the list, its thumbnail and the detail page, with a simulated estate server storing
 * it. init sets up a new server and the selected village for each slot, and cleanup takes the
 * pages down before that server. The photo is made by the test itself, so its size and colour can
 * be recognised again after upload and download. A separate slot covers the shortcut turning away
 * residents who are logged out or have no house.
 */
#include "RepairFixture.h"
#include "mall/home/LSLivingViewController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/services/ImagePickerController.h"
#include "platform/services/NamedImageCache.h"
#include "property/RepairListCell.h"
#include "sim/estate/DemoEstateServer.h"
#include "sim/estate/DemoStoredFiles.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace RepairTest;

// From the life-services tab to a filed repair request, against the demo estate.
class RepairDemoEstateTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_base;
    std::unique_ptr<Stack> m_stack;
    // Follows the page without owning it; shortcut() goes through it, so openLivingTab has to run
    // first.
    QPointer<LSLivingViewController> m_living;

    // The account as a login leaves it: its record with the estate's bind list.
    void logInAs(qint64 uid) {
        const DemoEstate& estate = m_base->server().estate();
        // The uid must be one the estate knows, since the result is dereferenced straight away.
        // The tests use 10001, who has a house, and 10002, who has none.
        const DemoEstate::Account account = *estate.account(uid);
        QVariantList binds;
        for (const DemoEstate::Binding& binding : estate.bindingsOf(uid))
            binds.append(estate.houseRecord(binding.hid));
        UserInfoHelper::share()->saveUserInfoWith(
            {{"user", QVariantMap{{"id", uid}, {"phone", account.phone}, {"username", account.username}}},
             {"bind", binds}});
        // The flag is stored apart from the user record, so both are written to leave a complete
        // login.
        UserDefaults::standardUserDefaults()->setBool(true, UserDefaultsKeys::IsLogin);
        UserDefaults::standardUserDefaults()->setObject("dev-1", UserDefaultsKeys::UserImei);
    }

    void openLivingTab() {
        m_living =
            qobject_cast<LSLivingViewController*>(Storyboard::instantiate("Main", "LSLivingViewController"));
        QVERIFY(m_living);
        // A new stack with the living page as its root; the wait below keeps a test from tapping
        // before the page has appeared.
        m_stack = std::make_unique<Stack>(m_living);
        QTRY_COMPARE(m_living->appearanceState(), ViewController::AppearanceState::Appeared);
    }

    // Looked up on each call, so no pointer to the button is held between steps.
    QPushButton* shortcut() { return button(m_living->view(), "repairShortcut"); }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        registerScenes();
        m_base = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
        selectVillage("101", QStringLiteral("栖木花园"));
    }
    void cleanup() {
        m_stack.reset();
        m_base.reset();
    }

    // The shortcut's gate: logged out the login page, without a house "请先绑定小区".
    void shortcutGate() {
        openLivingTab();
        tap(shortcut());
        QTRY_VERIFY(m_living->presentedViewController());
        // The login page comes inside a navigation controller presented over the tab, not pushed,
        // which is why the top of the stack stays the living page.
        QCOMPARE(m_living->presentedViewController()->metaObject()->className(), "MLNavigationController");
        QCOMPARE(m_stack->top(), m_living.data());

        // guest logs in, but has no house: the page reads the login when it shows again.
        logInAs(10002);
        // Comes after logInAs because the dismissal is what makes the living page show again and
        // read the login.
        m_living->dismissViewControllerAnimated(false);
        QTRY_VERIFY(m_living->isLogin());
        tap(shortcut());
        QCOMPARE(hudText(), QStringLiteral("请先绑定小区"));
        QTRY_VERIFY(!ProgressHUD::isVisible()); // its second is over
        QCOMPARE(m_stack->top(), m_living.data());
        QVERIFY(!m_living->presentedViewController());
    }

    // demo files a request with a photo of the library and finds it at the top of the list, with
    // its thumbnail, and in its detail.
    void fileARequestWithAPhoto() {
        QTemporaryDir library;
        // A plain cyan picture of 320 by 240: the colour is looked for in the thumbnail and the
        // height in the detail page.
        QVERIFY(picture(Qt::cyan, QSize(320, 240)).save(library.filePath("tap_leak.png")));
        ImagePickerController::setPhotoLibraryFolder(library.path());
        logInAs(10001);
        openLivingTab();

        tap(shortcut());
        QTRY_VERIFY(qobject_cast<PVRepairVC*>(m_stack->top()));
        auto* list = qobject_cast<PVRepairVC*>(m_stack->top());
        TableView* table = list->repairTabelview();
        // Ten rows are the first page of the list, with more to load, so the new request is later
        // recognised by the first record and not by a row count.
        QTRY_COMPARE(table->numberOfRowsInSection(0), 10);
        QVERIFY(list->hasNextPage());
        QCOMPARE(list->arryData().first().toMap().value("cnt").toString(),
                 QStringLiteral("卧室窗户关不严，有风灌进来。"));
        // The resident has scrolled down the list before adding one.
        table->setContentOffset(QPointF(0, 300));
        // Makes sure the list really is scrolled; otherwise the later check that it returned to
        // its top would prove nothing.
        QCOMPARE(table->contentOffset().y(), 300.0);

        tap(button(m_stack->nav->navigationBar(), "addRepairBtn"));
        QTRY_VERIFY(qobject_cast<PVAddRepairVC*>(m_stack->top()));
        auto* form = qobject_cast<PVAddRepairVC*>(m_stack->top());
        // The address comes from the house bound to 10001, so this also waits for the form to have
        // its house.
        QTRY_COMPARE(label(form->view(), "villageLabel")->text(),
                     QStringLiteral("栖木花园 一期1栋1单元101室"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tap(button(form->view(), "waterGassRepairBtn"));
        form->view()
            ->findChild<QPlainTextEdit*>("contentTextView")
            ->setPlainText(QStringLiteral("卫生间水管漏水"));
        field(form->view(), "callTextField")->setText(QStringLiteral("王先生"));
        tap(form->addPictureBtn());
        QTRY_VERIFY(alert());
        QVERIFY(alert()->pressButton("从相册中选择"));
        QTRY_VERIFY(qobject_cast<ImagePickerController*>(form->presentedViewController()));
        auto* picker = qobject_cast<ImagePickerController*>(form->presentedViewController());
        QTRY_COMPARE(picker->appearanceState(), ViewController::AppearanceState::Appeared);
        // Picks by a tap on the item itself. The folder holds one picture, so there is no other
        // item to hit.
        tap(picker->view()->findChild<QPushButton*>("imagePickerItem"));
        QTRY_COMPARE(form->imageArry().size(), 1);

        // Registered before the submit tap, and the slot fails if the message does not come. It
        // shows that the server took the request for the right house with its photo, as number 14.
        QTest::ignoreMessage(
            QtInfoMsg,
            "demo estate: demo filed repair request 14 for 栖木花园一期1栋1单元101室 with 1 photo(s)");
        tap(button(form->view(), "submitBtn"));
        QTRY_VERIFY_WITH_TIMEOUT(m_stack->top() == list, 5000);
        // Polled, because the list can be back on top before its reload has brought the new
        // record.
        QTRY_COMPARE(list->arryData().first().toMap().value("cnt").toString(),
                     QStringLiteral("卫生间水管漏水"));
        const QVariantMap filed = list->arryData().first().toMap();
        QCOMPARE(filed.value("status").toInt(), 0);
        // Type 2 is what waterGassRepairBtn selected in the form.
        QCOMPARE(filed.value("type").toInt(), 2);
        // Built from the request and the photo: request 14, photo 1 gives 14-1. The name ends in
        // .jpg although the library file was a .png.
        QCOMPARE(filed.value("img").toString(), QStringLiteral("repair/14-1.jpg"));
        // The list shows its top, where the new request is.
        QTRY_COMPARE(table->contentOffset().y(), -table->contentInset().top());

        // Its thumbnail: downloaded, shown and cached small.
        QWidget* row = table->cellForRowAtIndexPath({0, 0})->contentView();
        // The label has no picture until the download ends, hence the wait.
        QTRY_VERIFY(!qobject_cast<QLabel*>(Tag::find(row, 3001))->pixmap().isNull());
        const QColor shown = shownColour(Tag::find(row, 3001));
        // Compares the hue with some slack, as the photo has been re-encoded and scaled. Cyan has
        // hue 180, so 171 to 189 passes; a grey or white picture has hue -1 in Qt, 181 away, and
        // fails.
        QVERIFY(qAbs(shown.hue() - QColor(Qt::cyan).hue()) < 10);
        // The thumbnail is cached under the image's name with "Small" added, as a square of 89,
        // whatever the 320 by 240 shape of the photo.
        QTRY_COMPARE(NamedImageCache::getImageFromCacheWithName("repair/14-1.jpgSmall").size(),
                     QSize(89, 89));

        // And its detail shows the photo at its own size.
        tapRow(table, 0);
        QTRY_VERIFY(qobject_cast<PVAddRepairDetailVC*>(m_stack->top()));
        auto* detail = qobject_cast<PVAddRepairDetailVC*>(m_stack->top());
        // 255 in all: the photo's full height of 240 and 15 around it, so the 89 pixel thumbnail
        // would not pass.
        QTRY_COMPARE(detail->viewForImageHeight(), 5 + 240 + 10);
    }
};

NW_TEST(RepairDemoEstateTest)

#include "RepairDemoEstateTest.moc"
