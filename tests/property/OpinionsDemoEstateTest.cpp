/*
 * Runs the suggestion and poll pages by tapping their own buttons, with a simulated estate server
 * answering, and checks what the pages then show. Before each test slot, init builds the server
 * and selects the village; the slot then saves a login, opens the living page on a navigation
 * stack and goes on from its shortcuts. The login has to be saved before the page shows, so the
 * gate test, which starts logged out, makes the page show again afterwards. The log lines the
 * server is expected to write tell what reached it, while the cells and labels tell what came
 * back.
 */
#include "RepairFixture.h"
#include "mall/home/LSLivingViewController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/services/ImagePickerController.h"
#include "property/PVAddCompaintViewController.h"
#include "property/PVAdviceVC.h"
#include "property/PVComplaintDetailViewController.h"
#include "property/PVComplaintViewController.h"
#include "sim/estate/DemoEstateServer.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace RepairTest;

// From the life-services tab to a sent suggestion with a photo, and to a vote, against the demo
// estate.
class OpinionsDemoEstateTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_base;
    // Declared after m_base, so that even without cleanup the pages are destroyed before the
    // server they talk to.
    std::unique_ptr<Stack> m_stack;
    // A QPointer turns null if the page is destroyed, and does not keep it alive.
    QPointer<LSLivingViewController> m_living;

    // The account as a login leaves it: its record with the estate's bind list.
    void logInAs(qint64 uid) {
        // Reads the estate of the running server, so this works only once init has built m_base.
        const DemoEstate& estate = m_base->server().estate();
        // An account without a binding ends up with an empty list. That is the case of 10002 in
        // shortcutsGate, which is logged in and still turned away.
        QVariantList binds;
        for (const DemoEstate::Binding& binding : estate.bindingsOf(uid))
            binds.append(estate.houseRecord(binding.hid));
        UserInfoHelper::share()->saveUserInfoWith({{"user", QVariantMap{{"id", uid}}}, {"bind", binds}});
        UserDefaults::standardUserDefaults()->setBool(true, UserDefaultsKeys::IsLogin);
        UserDefaults::standardUserDefaults()->setObject("dev-1", UserDefaultsKeys::UserImei);
    }

    void openLivingTab() {
        m_living =
            qobject_cast<LSLivingViewController*>(Storyboard::instantiate("Main", "LSLivingViewController"));
        // A failing check returns from this helper only; the calling test slot runs on to its next
        // line.
        QVERIFY(m_living);
        m_stack = std::make_unique<Stack>(m_living);
        QTRY_COMPARE(m_living->appearanceState(), ViewController::AppearanceState::Appeared);
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        registerScenes();
        m_base = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
        selectVillage("101", QStringLiteral("栖木花园"));
    }
    void cleanup() {
        // The pages go first, while the server they may still be waiting for exists.
        m_stack.reset();
        m_base.reset();
    }

    // The two shortcuts' gate: logged out the login page, without a house "请先绑定小区".
    void shortcutsGate() {
        openLivingTab();
        for (const char* name : {"compliantShortcut", "adviceShortcut"}) {
            tap(button(m_living->view(), name));
            QTRY_VERIFY(m_living->presentedViewController());
            // Dismissed on each pass, otherwise the login page from the first shortcut would
            // satisfy the check for the second.
            m_living->dismissViewControllerAnimated(false);
            QTRY_VERIFY(!m_living->presentedViewController());
        }
        logInAs(10002);
        // The login was saved while the page was already showing. Covering it with another page
        // and popping back makes it appear again, after which isLogin() turns true.
        m_stack->push(rootPage("other"));
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_VERIFY(m_living->isLogin());
        for (const char* name : {"compliantShortcut", "adviceShortcut"}) {
            tap(button(m_living->view(), name));
            // Compared at once rather than polled: the text has to be up when the tap returns, and
            // the living page has to stay on top.
            QCOMPARE(hudText(), QStringLiteral("请先绑定小区"));
            QCOMPARE(m_stack->top(), m_living.data());
        }
    }

    // demo sends a suggestion with a photo of the library; it heads the list and its detail shows
    // the photo from its absolute address.
    void suggestionWithAPhoto() {
        // The folder is deleted when this local goes out of scope, so it lasts for the whole slot,
        // as the picker needs.
        QTemporaryDir library;
        QVERIFY(picture(Qt::cyan, QSize(320, 240)).save(library.filePath("bench.png")));
        ImagePickerController::setPhotoLibraryFolder(library.path());
        logInAs(10001);
        openLivingTab();
        tap(button(m_living->view(), "compliantShortcut"));
        QTRY_VERIFY(qobject_cast<PVComplaintViewController*>(m_stack->top()));
        auto* list = qobject_cast<PVComplaintViewController*>(m_stack->top());
        QTRY_COMPARE(list->mTableView()->numberOfRowsInSection(0), 3);

        tap(button(m_stack->nav->navigationBar(), "addComplaintBtn"));
        QTRY_VERIFY(qobject_cast<PVAddCompaintViewController*>(m_stack->top()));
        auto* form = qobject_cast<PVAddCompaintViewController*>(m_stack->top());
        QTRY_COMPARE(label(form->view(), "villageNameLabel")->text(), QStringLiteral("栖木花园"));
        // The form is used only once no HUD is showing any more.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tap(button(form->view(), "chooseSuggestionBtn"));
        form->view()
            ->findChild<QPlainTextEdit*>("mTextView")
            ->setPlainText(QStringLiteral("建议在快递柜旁加装遮雨棚"));
        tap(form->addPictureBtn());
        QTRY_VERIFY(alert());
        QVERIFY(alert()->pressButton("从相册中选择"));
        QTRY_VERIFY(qobject_cast<ImagePickerController*>(form->presentedViewController()));
        auto* picker = qobject_cast<ImagePickerController*>(form->presentedViewController());
        QTRY_COMPARE(picker->appearanceState(), ViewController::AppearanceState::Appeared);
        // bench.png is the one picture in the folder, so item 0 is that picture.
        QVERIFY(picker->pickItem(0));
        QTRY_COMPARE(form->imageArry().size(), 1);

        // Has to be registered before the tap that causes the message. The slot fails if the
        // message never comes, so this line also checks that the server received the text's one
        // photo, under number 5.
        QTest::ignoreMessage(QtInfoMsg, "demo estate: demo sent suggestion 5 to 栖木花园 with 1 photo(s)");
        tap(button(form->view(), "submitBtn"));
        QTRY_VERIFY_WITH_TIMEOUT(m_stack->top() == list, 5000);
        QTRY_COMPARE(list->mTableView()->numberOfRowsInSection(0), 4);
        // The newest suggestion comes first, so the fourth row appears at index 0 and not at the
        // end.
        const QVariantMap sent = list->mData().first().toMap();
        QCOMPARE(sent.value("message").toString(), QStringLiteral("建议在快递柜旁加装遮雨棚"));
        // Type 1 is what chooseSuggestionBtn selected; the detail page below words it as 建议.
        QCOMPARE(sent.value("type").toInt(), 1);

        tapRow(list->mTableView(), 0);
        QTRY_VERIFY(qobject_cast<PVComplaintDetailViewController*>(m_stack->top()));
        auto* detail = qobject_cast<PVComplaintDetailViewController*>(m_stack->top());
        QCOMPARE(label(detail->view(), "typeLabel")->text(), QStringLiteral("建议"));
        QCOMPARE(label(detail->view(), "repeatContentLanel")->text(), QStringLiteral("暂未回复，请等待"));
        // 260 in all, of which 240 is the height of the picture saved above. It is polled because
        // the page is on top before the photo has to be there.
        QTRY_COMPARE(detail->answerViewHeight(), 10 + 240 + 10);
    }

    // demo votes in the open single-choice poll: the poll turns to its results.
    void voteTurnsThePollToResults() {
        logInAs(10001);
        openLivingTab();
        tap(button(m_living->view(), "adviceShortcut"));
        QTRY_VERIFY(qobject_cast<PVAdviceVC*>(m_stack->top()));
        auto* advice = qobject_cast<PVAdviceVC*>(m_stack->top());
        // Each poll is a section. Section 0 still takes votes, while sections 2 and 3 already show
        // results.
        QTRY_COMPARE(advice->adviceTableVivew()->numberOfSections(), 4);
        QCOMPARE(pollCell(advice, 0, 0)->reuseIdentifier(), QStringLiteral("voteCell"));
        QCOMPARE(pollCell(advice, 2, 0)->reuseIdentifier(), QStringLiteral("resultCell"));
        QCOMPARE(pollCell(advice, 3, 0)->reuseIdentifier(), QStringLiteral("resultCell"));

        // This tap only marks the option in row 1, the second of three, hence the 0,1,0 in the
        // server's message. The vote is sent by the button in row 3.
        tap(qobject_cast<QAbstractButton*>(Tag::find(pollCell(advice, 0, 1)->contentView(), 1002)));
        QTest::ignoreMessage(QtInfoMsg, "demo estate: demo voted 0,1,0 in poll 1");
        tap(qobject_cast<QAbstractButton*>(Tag::find(pollCell(advice, 0, 3)->contentView(), 1001)));
        QTRY_COMPARE_WITH_TIMEOUT(pollCell(advice, 0, 0)->reuseIdentifier(), QStringLiteral("resultCell"),
                                  5000);
        // Fetched again after the change, because the poll's rows now use resultCell in place of
        // voteCell.
        TableViewCell* second = pollCell(advice, 0, 1);
        QCOMPARE(qobject_cast<QLabel*>(Tag::find(second->contentView(), 1004))->text(), QStringLiteral("4"));
        // The poll has 18 voters once this vote is counted, and 4 of them chose this option: 4 /
        // 18 = 22.2%.
        QCOMPARE(qobject_cast<QLabel*>(Tag::find(second->contentView(), 1005))->text(),
                 QStringLiteral("22.2%"));
        auto* vote = qobject_cast<QPushButton*>(Tag::find(pollCell(advice, 0, 3)->contentView(), 1001));
        QCOMPARE(vote->text(), QStringLiteral("我已投票"));
        QVERIFY(!vote->isEnabled());
    }
};

// Q_OBJECT is used in a .cpp here, so the .moc include below is needed for the class's meta-object
// code to be compiled and linked.
NW_TEST(OpinionsDemoEstateTest)

#include "OpinionsDemoEstateTest.moc"
