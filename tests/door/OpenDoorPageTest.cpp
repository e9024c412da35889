#include "DoorFixture.h"
#include "door/DoorScenes.h"
#include "door/PVFirstPageHelper.h"
#include "door/PVOpenDoorVC.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/SystemSounds.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Window.h"
#include "shell/LSTabBarViewController.h"
#include "shell/PVAppDelegate.h"
#include "shell/ShellScenes.h"
#include "sim/door/DoorModuleSim.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {
using DoorTest::openTimeOf;
} // namespace

// The Wi-Fi open-door page as the window's root, in front of a door module serving door 9002 of
// the selected village: opening by button and shake, the result, the time-out, cancel and the
// window given back to a new tab bar.
class OpenDoorPageTest : public QObject {
    Q_OBJECT

    // Module states of the time-out rows besides its behaviours.
    static constexpr int kRefusing = -1;
    static constexpr int kNeverAccepting = -2;

    std::unique_ptr<DoorModuleSim> m_module;
    QPointer<LSTabBarViewController> m_oldTabs;
    QPointer<PVOpenDoorVC> m_page;

    Window* window() const { return PVAppDelegate::shared()->window(); }
    PVOpenDoorVC* page() const { return m_page; }
    QPushButton* button(const char* name) const { return m_page->view()->findChild<QPushButton*>(name); }
    QWidget* part(const char* name) const { return m_page->view()->findChild<QWidget*>(name); }
    // Which of the door's pictures show: the closed door, the leaves, the success picture.
    QStringList doorPartsShown() const {
        QStringList shown;
        for (const char* name : {"wholdImageView", "upView", "downView", "openSucImageView"})
            if (part(name)->isVisible()) shown << QString::fromLatin1(name);
        return shown;
    }
    // The window is given back: a tab bar that is not the one shown before.
    bool windowGivenBack() const {
        auto* tabs = qobject_cast<LSTabBarViewController*>(window()->rootViewController());
        return tabs && tabs != m_oldTabs.data() && PVAppDelegate::shared()->tabbarVC() == tabs;
    }

    // Every status the indicator showed since init(), in order, each once.
    QStringList m_statuses;
    QStringList statusesShown() const { return m_statuses; }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        m_statuses.clear();
        connect(ProgressHUD::shared(), &ProgressHUD::changed, this, [this] {
            if (m_statuses.value(m_statuses.size() - 1) != ProgressHUD::status())
                m_statuses << ProgressHUD::status();
        });
        Timer::setRate(20);
        registerShellScenes();
        registerDoorScenes();
        UserInfoHelper::share()->saveUserInfoWith({{"user", QVariantMap{{"id", 10001}}}});
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "12"}});
        PVDoorShortKeyAPI::share()->saveFirstPageClockMsg(
            {QVariantMap{{"did", 9001}, {"des", "东门"}}, QVariantMap{{"did", 9002}, {"des", "南门"}}}, "12");
        m_module = std::make_unique<DoorModuleSim>();
        QVERIFY(m_module->listen());
        m_module->setDoorId(9002);
        EndpointTable::setPort(EndpointTable::Port::DoorModule, m_module->port());

        // As the app delegate does with a door met over Wi-Fi: the tab bar is kept aside and the
        // page takes the window.
        PVAppDelegate* app = PVAppDelegate::shared();
        app->setTabbarcontrollerAsRoot();
        m_oldTabs = app->tabbarVC();
        m_oldTabs->setParent(app);
        m_page = new PVOpenDoorVC(app);
        m_page->setDoorData(PVDoorShortKeyAPI::share()->chickDoorMsg("9002").first());
        window()->setRootViewController(m_page);
        QTRY_COMPARE(m_page->view()->geometry(), Screen::bounds());
    }
    void cleanup() {
        disconnect(ProgressHUD::shared(), nullptr, this, nullptr);
        m_module.reset();
        delete m_page.data();
    }

    // Each showing prepares the page: it slides in from above, shows the door's name and the
    // closed door, and has a door Wi-Fi client of its own. Portrait only.
    void preparedWhenShown() {
        QCOMPARE(page()->view()->findChild<QLabel*>("doorNameLabel")->text(), QStringLiteral("南门"));
        QVERIFY(part("wholdImageView")->isVisible());
        QVERIFY(!part("upView")->isVisible());
        QVERIFY(!part("openSucImageView")->isVisible());
        QCOMPARE(page()->upAndDownDistance(), 0);
        QVERIFY(PVOpenDoorVC::openAllowed() && PVOpenDoorVC::shakeAllowed());
        QCOMPARE(PVOpenDoorVC::firstPageHelper()->delegate(), static_cast<QObject*>(page()));
        QVERIFY(page()->soundID() != 0);
        using O = ViewController::InterfaceOrientation;
        QVERIFY(page()->shouldAutorotateToInterfaceOrientation(O::Portrait));
        for (O other : {O::PortraitUpsideDown, O::LandscapeLeft, O::LandscapeRight})
            QVERIFY(!page()->shouldAutorotateToInterfaceOrientation(other));
    }

    // The button or a shake opens once: the open frame for the page's door goes to the module
    // while the button shows pressed and "请稍后..." waits, the closed door still shown; the result
    // parts the leaves and shows the success picture ("开锁成功!", the door stamped and its
    // position stored) and closes the page 2 s later; the window then shows a new tab bar. The result stamps
    // the page's own door: the app delegate has none (it clears its door whenever the app becomes active).
    void opening_data() {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<int>("sounds");
        QTest::newRow("button") << QStringList{"button"} << 0;
        QTest::newRow("shake") << QStringList{"shake"} << 1;
        QTest::newRow("two shakes") << QStringList{"shake", "shake"} << 1;
        QTest::newRow("button after a shake") << QStringList{"shake", "button"} << 1;
        QTest::newRow("shake after the button") << QStringList{"button", "shake"} << 0;
    }
    void opening() {
        QFETCH(QStringList, actions);
        QFETCH(int, sounds);
        // The result comes 1 s after the press.
        m_module->setDelay(Timer::milliseconds(1.0));
        QVERIFY(PVAppDelegate::shared()->doorData().isEmpty());
        QPointer<QTimer> openTimer;
        for (const QString& action : actions) {
            if (action == "button")
                QTest::mouseClick(button("openDoorBtn"), Qt::LeftButton);
            else
                window()->shake();
            if (!openTimer) openTimer = page()->wifiTimer();
        }
        QVERIFY(openTimer && openTimer->isActive());
        // The timer the result starts and the pictures the page shows, taken as soon as the
        // result has been handled (a zero-time call runs before any later timer: at the test rate
        // the page closes soon after, its parts hidden with it), with whether the page stayed
        // until that timer ran out.
        QTimer* closeTimer = nullptr; // only compared, it may be gone by then
        int closeInterval = -1;
        bool closeRunning = false;
        QStringList shownAtTheResult;
        bool resultHandled = false;
        bool pageStayedUntilTheEnd = false;
        QObject watch;
        connect(ProgressHUD::shared(), &ProgressHUD::changed, &watch, [&] {
            if (ProgressHUD::status() != QStringLiteral("开锁成功!") || closeInterval >= 0) return;
            closeInterval = 0;
            QTimer::singleShot(0, &watch, [&] {
                resultHandled = true;
                shownAtTheResult = doorPartsShown();
                closeTimer = page()->wifiTimer();
                if (!closeTimer) return;
                closeInterval = closeTimer->interval();
                closeRunning = closeTimer->isActive();
                connect(closeTimer, &QTimer::timeout, &watch, [&] {
                    pageStayedUntilTheEnd = window()->rootViewController() == page() && !windowGivenBack();
                });
            });
        });
        QCOMPARE(ProgressHUD::status(), QStringLiteral("请稍后..."));
        QVERIFY(!button("openDoorBtn")->isEnabled());
        QCOMPARE(doorPartsShown(), QStringList{"wholdImageView"});
        QCOMPARE(SystemSounds::shared()->vibrations(), 0);
        QCOMPARE(SystemSounds::shared()->plays().size(), sounds);
        if (sounds)
            QCOMPARE(SystemSounds::shared()->plays().first().path,
                     QStringLiteral(":/sounds/yaoyiyaompSound.mp3"));
        QTRY_VERIFY(resultHandled); // "开锁成功!" was shown: read from the record, it passes fast
        QCOMPARE(shownAtTheResult, (QStringList{"upView", "downView", "openSucImageView"}));
        QCOMPARE(SystemSounds::shared()->vibrations(), 1);
        QCOMPARE(SystemSounds::shared()->plays().size() - 1, sounds);
        QCOMPARE(m_module->frames().size(), 1);
        QCOMPARE(m_module->frames().first().doorId, std::optional<quint32>(9002));
        QVERIFY(!openTimeOf("9002").isEmpty());
        QVERIFY(openTimeOf("9001").isEmpty());
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::LocalDoorMsg),
                 QStringLiteral("1"));
        QCOMPARE(page()->upAndDownDistance(), PVOpenDoorVC::kOpenDistance);
        QTRY_COMPARE(part("downView")->y() - (part("upView")->y() + part("upView")->height()),
                     PVOpenDoorVC::kOpenDistance);
        // The result ended the 6 s time-out (it can no longer report) and started the 2 s one; the
        // page stays until that one runs out, and then gives the window back.
        QVERIFY(!openTimer || !openTimer->isActive()); // stopped, or already deleted
        QVERIFY(closeTimer && closeRunning && closeTimer != openTimer.data());
        QCOMPARE(closeInterval, Timer::milliseconds(PVOpenDoorVC::kCloseAfterSuccess));
        QTRY_VERIFY(windowGivenBack());
        QVERIFY(pageStayedUntilTheEnd);
        QTRY_VERIFY(!m_oldTabs);       // the old tab bar is not used again
        QVERIFY(!page()->wifiTimer()); // and no timer of the page is left to report
        QVERIFY(!statusesShown().contains(QStringLiteral("WiFi开门超时！")));
        QVERIFY(PVOpenDoorVC::openAllowed());
    }

    // No result, or one without the door opened, no module at all, or a connection that never
    // completes: "WiFi开门超时！" after 6 s, and the page closes 1 s later; no opening was shown
    // (the closed door stays, no leaves, no success picture) and nothing is stamped.
    void timeOut_data() {
        QTest::addColumn<int>("behaviour");
        QTest::newRow("silent module") << int(DoorModuleSim::Behaviour::Silent);
        QTest::newRow("door not opened") << int(DoorModuleSim::Behaviour::NotOpened);
        QTest::newRow("no module") << kRefusing;
        QTest::newRow("connection never completes") << kNeverAccepting;
    }
    void timeOut() {
        QFETCH(int, behaviour);
        Timer::setAnswerRate(Timer::rate()); // the module's 6 s wait runs out in this test
        if (behaviour == kRefusing)
            QVERIFY(m_module->setRefusing(true));
        else if (behaviour == kNeverAccepting)
            QVERIFY(m_module->setNeverAccepting());
        else
            m_module->setBehaviour(DoorModuleSim::Behaviour(behaviour));
        QTest::mouseClick(button("openDoorBtn"), Qt::LeftButton);
        // The page waits for its own 6 s timer: nothing but the busy status shows until it has run
        // out, then the report shows at once; its 1 s timer then closes the page.
        const QPointer<QTimer> openTimer = page()->wifiTimer();
        QVERIFY(openTimer && openTimer->isActive());
        QCOMPARE(openTimer->interval(), Timer::answerMilliseconds(PVOpenDoorVC::kOpenTimeout));
        QCOMPARE(ProgressHUD::status(), QStringLiteral("请稍后..."));
        QStringList shownWhileWaiting;
        QObject watch;
        connect(ProgressHUD::shared(), &ProgressHUD::changed, &watch, [&] {
            if (openTimer && openTimer->isActive()) shownWhileWaiting << ProgressHUD::status();
        });
        QSignalSpy timedOut(openTimer, &QTimer::timeout);
        QVERIFY(timedOut.wait(Timer::answerMilliseconds(PVOpenDoorVC::kOpenTimeout) + 10000));
        QCOMPARE(ProgressHUD::status(), QStringLiteral("WiFi开门超时！"));
        QCOMPARE(ProgressHUD::imageName(), QStringLiteral("public_showInfo"));
        QVERIFY2(shownWhileWaiting.filter(QStringLiteral("超时")).isEmpty(),
                 qPrintable(shownWhileWaiting.join('|')));
        if (behaviour >= 0) QCOMPARE(m_module->frames().size(), 1); // the frame went, unanswered
        if (behaviour == kNeverAccepting) QCOMPARE(m_module->connectionsAccepted(), 0);
        QCOMPARE(window()->rootViewController(), static_cast<ViewController*>(page()));
        QCOMPARE(doorPartsShown(), QStringList{"wholdImageView"});
        QCOMPARE(SystemSounds::shared()->vibrations(), 0);
        const QPointer<QTimer> closeTimer = page()->wifiTimer();
        QVERIFY(closeTimer && closeTimer->isActive());
        QCOMPARE(closeTimer->interval(), Timer::milliseconds(PVOpenDoorVC::kCloseAfterTimeout));
        QSignalSpy closing(closeTimer, &QTimer::timeout);
        QVERIFY(closing.wait());
        QTRY_VERIFY(windowGivenBack());
        QVERIFY(openTimeOf("9002").isEmpty());
    }

    // 取消 on the busy indicator of an opening ends its wait: no time-out is told after it, the
    // page stays, and its button opens again (once the module's connection has ended).
    void indicatorCancelEndsTheWait() {
        Timer::setAnswerRate(Timer::rate()); // the module's 6 s wait would run out in this test
        m_module->setBehaviour(DoorModuleSim::Behaviour::Silent);
        QTest::mouseClick(button("openDoorBtn"), Qt::LeftButton);
        QVERIFY(m_module->waitForFrames(1));
        const QPointer<QTimer> openTimer = page()->wifiTimer();
        QVERIFY(openTimer && openTimer->isActive());
        QVERIFY(ProgressHUD::pressCancel());
        QVERIFY(!openTimer || !openTimer->isActive());
        QVERIFY(PVOpenDoorVC::openAllowed());
        QVERIFY(button("openDoorBtn")->isEnabled());
        QVERIFY(TestSupport::waitForTimers(page()));
        QVERIFY(!statusesShown().contains(QStringLiteral("WiFi开门超时！")));
        QCOMPARE(window()->rootViewController(), static_cast<ViewController*>(page()));
    }

    // 开门, 取消 on the wait, then the page's 取消: the window is given back at once. The module's
    // success, coming after that, stamps the door (it did open) but shows nothing over the app and
    // closes nothing again: the tab bar given the window stays.
    void lateSuccessAfterThePageLeft() {
        m_module->setDelay(Timer::milliseconds(1.0));
        QTest::mouseClick(button("openDoorBtn"), Qt::LeftButton);
        QVERIFY(m_module->waitForFrames(1));
        QVERIFY(ProgressHUD::pressCancel());
        QTest::mouseClick(button("ignoreBtn"), Qt::LeftButton);
        QTRY_VERIFY(windowGivenBack());
        const QPointer<ViewController> givenBack = window()->rootViewController();
        // The module answers late; the page's client reads the answer and closes its connection.
        QTRY_VERIFY(!openTimeOf("9002").isEmpty());
        QTRY_COMPARE(m_module->openConnections(), 0);
        QVERIFY(TestSupport::waitForTimers(page()));
        QVERIFY(!statusesShown().contains(QStringLiteral("开锁成功!")));
        QVERIFY(givenBack);
        QCOMPARE(window()->rootViewController(), givenBack.data());
        QCOMPARE(PVAppDelegate::shared()->tabbarVC(), givenBack.data());
        QVERIFY(!page()->wifiTimer());
    }

    // Cancel before an opening closes the page without a frame; during one it does nothing.
    void cancel_data() {
        QTest::addColumn<bool>("duringOpening");
        QTest::newRow("before") << false;
        QTest::newRow("during") << true;
    }
    void cancel() {
        QFETCH(bool, duringOpening);
        m_module->setBehaviour(DoorModuleSim::Behaviour::Silent);
        if (duringOpening) {
            QTest::mouseClick(button("openDoorBtn"), Qt::LeftButton);
            QVERIFY(m_module->waitForFrames(1));
        }
        QTest::mouseClick(button("ignoreBtn"), Qt::LeftButton);
        if (duringOpening) {
            // The opening goes on: its own time-out still reports, on the page that still holds
            // the window (a close would have given the window back long before the 6 s).
            const QPointer<QTimer> openTimer = page()->wifiTimer();
            QVERIFY(openTimer && openTimer->isActive());
            QSignalSpy timedOut(openTimer, &QTimer::timeout);
            QVERIFY(timedOut.wait(Timer::answerMilliseconds(PVOpenDoorVC::kOpenTimeout) + 10000));
            QCOMPARE(window()->rootViewController(), static_cast<ViewController*>(page()));
            QCOMPARE(ProgressHUD::status(), QStringLiteral("WiFi开门超时！"));
        } else {
            QTRY_VERIFY(windowGivenBack());
            QCOMPARE(m_module->frames().size(), 0);
        }
    }
};

NW_TEST(OpenDoorPageTest)
#include "OpenDoorPageTest.moc"
