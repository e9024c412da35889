/*
 * Drives the custom service request page against a simulated mall server: a case scripts the
 * answers, pushes the page on a navigation stack, enters text or photos, taps, and then compares
 * the recorded requests, the alerts, the status display and the stack. The server and the stack
 * are rebuilt around each case and each data row, so request counts start from zero. Order
 * matters: the login and the answers come before the page is pushed, because opening it already
 * reads the addresses, and a send asks the merchant's hours before it submits. Results arrive
 * asynchronously, so the checks wait for them with the QTRY macros.
 */
#include "OrderFixture.h"
#include "mall/order/LSGoodsViewController.h"
#include "mall/order/Mall_orderListViewController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Machine.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/services/ImagePickerController.h"
#include "platform/ui/controls/ActivationGuard.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "shell/LSRequestObj.h"
#include "sim/mall/MallApiServerSim.h"
#include "store/NotificationNames.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "support/WayBack.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace OrderTest;

namespace {
// These paths are short forms: a route or a script needs server().fullPath(), while requestsTo()
// takes them as they stand.
const QString kAddresses = QStringLiteral("delivery/address/delivery/address/village/addresses");
const QString kHours = QStringLiteral("merchant/agent");
const QString kSubmit = QStringLiteral("ci/custom/order/submit");
const QString kOrders = QStringLiteral("service/custom/order/app");
// The bounds are inclusive and checks_data holds both sides of each: 3 and 80 units pass, 2 and 81
// are refused with this text.
const QString kRangeRefusal = QStringLiteral("请输入3-80字符的问题描述！");

// One entry of the address list. The page picks the entry whose isDefault is "1" and shows
// villageName and houseNumber joined into one label. The village is fixed at 101, so a case about
// another village has to overwrite villageId and villageName itself.
QVariantMap deliveryAddress(const QString& id, const QString& isDefault) {
    return {{"id", id},
            {"consignee", "陈明"},
            {"phone", "13800000001"},
            {"villageId", "101"},
            {"villageName", "栖木花园"},
            {"houseNumber", "1栋1单元101室"},
            {"isDefault", isDefault}};
}

// A single flat colour lets a case recognise a photo by one pixel, and the chosen size lets it
// recognise a photo after lossy JPEG coding.
QImage photoOf(const QSize& size, Qt::GlobalColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The back button is the last of the left bar items. The result is null when there are no items,
// and also when the last one carries something other than a QPushButton.
QPushButton* backButton(ViewController* page) {
    const QList<BarButtonItem*> items = page->navigationItem()->leftBarButtonItems();
    return items.isEmpty() ? nullptr : qobject_cast<QPushButton*>(items.last()->customView());
}
} // namespace

// The custom service request: its checks, the description's limits, the photo strip, the hours
// question, the multipart request and leaving the page.
class CustomRequestTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    // Declared after m_mall, so member destruction too takes the pages down before the server.
    std::unique_ptr<Stack> m_stack;

    MallApiServerSim& server() { return m_mall->server(); }

    // Replaces what the path answers from now on, so a case may call it again halfway to change
    // the data. The envelope is captured by value because the handler runs long after this call
    // has returned.
    void answer(const QString& path, const QJsonObject& envelope) {
        server().route("POST", server().fullPath(path),
                       [envelope](const SimRequest&) { return SimResponse::json(envelope); });
    }
    // The page reads result.isBusiness: "ING" is open, "NO" is resting and "CLOSURE" is closed.
    // Other values lead to neither a question nor a submission.
    void answerHours(const QString& business) {
        answer(kHours,
               server().successEnvelope(QVariantMap{{"result", QVariantMap{{"isBusiness", business}}}}));
    }
    // User 10001 and village 101 come back in the expected request forms, so changing them here
    // means changing those comparisons. noVillage() needs a user without a village and therefore
    // calls logInAs() directly.
    void logIn() {
        logInAs(QStringLiteral("10001"));
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
    }

    // The page for merchant m101, with the address list's answer (none when empty) and no custom
    // order waiting.
    LSGoodsViewController* open(const QVariantList& addresses = {deliveryAddress("31", "1")}) {
        // Both routes are set again on each call, so an address answer registered by a case before
        // open() is lost; it has to be passed as the argument instead.
        answer(kAddresses, server().successEnvelope(addresses));
        answer(kOrders, server().successEnvelope(QVariantMap{{"result", QVariantList()}, {"totalPage", 0}}));
        auto* page = new LSGoodsViewController;
        page->setMerchantId(QStringLiteral("m101"));
        m_stack->push(page);
        // Sending needs a chosen address, so a tap right after open() would be refused if the list
        // had not arrived yet. With an empty list there is nothing to wait for. The result is
        // dropped on purpose: after a timeout the page is returned anyway and the case's own
        // checks fail.
        if (!addresses.isEmpty())
            (void)QTest::qWaitFor([page] { return !page->addressDic().isEmpty(); }, 5000);
        return page;
    }

    // Counts what this case's server has received on the path, over all pages opened in the case
    // and not per page. The cast gives QCOMPARE the same type as the plain numbers it is compared
    // with.
    int sent(const QString& path) { return int(server().requestsTo(path).size()); }

private Q_SLOTS:
    // Qt Test calls this before each test function and, for data-driven ones, before each row. The
    // shared state is reset first, so that the new server and stack start on it.
    void init() {
        TestSupport::freshState();
        Timer::setRate(5);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_stack = std::make_unique<Stack>();
    }
    void cleanup() {
        // This also runs after a failed check has left a case early, so a page still open is taken
        // down here, ahead of the server it talks to.
        m_stack.reset();
        m_mall.reset();
    }

    // The address read shows the busy indicator until its answer. Another village chosen while a
    // page covers the form: shown again, the form drops the old village's address and reads the
    // new one's, and the request goes with it.
    void villageChangedWhileCovered() {
        logIn();
        answer(kAddresses, server().successEnvelope(QVariantList{deliveryAddress("31", "1")}));
        answer(kOrders, server().successEnvelope(QVariantMap{{"result", QVariantList()}, {"totalPage", 0}}));
        // Holding the first address answer keeps the busy indicator up until releaseHeld(), so it
        // can be checked without a race. This is also why the page is built by hand: open() would
        // sit out its wait for an address that is still held.
        server().setAfterHandling(server().fullPath(kAddresses), SimResponse::Mode::Held, 0, 1);
        auto* page = new LSGoodsViewController;
        page->setMerchantId(QStringLiteral("m101"));
        m_stack->push(page);
        QTRY_COMPARE(sent(kAddresses), 1);
        QVERIFY(ProgressHUD::isVisible());
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        QCOMPARE(server().releaseHeld(), 1);
        QTRY_COMPARE(page->addressDic().value("id").toString(), QStringLiteral("31"));
        QTRY_VERIFY(!ProgressHUD::isVisible());

        // A plain page is enough to cover the form. The village changes and the notification is
        // posted while the form is out of sight, and the new address list is put in place before
        // the pop, because reappearing is what triggers the second read.
        m_stack->push(new ViewController);
        selectVillage(QStringLiteral("102"), QStringLiteral("竹溪苑"));
        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
        // The house number stays the same, so the label compared below can differ from the old one
        // just by the village name.
        QVariantMap other = deliveryAddress("6001", "1");
        other.insert("villageId", "102");
        other.insert("villageName", "竹溪苑");
        answer(kAddresses, server().successEnvelope(QVariantList{other}));
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(sent(kAddresses), 2);
        QCOMPARE(server().requestsTo(kAddresses).last().form,
                 (QVariantMap{{"userId", "10001"}, {"villageId", "102"}}));
        QTRY_COMPARE(page->addressDic().value("id").toString(), QStringLiteral("6001"));
        QCOMPARE(labelText(page->view(), "houseNumberText"), QStringLiteral("竹溪苑1栋1单元101室"));
        QTRY_VERIFY(!ProgressHUD::isVisible());

        answerHours(QStringLiteral("ING"));
        answer(kSubmit, server().successEnvelope(QVariantMap{{"id", 7101}}));
        page->textView()->setPlainText(QStringLiteral("厨房水龙头漏水"));
        tap(page->sendBtn());
        // The hours answer is "ING", so the tap goes straight through to the submission. An
        // address kept from before the change would show here as id 31 beside village 102.
        QTRY_COMPARE(sent(kSubmit), 1);
        QCOMPARE(server().requestsTo(kSubmit).first().form.value("villageId").toString(),
                 QStringLiteral("102"));
        QCOMPARE(server().requestsTo(kSubmit).first().form.value("deliveryAddressId").toString(),
                 QStringLiteral("6001"));
    }

    // Loaded, the page takes the shared board's title (no page writes one); on screen, its own.
    void titleFromTheBoardUntilItAppears() {
        LSRequestObj::defaultHelper()->setTitleName(QStringLiteral("上门维修"));
        auto* page = new LSGoodsViewController;
        page->setMerchantId(QStringLiteral("m101"));
        // Loading the view without pushing it separates the two moments: the board's title is
        // taken on load, and the page's own replaces it on appearing.
        page->loadViewIfNeeded();
        QCOMPARE(page->title(), QStringLiteral("上门维修"));
        m_stack->push(page);
        QTRY_COMPARE(page->title(), QStringLiteral("定制服务"));

        // The board is a shared object, so its title is emptied again; a page loaded afterwards
        // must then have no title of its own yet.
        LSRequestObj::defaultHelper()->setTitleName(QString());
        auto* next = new LSGoodsViewController;
        next->loadViewIfNeeded();
        QVERIFY(next->title().isEmpty());
        // This page was not handed to a stack, so the case deletes it itself.
        delete next;
    }

    // Opening: the title, the address list's request, the default address shown; without any
    // address the prompt, and its tap opens the editor in add mode.
    void addresses() {
        logIn();
        // The default entry is second in the list, so a page that simply took the first one would
        // show id 30 and fail.
        LSGoodsViewController* page = open({deliveryAddress("30", "-1"), deliveryAddress("31", "1")});
        QCOMPARE(page->title(), QStringLiteral("定制服务"));
        QCOMPARE(server().requestsTo(kAddresses).first().form,
                 (QVariantMap{{"userId", "10001"}, {"villageId", "101"}}));
        QCOMPARE(page->addressDic().value("id").toString(), QStringLiteral("31"));
        QCOMPARE(labelText(page->view(), "houseNumberText"), QStringLiteral("栖木花园1栋1单元101室"));
        QCOMPARE(labelText(page->view(), "userText"), QStringLiteral("陈明"));
        QVERIFY(shows(page->view(), "dressImage"));
        QVERIFY(!shows(page->view(), "addDressLable"));

        m_stack->nav->popViewControllerAnimated(false);
        LSGoodsViewController* empty = open({});
        // The count is 2 because the first page's read went to the same server. Waiting for it
        // also makes sure the empty list was asked for before the prompt is checked.
        QTRY_COMPARE(sent(kAddresses), 2);
        QCOMPARE(labelText(empty->view(), "addDressLable"), QStringLiteral("添加收货地址"));
        QVERIFY(!shows(empty->view(), "dressImage"));
        QCOMPARE(labelText(empty->view(), "userText"), QString());
        tap(empty->view()->findChild<QWidget*>("addressArea"));
        // The editor is recognised by its class name, so this test does not need the editor's
        // header.
        QTRY_COMPARE(QString::fromLatin1(m_stack->top()->metaObject()->className()),
                     QStringLiteral("O2O_editAddressViewController"));
    }

    // The checks in their order; a request that passes them asks the merchant's hours.
    void checks_data() {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withAddress");
        QTest::addColumn<QString>("shown"); // "" : sent
        const QString ok = QStringLiteral("厨房水龙头漏水");
        // checks() gives this row no address either, so getting the login message shows that the
        // login is checked before the address.
        QTest::newRow("no user") << false << ok << true << "请先登录！";
        QTest::newRow("empty") << true << "" << true << "请输入您的问题！";
        // Blanks, line breaks and wide spaces say nothing either: no blank order for the merchant.
        QTest::newRow("blanks only") << true << "    " << true << "请输入您的问题！";
        // This text is 5 units long and the one above 4, so the length rule alone would accept
        // both; the blank check has to come first and look at the content.
        QTest::newRow("blanks and line breaks") << true << " \n\t\n " << true << "请输入您的问题！";
        // Three U+3000 characters are 3 units, exactly the lower bound, so they too have to be
        // recognised as blank and not merely as short.
        QTest::newRow("wide spaces") << true << QStringLiteral("\u3000\u3000\u3000") << true
                                     << "请输入您的问题！";
        // The length is counted in characters of the QString, without the double weight for
        // Chinese that the typing limit uses.
        QTest::newRow("2 units") << true << "ab" << true << kRangeRefusal;
        QTest::newRow("3 units") << true << "abc" << true << "";
        QTest::newRow("80 units") << true << QString(80, u'a') << true << "";
        QTest::newRow("81 units") << true << QString(81, u'a') << true << kRangeRefusal;
        // Typing allows this text, since 90 characters weigh 180, yet sending refuses it because
        // 90 is above 80. The two limits are separate rules.
        QTest::newRow("90 Chinese") << true << QString(90, u'修') << true << kRangeRefusal;
        // Four characters plus an emoji of two UTF-16 units make 6, well inside the range, so
        // nothing but the emoji check can refuse this row.
        QTest::newRow("one emoji") << true << QStringLiteral("水管漏了😀") << true << "不能含有特殊表情";
        for (const auto& [name, emoji] : TestSupport::commonEmoji())
            QTest::newRow(qPrintable(name))
                << true << QStringLiteral("水管漏了") + emoji << true << "不能含有特殊表情";
        // The user and the text are both in order here, which leaves the address as the one thing
        // to object to.
        QTest::newRow("no address") << true << ok << false << "请先选择地址！";
    }
    void checks() {
        QFETCH(bool, loggedIn);
        QFETCH(QString, text);
        QFETCH(bool, withAddress);
        QFETCH(QString, shown);
        if (loggedIn) logIn();
        // A closed merchant stops a request that passes the checks at the question, so the zero
        // submissions expected at the end hold for the accepted rows as well.
        answerHours(QStringLiteral("CLOSURE"));
        // Without a login the list is empty too, which keeps open() from waiting for an address
        // that such a page may not load.
        LSGoodsViewController* page =
            open(withAddress && loggedIn ? QVariantList{deliveryAddress("31", "1")} : QVariantList{});
        page->textView()->setPlainText(text);
        // Recording starts before the tap, so a status that is shown briefly is still found
        // afterwards.
        HudRecorder hud;
        tap(page->sendBtn());
        if (shown.isEmpty()) {
            QTRY_COMPARE(sent(kHours), 1);
            QCOMPARE(server().requestsTo(kHours).first().form,
                     (QVariantMap{{"villageId", "101"}, {"orderType", "2"}, {"merchantId", "m101"}}));
        } else {
            QTRY_VERIFY(hud.statuses.contains(shown));
            QCOMPARE(hud.find(shown).image, QStringLiteral("public_showInfo"));
            // A refused request stops on the page: not even the hours are asked.
            QCOMPARE(sent(kHours), 0);
        }
        QCOMPARE(sent(kSubmit), 0);
    }

    // No village chosen: the request is refused before anything else is looked at.
    void noVillage() {
        // A user but no village: the page then has an empty vid and sends no address read. The
        // text is valid and the address is missing as well, so the message proves that the village
        // is checked ahead of the address.
        logInAs(QStringLiteral("10001"));
        LSGoodsViewController* page = open({});
        QCOMPARE(page->vid(), QString());
        QCOMPARE(sent(kAddresses), 0);
        page->textView()->setPlainText(QStringLiteral("厨房水龙头漏水"));
        HudRecorder hud;
        tap(page->sendBtn());
        QTRY_VERIFY(hud.statuses.contains(QStringLiteral("请先选择小区！")));
    }

    // Typing: a change is refused once the weighted length would pass 180 (90 Chinese characters),
    // deleting always works; a text above 200 loses the whole character before the cursor at the
    // next change.
    void descriptionLimits() {
        logIn();
        LSGoodsViewController* page = open();
        QPlainTextEdit* text = page->textView();
        text->setFocus();
        // The characters go in one by one, as separate changes, because the limit is applied to
        // each change. A Chinese character weighs 2 and a Latin letter 1, so 90 of them reach
        // exactly 180.
        for (int i = 0; i < 90; ++i)
            text->insertPlainText(QStringLiteral("修"));
        QCOMPARE(text->toPlainText(), QString(90, u'修'));
        // One more Chinese character would make 182 and one letter 181, so both are refused. The
        // cursor must stay at 90, or the next key would act in the wrong place.
        text->insertPlainText(QStringLiteral("修"));
        text->insertPlainText(QStringLiteral("a"));
        QCOMPARE(text->toPlainText(), QString(90, u'修'));
        QCOMPARE(text->textCursor().position(), 90);
        // Deleting brings the weight to 178, and the letter that follows makes 179, which is
        // accepted again.
        QTest::keyClick(text, Qt::Key_Backspace);
        QCOMPARE(text->toPlainText(), QString(89, u'修'));
        text->insertPlainText(QStringLiteral("a"));
        QCOMPARE(text->toPlainText(), QString(89, u'修') + QStringLiteral("a"));

        // Setting the text directly gets it past the typing limit. The backspace removes the x;
        // the 100 Chinese characters weigh 200 and the emoji lifts the text above that, so the
        // emoji goes as well. Both of its UTF-16 units must go together: cutting one would leave
        // 101 units and half a character. At exactly 200 the trimming stops.
        text->setPlainText(QString(100, u'修') + QStringLiteral("😀x"));
        text->moveCursor(QTextCursor::End);
        QTest::keyClick(text, Qt::Key_Backspace);
        QCOMPARE(text->toPlainText().size(), 100);
        QCOMPARE(text->toPlainText(), QString(100, u'修'));
    }

    // The merchant's hours decide: open sends, resting asks first, closed offers to leave.
    void hours_data() {
        QTest::addColumn<QString>("business");
        QTest::addColumn<QString>("pressed"); // "" : no question
        QTest::addColumn<bool>("submitted");
        QTest::addColumn<bool>("left");
        QTest::newRow("open") << "ING"
                              << "" << true << false;
        QTest::newRow("resting, cancelled") << "NO"
                                            << "取消" << false << false;
        QTest::newRow("resting, confirmed") << "NO"
                                            << "确认" << true << false;
        QTest::newRow("closed, cancelled") << "CLOSURE"
                                           << "取消" << false << false;
        QTest::newRow("closed, confirmed") << "CLOSURE"
                                           << "确认" << false << true;
        // An unexpected value must not count as open: no question appears, nothing is submitted
        // and the page stays.
        QTest::newRow("unknown") << "BUSY"
                                 << "" << false << false;
    }
    void hours() {
        QFETCH(QString, business);
        QFETCH(QString, pressed);
        QFETCH(bool, submitted);
        QFETCH(bool, left);
        logIn();
        answerHours(business);
        // The submission is answered in the rows that must not send as well, so a request sent by
        // mistake would be counted by the last check.
        answer(kSubmit, server().successEnvelope(QVariantMap{{"id", 7101}}));
        LSGoodsViewController* page = open();
        page->textView()->setPlainText(QStringLiteral("厨房水龙头漏水"));
        tap(page->sendBtn());
        QTRY_COMPARE(sent(kHours), 1);
        if (!pressed.isEmpty()) {
            QTRY_VERIFY(alert());
            QCOMPARE(alert()->title(), QStringLiteral("温馨提示"));
            QCOMPARE(alertMessage(),
                     business == "NO"
                         ? QStringLiteral(
                               "当前商户处于休息中，你提交的定制服务需求将在恢复营业后立即上门为您服务！")
                         : QStringLiteral("当前商户处于停业修整中，暂不能提交定制化服务需求！"));
            tap(page->sendBtn()); // the tap's run is not over while the question is up
            QVERIFY(alert()->pressButton(pressed));
        }
        if (submitted) {
            QTRY_VERIFY(qobject_cast<Mall_orderListViewController*>(m_stack->top()));
            QCOMPARE(qobject_cast<Mall_orderListViewController*>(m_stack->top())->type_order(), 2);
            // The stack is then the root, this page and the order list: the page stays underneath,
            // so going back from the list returns to it.
            QCOMPARE(m_stack->nav->viewControllers().at(1), static_cast<ViewController*>(page));
        } else if (left) {
            // Leaving takes the page off the stack, and just the root remains.
            QTRY_VERIFY(m_stack->nav->viewControllers().size() == 1);
        } else {
            // Another kind of status may still be on screen; what has to be over is the busy one.
            QTRY_VERIFY(!ProgressHUD::isVisible() || ProgressHUD::kind() != ProgressHUD::Kind::Busy);
            QCOMPARE(m_stack->top(), static_cast<ViewController*>(page));
            // The button works again once the question has gone.
            QTRY_VERIFY((tap(page->sendBtn()), sent(kHours) == 2));
        }
        QCOMPARE(sent(kSubmit), submitted ? 1 : 0);
    }

    // A failed hours question says why and sends nothing.
    void hoursFailures_data() {
        QTest::addColumn<int>("mode"); // 0: other code, 1: data not a dictionary, 2: dropped
        QTest::addColumn<QString>("shown");
        // Here the text comes from the server's own message. The texts of the other two rows are
        // the page's, since no answer contains them.
        QTest::newRow("300") << 0 << "商户信息有误";
        QTest::newRow("data a list") << 1 << "业务更新中";
        QTest::newRow("dropped") << 2 << "网络不给力";
    }
    void hoursFailures() {
        QFETCH(int, mode);
        QFETCH(QString, shown);
        logIn();
        if (mode == 0) answer(kHours, server().messageEnvelope(300, shown));
        // A success code alone is not enough: the list has no result dictionary to read the hours
        // from, so it is treated as a failure.
        if (mode == 1) answer(kHours, server().successEnvelope(QVariantList{}));
        if (mode == 2) server().script("POST", server().fullPath(kHours), SimResponse::drop());
        LSGoodsViewController* page = open();
        page->textView()->setPlainText(QStringLiteral("厨房水龙头漏水"));
        HudRecorder hud;
        tap(page->sendBtn());
        QTRY_VERIFY(hud.statuses.contains(shown));
        QCOMPARE(sent(kSubmit), 0);
    }

    // The multipart request: the fields, then one "extraImg" JPEG part per photo in order; none
    // without photos.
    void multipart_data() {
        QTest::addColumn<int>("photos");
        QTest::newRow("two photos") << 2;
        QTest::newRow("no photo") << 0;
    }
    void multipart() {
        QFETCH(int, photos);
        logIn();
        answerHours(QStringLiteral("ING"));
        answer(kSubmit, server().successEnvelope(QVariantMap{{"id", 7101}}));
        LSGoodsViewController* page = open();
        const QString text = QStringLiteral("空调不制冷 need help");
        page->textView()->setPlainText(text);
        // The two sizes are each other's transpose, so photos sent in the wrong order would fail
        // the size comparison below.
        const QList<QImage> images{photoOf({40, 20}, Qt::red), photoOf({20, 40}, Qt::blue)};
        // saveImage() puts the photos in directly, without the source sheet and the picker.
        for (int i = 0; i < photos; ++i)
            page->saveImage(images.at(i));
        tap(page->sendBtn());
        QTRY_COMPARE(sent(kSubmit), 1);
        const SimRequest request = server().requestsTo(kSubmit).first();
        QCOMPARE(request.mediaType(), QByteArray("multipart/form-data"));
        // The whole form is compared, so an additional field fails as surely as a missing one. The
        // mixed Chinese and Latin text with spaces also shows that the multipart encoding keeps
        // the description unchanged.
        QCOMPARE(request.form, (QVariantMap{{"merchantId", "m101"},
                                            {"villageId", "101"},
                                            {"userId", "10001"},
                                            {"deliveryAddressId", "31"},
                                            {"extraMsg", text}}));
        QList<SimPart> files;
        for (const SimPart& part : request.parts)
            if (part.isFile()) files << part;
        QCOMPARE(files.size(), photos);
        for (int i = 0; i < files.size(); ++i) {
            QCOMPARE(files.at(i).name, QStringLiteral("extraImg"));
            QCOMPARE(files.at(i).filename, QStringLiteral("image.jpg"));
            QCOMPARE(files.at(i).contentType, QStringLiteral("image/jpeg"));
            // JPEG is lossy, so the decoded size is compared and not the pixels.
            const QImage received = QImage::fromData(files.at(i).data, "JPEG");
            QCOMPARE(received.size(), images.at(i).size());
        }
        QTRY_VERIFY(qobject_cast<Mall_orderListViewController*>(m_stack->top()));
    }

    // The submission's outcomes; once accepted, the page sends nothing more.
    void submitted_data() {
        QTest::addColumn<int>("code"); // 0: the connection drops
        QTest::addColumn<QString>("shown");
        QTest::newRow("accepted") << 200 << "";
        // The server's message for this row is "订单异常", but the page shows its own text; the hours
        // question differs, passing the server's message on.
        QTest::newRow("300") << 300 << "提交失败！";
        // This outcome appears as an alert and not as a status, so submitted() looks for it in a
        // different place.
        QTest::newRow("400") << 400 << "您的账号已在其他地方登录";
        QTest::newRow("dropped") << 0 << "网络异常，请稍后再试";
    }
    void submitted() {
        QFETCH(int, code);
        QFETCH(QString, shown);
        logIn();
        answerHours(QStringLiteral("ING"));
        if (code == 0)
            server().script("POST", server().fullPath(kSubmit), SimResponse::drop());
        else
            answer(kSubmit, code == 200 ? server().successEnvelope(QVariantMap{{"id", 7101}})
                                        : server().messageEnvelope(code, QStringLiteral("订单异常")));
        LSGoodsViewController* page = open();
        page->textView()->setPlainText(QStringLiteral("厨房水龙头漏水"));
        HudRecorder hud;
        tap(page->sendBtn());
        tap(page->sendBtn()); // a second tap while it runs sends nothing more
        QTRY_COMPARE(sent(kSubmit), 1);
        if (code == 200) {
            QTRY_VERIFY(qobject_cast<Mall_orderListViewController*>(m_stack->top()));
            // Goes back from the order list to the very page that submitted, to show that its
            // accepted state outlives being covered.
            m_stack->nav->popToViewController(page, false);
            QTRY_COMPARE(m_stack->top(), static_cast<ViewController*>(page));
            tap(page->sendBtn()); // accepted once: nothing more starts
            QVERIFY(ProgressHUD::kind() != ProgressHUD::Kind::Busy);
        } else if (code == 400) {
            QTRY_COMPARE(alertMessage(), shown);
        } else {
            QTRY_VERIFY(hud.statuses.contains(shown));
            QCOMPARE(hud.find(shown).kind, ProgressHUD::Kind::Error);
            // The typed text has to survive a failure, or the resident would have to write it
            // again before the next try.
            QCOMPARE(page->textView()->toPlainText(), QStringLiteral("厨房水龙头漏水"));
            // The error status must be gone before the next tap, and the count is taken just
            // before it, so that any growth comes from this tap.
            QTRY_VERIFY(!ProgressHUD::isVisible());
            const int before = sent(kSubmit);
            tap(page->sendBtn()); // refused: the resident may send again
            QTRY_VERIFY(sent(kSubmit) > before);
            // The resend has raised the counts, so the totals of one below apply just to the
            // accepted and the 400 rows.
            return;
        }
        QCOMPARE(sent(kHours), 1);
        QCOMPARE(sent(kSubmit), 1);
    }

    // The strip: each photo takes the add button's place and the button moves 10 points on; the
    // fifth hides it; removing the second closes the gap and brings it back.
    void strip() {
        logIn();
        LSGoodsViewController* page = open();
        QPushButton* add = page->addPictureBtn();
        // The button is 43 wide and a step is 53, that is 43 plus the gap of 10. Photo i therefore
        // sits at i * 53, the third one at 106.
        QCOMPARE(add->geometry(), QRect(0, 10, 43, 43));
        QCOMPARE(page->mScrollView()->geometry(), QRect(10, 160, 355, 53));
        const QList<Qt::GlobalColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
        for (int i = 0; i < 5; ++i)
            page->saveImage(photoOf({100, 80}, colours.at(i)));
        QCOMPARE(page->imagesArray().size(), 5);
        QVERIFY(add->isHidden());
        QList<QLabel*> thumbs = page->thumbnails();
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(thumbs.at(i)->geometry(), QRect(i * 53, 10, 43, 43));
            // The delete button overlaps the photo's upper right corner: for the first photo it
            // spans 28 to 58 across and 0 to 30 down, while the photo spans 0 to 43 and starts at
            // 10. Its 30 points exceed the visible corner, which gives the finger a larger target.
            QCOMPARE(page->deleteButtons().at(i)->geometry(), QRect(i * 53 + 28, 0, 30, 30));
        }
        // A sixth photo is dropped even when it arrives by saveImage() directly, so the limit does
        // not depend on the add button being hidden.
        page->saveImage(photoOf({100, 80}, Qt::black));
        QCOMPARE(page->imagesArray().size(), 5);

        tap(page->deleteButtons().at(1));
        QTRY_COMPARE(page->thumbnails().size(), 4);
        QCOMPARE(page->imagesArray().size(), 4);
        // Red, green, blue, yellow and cyan lose green, so index 1 must now be blue. This ties the
        // stored images to the strip: removing the wrong one would send a photo the resident had
        // deleted.
        QCOMPARE(page->imagesArray().at(1).pixelColor(0, 0), QColor(Qt::blue));
        // The labels are fetched again because the earlier list still contains the removed one.
        thumbs = page->thumbnails();
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(thumbs.at(i)->x(), i * 53);
            QCOMPARE(page->deleteButtons().at(i)->x(), i * 53 + 28);
        }
        QVERIFY(!add->isHidden());
        QCOMPARE(add->x(), 4 * 53);
        // The content ends 30 points after the add button: 212 + 43 + 30 = 285. The 30.0 makes the
        // sum a floating-point value like the width it is compared with.
        QCOMPARE(page->mScrollView()->contentSize().width(), 4 * 53 + 43 + 30.0);
        // A fifth photo again.
        page->saveImage(photoOf({100, 80}, Qt::black));
        QCOMPARE(page->imagesArray().size(), 5);
    }

    // The small-screen model takes three photos.
    void smallScreenLimit() {
        logIn();
        // The model name is global and is set before the page is created, so the page sees it from
        // the start.
        Machine::setName(QStringLiteral("iPhone3,1"));
        LSGoodsViewController* page = open();
        for (int i = 0; i < 3; ++i)
            page->saveImage(photoOf({100, 80}, Qt::red));
        QVERIFY(page->addPictureBtn()->isHidden());
        page->saveImage(photoOf({100, 80}, Qt::red));
        QCOMPARE(page->imagesArray().size(), 3);
        // The other cases count on five photos, so the model name is put back.
        Machine::reset();
    }

    // The sources: the library always, the camera only where there is one; a refused camera says
    // where to allow it.
    void sources_data() {
        QTest::addColumn<bool>("camera");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("no camera") << false << false << QStringList{"从相册中选择", "取消"};
        QTest::newRow("camera") << true << false << QStringList{"从相册中选择", "拍照", "取消"};
        // A refused camera is still offered; the permission matters once "拍照" is pressed.
        QTest::newRow("camera refused") << true << true << QStringList{"从相册中选择", "拍照", "取消"};
    }
    void sources() {
        QFETCH(bool, camera);
        QFETCH(bool, refused);
        QFETCH(QStringList, titles);
        logIn();
        // Both settings belong to the picker class and not to one picker, so they are made before
        // the sheet is opened.
        ImagePickerController::setCameraAvailable(camera);
        ImagePickerController::setCameraAuthorizationStatus(
            refused ? ImagePickerController::CameraAuthorization::Denied
                    : ImagePickerController::CameraAuthorization::Authorized);
        LSGoodsViewController* page = open();
        tap(page->addPictureBtn());
        QTRY_VERIFY(alert());
        QCOMPARE(alert()->title(), QStringLiteral("上传图片"));
        QCOMPARE(alert()->buttonTitles(), titles);
        // Without a camera the list of titles is the whole check, as there is no "拍照" to press.
        if (!camera) return;
        QVERIFY(alert()->pressButton(QStringLiteral("拍照")));
        if (refused) {
            QTRY_COMPARE(alertMessage(), QStringLiteral("请到设置->隐私->相机里面把相机权限打开!"));
            // The permission alert takes the picker's place; no picker may be presented along with
            // it.
            QVERIFY(!qobject_cast<ImagePickerController*>(m_stack->nav->presentedViewController()));
        } else {
            QTRY_VERIFY(qobject_cast<ImagePickerController*>(m_stack->nav->presentedViewController()));
            auto* picker = qobject_cast<ImagePickerController*>(m_stack->nav->presentedViewController());
            QCOMPARE(picker->sourceType(), ImagePickerController::SourceType::Camera);
            QVERIFY(picker->allowsEditing());
        }
    }

    // A picked picture wider than the screen comes in at the screen's width; a sixth is refused
    // with the alert.
    void pickedPhoto() {
        logIn();
        QTemporaryDir library;
        // The folder holds this one picture, so item 0 below can be no other.
        QVERIFY(photoOf({900, 600}, Qt::red).save(library.filePath("wide.png")));
        ImagePickerController::setPhotoLibraryFolder(library.path());
        LSGoodsViewController* page = open();
        tap(page->addPictureBtn());
        QTRY_VERIFY(alert());
        QVERIFY(alert()->pressButton(QStringLiteral("从相册中选择")));
        QTRY_VERIFY(qobject_cast<ImagePickerController*>(m_stack->nav->presentedViewController()));
        auto* picker = qobject_cast<ImagePickerController*>(m_stack->nav->presentedViewController());
        QVERIFY(picker->pickItem(0));
        QVERIFY(picker->choose());
        QTRY_COMPARE(page->imagesArray().size(), 1);
        // Scaling 900x600 to a width of 375 alone would give 375x250; the expected square shows
        // that the picture is also cropped on its way through the picker.
        QCOMPARE(page->imagesArray().first().size(), QSize(375, 375));
        QTRY_VERIFY(!m_stack->nav->presentedViewController());

        // Together with the picked picture these make five, the limit.
        for (int i = 0; i < 4; ++i)
            page->saveImage(photoOf({100, 80}, Qt::red));
        // alert() must not find the source sheet from before, so that one has to be gone first.
        // addPhoto() is then called directly because the add button is hidden at five photos.
        QTRY_VERIFY(AlertController::visibleAlerts().isEmpty());
        page->addPhoto();
        QTRY_COMPARE(alertMessage(), QStringLiteral("图片最多只能上传五张"));
        QCOMPARE(alert()->title(), QStringLiteral("提醒"));
    }

    // The back button asks with a photo or some text: nothing chosen or typed is dropped unasked.
    void back_data() {
        QTest::addColumn<int>("photos");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("asks");
        QTest::newRow("nothing") << 0 << "" << false;
        QTest::newRow("one photo") << 1 << "" << true;
        QTest::newRow("two photos") << 2 << "" << true;
        QTest::newRow("text") << 0 << "漏水" << true;
    }
    void back() {
        QFETCH(int, photos);
        QFETCH(QString, text);
        QFETCH(bool, asks);
        logIn();
        LSGoodsViewController* page = open();
        for (int i = 0; i < photos; ++i)
            page->saveImage(photoOf({100, 80}, Qt::red));
        page->textView()->setPlainText(text);
        QVERIFY(backButton(page));
        tap(backButton(page));
        if (!asks) {
            QTRY_COMPARE(m_stack->nav->viewControllers().size(), 1);
            return;
        }
        QTRY_COMPARE(alertMessage(), QStringLiteral("您是否放弃本次所编辑的内容"));
        QCOMPARE(alert()->title(), QString());
        QVERIFY(alert()->pressButton(QStringLiteral("取消")));
        // Cancelling keeps the page and uses nothing up: the next tap asks the same question
        // again.
        QCOMPARE(m_stack->top(), static_cast<ViewController*>(page));
        tap(backButton(page));
        QTRY_VERIFY(alert());
        QVERIFY(alert()->pressButton(QStringLiteral("确定")));
        QTRY_COMPARE(m_stack->nav->viewControllers().size(), 1);
    }

    // One question per leave, with the same buttons, by either road: the back button and the drag
    // back each ask "您是否放弃本次所编辑的内容" once ("取消" on the left stays, "确定" leaves), for
    // typed text as for a photo alone.
    void everyRoadAsksOnce_data() {
        QTest::addColumn<TestSupport::Road>("road");
        QTest::addColumn<bool>("photo");
        QTest::newRow("back button, text") << TestSupport::Road::BackButton << false;
        QTest::newRow("back button, a photo") << TestSupport::Road::BackButton << true;
        QTest::newRow("drag, text") << TestSupport::Road::Drag << false;
        QTest::newRow("drag, a photo") << TestSupport::Road::Drag << true;
    }
    void everyRoadAsksOnce() {
        QFETCH(TestSupport::Road, road);
        QFETCH(bool, photo);
        logIn();
        m_stack->nav->awakeFromNib(); // the drag back, as the storyboard's stacks have it
        LSGoodsViewController* page = open();
        if (photo) {
            page->addPhoto(); // the first edit; the sheet is put away, a photo taken
            QTRY_VERIFY(alert());
            QVERIFY(alert()->pressButton(QStringLiteral("取消")));
            QTRY_VERIFY(!alert());
            page->saveImage(photoOf({100, 80}, Qt::red));
        } else {
            page->textView()->setFocus();
            page->textView()->insertPlainText(QStringLiteral("漏水"));
        }
        // The navigation controller learns of the edit through a notification; a drag started
        // before that would leave without a question.
        QTRY_VERIFY(m_stack->nav->popShouldAlert());
        // The push must have come to rest, so that the drag starts from a page in its final place.
        QVERIFY(TestSupport::waitUntilStill(m_stack->nav->view()));
        const auto leaveBy = [&] {
            if (road == TestSupport::Road::BackButton)
                tap(backButton(page));
            else
                TestSupport::dragBack(m_stack->nav, 120);
        };
        // Staying comes first because leaving takes the page away; both answers are tried on one
        // page, so the question must come back after a cancel.
        for (const QString& answer : {QStringLiteral("取消"), QStringLiteral("确定")}) {
            leaveBy();
            QTRY_VERIFY(alert());
            QCOMPARE(AlertController::visibleAlerts().size(), 1);
            QCOMPARE(alertMessage(), LSGoodsViewController::kLeaveQuestion);
            QCOMPARE(alert()->title(), QString());
            QCOMPARE(alert()->buttonTitles(), (QStringList{"取消", "确定"}));
            // A QPointer turns null when its object is deleted, so the wait below can tell that
            // this very alert is gone without touching freed memory.
            const QPointer<AlertController> asked = alert();
            QVERIFY(asked->pressButton(answer));
            if (answer == QStringLiteral("取消")) {
                // The alert gone and the page at rest where it was: a finger reaches it again.
                QTRY_VERIFY(!asked);
                QTRY_VERIFY(!m_stack->nav->isMoving());
                QTRY_VERIFY(ActivationGuard::takesTouches(page->view()));
                QCOMPARE(m_stack->top(), static_cast<ViewController*>(page));
                QCOMPARE(m_stack->nav->view()->x(), 0);
            }
        }
        // 确定 leaves at once: no second question on the way.
        QTRY_COMPARE(m_stack->nav->viewControllers().size(), 1);
        // A second question might come up during the leaving animation, so the check waits until
        // the movement is over.
        QVERIFY(TestSupport::waitUntilStill(m_stack->nav->view()));
        QVERIFY(AlertController::visibleAlerts().isEmpty());
    }

    // The first edit asks the navigation controller to confirm a swipe back, once; leaving the
    // screen withdraws it. The mall state's images and text are cleared when the page goes.
    void swipeQuestion() {
        logIn();
        m_stack->nav->awakeFromNib(); // as the storyboard's navigation controllers are
        NotificationCounter posts(QStringLiteral("popShouldAlertNotification"));
        QVariantMap last;
        // The counter tells how often the notification was posted; this further observer keeps the
        // last userInfo, so its content can be compared too.
        NotificationCenter::defaultCenter()->addObserver(
            &posts, QStringLiteral("popShouldAlertNotification"),
            [&last](const Notification& n) { last = n.userInfo; });
        LSGoodsViewController* page = open();
        QVERIFY(!m_stack->nav->popShouldAlert());
        // Focus alone counts as the first edit, before a character is typed.
        page->textView()->setFocus();
        QTRY_VERIFY(m_stack->nav->popShouldAlert());
        QCOMPARE(m_stack->nav->alertMessage(), QStringLiteral("您是否放弃本次所编辑的内容"));
        QCOMPARE(posts.count, 1);
        // Adding a photo is an edit as well, but the flag was used up by the first one, so the
        // count stays at 1.
        page->addPhoto();
        QCOMPARE(posts.count, 1);
        QVERIFY(!page->shouldPostNotification());

        // Fills the shared board, so that the empty values at the end prove a clearing and not
        // just an untouched state.
        LSRequestObj::defaultHelper()->setStringWithAddProperty(QStringLiteral("定制"));
        LSRequestObj::defaultHelper()->setImagesArray({QVariant(1)});
        QTRY_VERIFY(alert());
        QVERIFY(alert()->pressButton(QStringLiteral("取消")));
        // The sheet opened by addPhoto() has to be closed before the page under it is popped.
        QTRY_VERIFY(!page->presentedViewController());
        // Popping from code passes without the question. The page then posts once more, with false
        // and an empty message, so that the next page on this controller does not inherit the
        // question.
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(posts.count, 2);
        QCOMPARE(last, (QVariantMap{{"popShouldAlert", false}, {"alertMessage", ""}}));
        QTRY_VERIFY(LSRequestObj::defaultHelper()->stringWithAddProperty().isEmpty());
        QVERIFY(LSRequestObj::defaultHelper()->imagesArray().isEmpty());
    }
};

// The class with its Q_OBJECT macro lives in a .cpp file, so the generated moc code has to be
// included after it; without that the meta-object holding the test slots would be undefined.
NW_TEST(CustomRequestTest)
#include "CustomRequestTest.moc"
