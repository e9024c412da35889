/*
 * Walks one custom request through the whole demo sandbox, from writing it to finding it closed.
 * The path leads from the merchant's page through the photo picker to the order list, then into
 * the detail page and back to the same list. Each stage works on what the one before left behind,
 * and most steps finish asynchronously, so the test waits for a visible result before it goes on.
 * The server's request logs confirm what the pages alone cannot show.
 */
#include "DemoDrawer.h"
#include "mall/order/LSGoodsViewController.h"
#include "mall/order/Mall_customizeOrderMessViewController.h"
#include "mall/order/Mall_orderListViewController.h"
#include "platform/foundation/Timer.h"
#include "platform/services/ImagePickerController.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/TestSupport.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace OrderTest;

// demo asks 洁衣坊洗衣 in the sandbox for a custom service with two photos from the library, finds
// the request waiting (待处理) at the top of the custom order list with the first photo as its
// picture, and cancels it from its detail.
class CustomRequestDemoMallTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(5);
    }

    void demoSendsAndCancelsACustomRequest() {
        // A failed check inside start() returns only from start() itself, so the failure has to be
        // asked for here before demo.stack is used.
        DemoDrawer demo;
        demo.start();
        if (QTest::currentTestFailed()) return;
        Stack& stack = *demo.stack;
        // The folder is deleted when the test function returns, so it outlives both uses of the
        // picker.
        QTemporaryDir library;
        // One image is refilled and saved twice; the second fill cannot alter the first file,
        // which is already written.
        QImage photo(300, 200, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        QVERIFY(photo.save(library.filePath("a-balcony.png")));
        photo.fill(Qt::darkYellow);
        QVERIFY(photo.save(library.filePath("b-rail.png")));
        ImagePickerController::setPhotoLibraryFolder(library.path());

        auto* page = new LSGoodsViewController;
        page->setMerchantId(QStringLiteral("m101"));
        stack.push(page);
        // The address arrives asynchronously; sending waits until the page has it.
        QTRY_COMPARE(page->addressDic().value("consignee").toString(), QStringLiteral("陈明"));
        page->textView()->setFocus();
        page->textView()->insertPlainText(QStringLiteral("阳台晾衣架的滑轮坏了，请上门更换"));
        // i selects the library item, 0 and then 1, and i + 1 is the number of pictures expected
        // afterwards. The picker must be gone before the next turn, or the wait for a new one
        // would be satisfied by the old.
        for (int i = 0; i < 2; ++i) {
            tap(page->addPictureBtn());
            QTRY_VERIFY(alert());
            QVERIFY(alert()->pressButton(QStringLiteral("从相册中选择")));
            QTRY_VERIFY(qobject_cast<ImagePickerController*>(stack.nav->presentedViewController()));
            auto* picker = qobject_cast<ImagePickerController*>(stack.nav->presentedViewController());
            QVERIFY(picker->pickItem(i));
            QVERIFY(picker->choose());
            QTRY_COMPARE(page->imagesArray().size(), i + 1);
            QTRY_VERIFY(!stack.nav->presentedViewController());
        }

        tap(page->sendBtn());
        QTRY_VERIFY(qobject_cast<Mall_orderListViewController*>(stack.top()));
        auto* list = qobject_cast<Mall_orderListViewController*>(stack.top());
        QCOMPARE(list->type_order(), 2);
        QTRY_VERIFY(!list->orderList().isEmpty());
        QTRY_VERIFY(!ProgressHUD::isVisible() || ProgressHUD::kind() != ProgressHUD::Kind::Busy);
        // A copy, so its id can still be compared after the cancel has changed the list.
        const QVariantMap newest = list->orderList().first().toMap();
        QCOMPARE(newest.value("merchantName").toString(), QStringLiteral("洁衣坊洗衣"));
        QCOMPARE(newest.value("extraMsg").toString(), QStringLiteral("阳台晾衣架的滑轮坏了，请上门更换"));
        QCOMPARE(newest.value("orderStatus").toInt(), 1);
        // The first photo is the order's picture, served by the image server.
        const QString picture = newest.value("listImg").toString();
        QVERIFY2(picture.startsWith("/mall/custom-"), qPrintable(picture));
        // A request for exactly this path shows that the list really fetched the picture, not
        // merely that the record names it.
        SimHttpServer* images = demo.sandbox.server(EndpointTable::Server::Image);
        QTRY_VERIFY(!images->requests(picture).isEmpty());
        QTRY_VERIFY(list->mTableView()->cellForRowAtIndexPath({0, 0}));
        QCOMPARE(labelText(list->mTableView()->cellForRowAtIndexPath({0, 0}), "orderStatusLable"),
                 QStringLiteral("待处理"));

        // Opens the newest order, which the checks above found in row 0.
        tapRow(list->mTableView(), 0);
        QTRY_VERIFY(qobject_cast<Mall_customizeOrderMessViewController*>(stack.top()));
        auto* detail = qobject_cast<Mall_customizeOrderMessViewController*>(stack.top());
        QCOMPARE(labelText(detail->view(), "orderStatusLable"), QStringLiteral("待处理"));
        tap(detail->view()->findChild<QPushButton*>("useBtn"));
        QTRY_COMPARE(alertMessage(), QStringLiteral("确认取消此订单？"));
        QVERIFY(alert()->pressButton(QStringLiteral("确认")));
        // Compares with the earlier pointer: the detail must return to the same list, not open
        // another.
        QTRY_COMPARE(stack.top(), static_cast<ViewController*>(list));
        // The sandbox returns its servers by a general type; requestsTo() is called through the
        // mall API's own.
        auto* mallApi = static_cast<MallApiServerSim*>(demo.sandbox.server(EndpointTable::Server::MallApi));
        QCOMPARE(mallApi->requestsTo(QStringLiteral("ci/order/cancel")).size(), 1);
        // Not awaited: the cancelled order must already be out of the list when the list is back
        // on top.
        for (const QVariant& order : list->orderList())
            QVERIFY(order.toMap().value("id") != newest.value("id"));

        // Among the finished ones it is closed.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tap(list->hisTypeBtn());
        // The emptiness test comes first because first() must not be called on an empty list.
        // Comparing the id keeps the wait going while other rows are still held.
        QTRY_VERIFY(!list->orderList().isEmpty() &&
                    list->orderList().first().toMap().value("id") == newest.value("id"));
        QCOMPARE(list->orderList().first().toMap().value("orderStatus").toInt(), 4);
    }
};

NW_TEST(CustomRequestDemoMallTest)
#include "CustomRequestDemoMallTest.moc"
