#include "SceneWalk.h"
#include "platform/ui/controls/AlertController.h"
#include "sim/broker/MqttBrokerSim.h"
#include "sim/gateway/GatewayCommandSim.h"
#include "support/TestSupport.h"
#include "ui/SharedScenes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <algorithm>
#include <optional>

// The check's own names stand in a namespace of their own: the unity build compiles this file
// with the other scene checks.
namespace SceneCancel {

using namespace SceneWalk;

namespace {

// The servers' answers come this late (real milliseconds): after every wait of this check.
constexpr int kSlowMs = 120000;
// The app's time a page has to put its busy indicator up once a load or an act began.
constexpr double kIndicatorSeconds = 1.0;
// The app's time a page has to send its read after an act's wait was cancelled.
constexpr double kRereadSeconds = 2.0;

// The acting controls of the scenes, the ones that send a request or a gateway command changing
// what the other side keeps, and a person's way to each: the controls tapped first (object names,
// comma-separated: a kind panel's title and kind), the text typed into the form's fields first
// ("field=text" pairs separated by ";", by object name), then the first visible control of that
// object name (and of that text, if given: rows reuse one control for several acts) on the
// scene's window, the row strip of that object name around it that a finger swipes aside first
// (if its row hides its acts behind a swipe), and the title of the alert button that confirms it,
// if it asks. Each act's wait is cancelled, and its page must read again what the act may have
// changed: a request whose path ends with `reread`, or the gateway command "gateway <MT>".
struct Act {
    const char* scene;
    const char* reach;
    const char* typed;
    const char* control;
    const char* text;
    const char* swipe;
    const char* confirm;
    const char* reread;
};
const QList<Act> kActs{
    {"MainStoryboard/LSMyMessageViewController", "", "", "deleteBtn", "", "", "确定", "users/messages"},
    {"MainStoryboard/Mall_ShopCarViewController", "", "", "addBtn", "", "", "", "shoppingCarts"},
    {"MainStoryboard/Mall_ShopCarViewController", "", "", "custBtn", "", "", "", "shoppingCarts"},
    {"MainStoryboard/Mall_orderListViewController", "", "", "onecMoreBay", "取消", "", "确认",
     "productOrders"},
    {"MainStoryboard/Mall_orderListViewController", "titleBtn,typeButton1001", "", "btn1", "取消", "", "确认",
     "ci/order/standard/app/list"},
    {"CommunityService/O2O_addressListViewController", "", "", "defaultBtn", "", "baseScrollView", "",
     "delivery/address/load/addresses"},
    {"CommunityService/O2O_addressListViewController", "", "", "deleteBtn", "", "baseScrollView", "",
     "delivery/address/load/addresses"},
    {"NewSmartHomeStoryboard/PVNewSmartHomeAddRoomVC", "", "roomNameOutlet=书房九", "addRoomBtnOutlet", "",
     "", "", "gateway CNT"},
    {"NewSmartHomeStoryboard/PVNewSHAddAnFangDeviceVC", "", "deviceNameTextFiledOutlet=后窗九",
     "addBtnOutlet", "", "", "", "gateway LCD"},
    {"MainStoryboard/PVFeedbackViewController", "", "mTextView=楼道的灯坏了", "submitBtn", "", "", "",
     "feedback"},
    {"MainStoryboard/PVAddCompaintViewController", "", "mTextView=楼下夜里太吵，已经连续一周了", "submitBtn",
     "", "", "", "advice/load"},
};
// Acts whose page reads nothing again after a cancel yet (no ActGate): their check of the read
// again is expected to fail until it does (then the mark goes).
const QStringList kNotGatedYet{
    QStringLiteral("MainStoryboard/PVAddCompaintViewController"),
};
// Acts left out of kActs, with the reason:
// - the mall orders' 删除 (delBtn), the service orders' 删除 (deleteOrderBtn) and the custom
//   orders' 删除订单 (deletedBtn): a finger scrolling each list (eight drags of half its height)
//   meets no row of the demo's orders that shows it;
// - door commands: they change no state the page shows, so there is nothing to read again;
// - the repair request's 提交 (PVAddRepairVC, typed "callTextField", "mobileTextField",
//   "contentTextView"; its read again would be "user/ser/load"): the check's tap on its 提交 brings
//   no busy indicator yet, for a reason still to be found;
// - binding, unbinding and owner verification (PVSendBindingHouseVC, PVUnbindVillageVC,
//   PVBindingVertify): their act needs the text message code the sandbox sends for that act,
//   which the check does not read yet; the vote (AdviceVC): not walked yet.

// Scenes this check cannot walk, with the reason.
struct LeftOut {
    const char* scene;
    const char* reason;
};
const QList<LeftOut> kLeftOut{
    {"Main/TableBar", "the tab bar itself: its tabs' roots are walked as scenes of their own"},
    {"MainStoryboard/LoginNavi", "the login pages, logged out: their acts need an account typed in"},
    {"MainStoryboard/LSAdViewController",
     "a web page: it loads from the web server, which this check keeps in time"},
};

// Pages made directly (no scene), opened the way a person gets there: the scene of their opener,
// then a tap on its control of that object name.
struct MadeDirectly {
    const char* name;
    const char* opener;
    const char* control;
};
const QList<MadeDirectly> kMadeDirectly{
    {"PVGongGaoViewController (小区公告)", "MainStoryboard/PVMyMessageViewController", "gongGaoBtn"},
    {"PVGongGaoViewController (系统消息)", "MainStoryboard/PVMyMessageViewController", "systemMsgBtn"},
    {"PVGongGaoViewController (设备报警)", "MainStoryboard/PVMyMessageViewController", "warnMsgBtn"},
    {"LA_ContactTubeViewController", "Main/LSLivingViewController", "kuaiDiShortcut"},
};

// Every message the busy indicator shows and every toast, from start() on: the failure texts a
// cancel must not bring.
class MessageWatch final : public QObject {
public:
    MessageWatch() {
        connect(ProgressHUD::shared(), &ProgressHUD::changed, this, [this] {
            const ProgressHUD::Kind kind = ProgressHUD::kind();
            if (m_on && kind != ProgressHUD::Kind::Busy && kind != ProgressHUD::Kind::Hidden)
                m_shown << ProgressHUD::status();
        });
        qApp->installEventFilter(this);
    }
    ~MessageWatch() override { qApp->removeEventFilter(this); }

    void start() {
        m_on = true;
        m_shown.clear();
    }
    void stop() { m_on = false; }
    QStringList shown() const { return m_shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_on && event->type() == QEvent::Show && watched->objectName() == QLatin1String("Toast"))
            if (auto* toast = qobject_cast<QLabel*>(watched)) m_shown << toast->text();
        return false;
    }

private:
    bool m_on = false;
    QStringList m_shown;
};

LaunchedApp* app() {
    return launchedOnce();
}

// Waits up to `seconds` of the app's time for a busy indicator with its 取消 button.
bool cancellableWait(double seconds) {
    bool late = false;
    QObject deadline;
    Timer::after(seconds, &deadline, [&late] { late = true; });
    runUntil(
        [&late] {
            return late || (ProgressHUD::kind() == ProgressHUD::Kind::Busy && ProgressHUD::hasCancel());
        },
        kSettleMs);
    return ProgressHUD::kind() == ProgressHUD::Kind::Busy && ProgressHUD::hasCancel();
}

// Taps 取消 and runs until the cancelled requests' completions have run (a cancelled request
// ends at once, its completion on a later turn), and what the page set off then (a read again);
// what was shown meanwhile.
QStringList cancelWatched(MessageWatch& watch, double rereadSeconds = 0, std::function<bool()> reread = {}) {
    watch.start();
    ProgressHUD::pressCancel();
    for (int turn = 0; turn < 3; ++turn)
        runQueuedWork();
    if (reread) {
        bool late = false;
        QObject deadline;
        Timer::after(rereadSeconds, &deadline, [&late] { late = true; });
        runUntil([&] { return late || reread(); }, kSettleMs);
    }
    watch.stop();
    return watch.shown();
}

// The first of the window's controls of that object name that a person sees (rows reuse theirs,
// hidden where their row has no such act).
QAbstractButton* firstVisible(QWidget* window, const char* name, const char* text) {
    for (QAbstractButton* control : window->findChildren<QAbstractButton*>(QLatin1String(name)))
        if (control->isVisible() && (!*text || control->text().trimmed() == QString::fromUtf8(text)))
            return control;
    return nullptr;
}

// Taps each control of the comma-separated object names in turn, as a person does once the page
// has settled; false when one is not there.
bool reach(LaunchedApp* launched, const char* controls) {
    for (const QString& name : QString::fromUtf8(controls).split(u',', Qt::SkipEmptyParts)) {
        QAbstractButton* control = firstVisible(launched->window(), name.toLatin1().constData(), "");
        if (!control) return false;
        ShellTest::tapInWindow(control);
        if (!launched->settle().isEmpty()) return false;
    }
    return true;
}

// Swipes the row strip of that object name around the control aside, as a finger does, until the
// control lies in the strip's view; false when there is no such strip or the control stays hidden.
bool swipeOpen(QWidget* window, QWidget* control, const char* stripName) {
    QWidget* strip = control->parentWidget();
    while (strip && strip->objectName() != QLatin1String(stripName))
        strip = strip->parentWidget();
    if (!strip || !TestSupport::waitUntilStill(window)) return false;
    const QPoint from = strip->mapTo(window, QPoint(strip->width() - 20, strip->height() / 2));
    TestSupport::fingerDrag(window->windowHandle(), from, from - QPoint(strip->width() / 2, 0));
    return runUntil([&] { return strip->rect().contains(control->mapTo(strip, control->rect().center())); },
                    kSettleMs) &&
           TestSupport::waitUntilStill(window);
}

// Types each "field=text" of `typed` into the first visible field of that object name, as a
// finger and keyboard do; false when a field is not there.
bool typeInto(QWidget* window, const char* typed) {
    for (const QString& pair : QString::fromUtf8(typed).split(u';', Qt::SkipEmptyParts)) {
        const QString name = pair.section(u'=', 0, 0);
        QWidget* field = nullptr;
        for (QWidget* each : window->findChildren<QWidget*>(name))
            if (each->isVisible()) field = field ? field : each;
        if (!field) return false;
        ShellTest::tapInWindow(field);
        field->setFocus();
        // Chinese text comes from the input method, one committed character after another.
        for (const QChar character : pair.section(u'=', 1)) {
            QInputMethodEvent commit;
            commit.setCommitString(QString(character));
            QCoreApplication::sendEvent(field, &commit);
        }
    }
    // Done typing: a tap beside the fields puts the keyboard away.
    if (QWidget* focused = QApplication::focusWidget(); focused && *typed) focused->clearFocus();
    // The page comes to rest where the keyboard leaves it.
    return !*typed || TestSupport::waitUntilStill(window);
}

QString listed(const QStringList& texts) {
    return QStringLiteral("\"") + texts.join(QStringLiteral("\", \"")) + QStringLiteral("\"");
}

} // namespace

// (Outside the unnamed namespace: the check's lambdas hold them.)
// What went to the servers and the gateway since it was made: the path of each request and
// "gateway <MT>" for each gateway command, over either link.
class SentSince {
public:
    explicit SentSince(LaunchedApp* launched)
        : m_launched(launched) {
        for (SimHttpServer* server : std::as_const(launched->servers))
            m_requests << server->requests().size();
        m_commands = launched->sandbox.gatewayCommands()->commands().size();
        m_published = launched->sandbox.mqttBroker()->published().size();
    }

    QStringList sent() const {
        QStringList sent;
        for (int i = 0; i < m_launched->servers.size(); ++i)
            for (const SimRequest& request : m_launched->servers.at(i)->requests().mid(m_requests.value(i)))
                sent << request.path;
        const auto typeOf = [](const QByteArray& command) {
            return QJsonDocument::fromJson(command).object().value(QStringLiteral("MT")).toString();
        };
        for (const QByteArray& command : m_launched->sandbox.gatewayCommands()->commands().mid(m_commands))
            sent << QStringLiteral("gateway ") + typeOf(command);
        for (const MqttBrokerSim::Published& message :
             m_launched->sandbox.mqttBroker()->published().mid(m_published))
            sent << QStringLiteral("gateway ") + typeOf(message.payload);
        return sent;
    }
    // Whether a request whose path ends with `reread`, or that gateway command, went.
    bool has(const QString& reread) const {
        const QStringList all = sent();
        return std::any_of(all.cbegin(), all.cend(), [&reread](const QString& each) {
            return reread.startsWith(QLatin1String("gateway ")) ? each == reread : each.endsWith(reread);
        });
    }

private:
    LaunchedApp* m_launched;
    QList<qsizetype> m_requests;
    qsizetype m_commands = 0;
    qsizetype m_published = 0;
};

// While it lives, the gateway answers every command a minute late (after it has done what was
// asked), later than any wait of the app's: as the servers do with setAnswerDelay.
class SlowGateway {
public:
    explicit SlowGateway(LaunchedApp* launched)
        : m_script(launched->sandbox.gatewayCommands()->script())
        , m_responder(m_script.responder()) {
        m_script.setResponder([responder = m_responder](const QVariantMap& command) {
            std::optional<GatewayAnswer> answer = responder ? responder(command) : std::nullopt;
            if (answer) answer = answer->late(60);
            return answer;
        });
    }
    ~SlowGateway() { m_script.setResponder(m_responder); }
    SlowGateway(const SlowGateway&) = delete;
    SlowGateway& operator=(const SlowGateway&) = delete;

private:
    GatewayScript& m_script;
    GatewayScript::Responder m_responder;
};

// Every registered scene opened over the home tab as demo, with the servers slow (each answers
// after it has done what was asked, later than any wait): 取消 on the busy indicator of its first
// load shows no failure text; 取消 on the busy indicator of its reload (the page shown again
// after a page over it went) shows none and keeps the rows that showed; 取消 on the busy
// indicator of each of its acting controls (kActs) shows none, and the page reads the server
// again. The test classes below share the scenes out so that each stays short.
class SceneCancelCheck : public QObject {
    Q_OBJECT
protected:
    // The registered scenes of `storyboards` as rows; with `madeDirectly` also the pages of
    // kMadeDirectly.
    static void addSceneRows(const QStringList& storyboards, bool madeDirectly = false) {
        SceneWalk::addSceneRows(storyboards);
        if (madeDirectly)
            for (const MadeDirectly& page : kMadeDirectly)
                QTest::newRow(page.name) << QString::fromUtf8(page.name);
    }

    // Opens the scene over the home tab, as --open does, or a page made directly through its
    // opener (loaded in time); its own loads answer `delayMs` late.
    static bool open(LaunchedApp* launched, const QString& scene, int delayMs) {
        for (const MadeDirectly& page : kMadeDirectly) {
            if (scene != QString::fromUtf8(page.name)) continue;
            launched->setAnswerDelay(0);
            if (!LaunchedApp::open(QString::fromLatin1(page.opener)) || !launched->settle().isEmpty())
                return false;
            auto* control = launched->window()->findChild<QAbstractButton*>(QLatin1String(page.control));
            if (!control || !control->isVisible()) return false;
            launched->setAnswerDelay(delayMs);
            ShellTest::tapInWindow(control);
            return true;
        }
        launched->setAnswerDelay(delayMs);
        return LaunchedApp::open(scene);
    }

private Q_SLOTS:
    void initTestCase() {
        TestSupport::freshState();
        Timer::setRate(50);
        QVERIFY(app()->delegate);
    }

    void cancelTellsNoFailure() {
        QFETCH(QString, scene);
        LaunchedApp* launched = app();
        QVERIFY(launched->delegate);
        for (const LeftOut& left : kLeftOut)
            if (scene == QLatin1String(left.scene)) {
                qInfo("%s: left out: %s", qPrintable(scene), left.reason);
                return;
            }
        MessageWatch watch;
        const auto done = qScopeGuard([launched] { reset(launched); });
        reset(launched);
        if (const QString busy = launched->settle(); !busy.isEmpty())
            QFAIL(qPrintable(QStringLiteral("before the scene: ") + busy + QStringLiteral(" did not end")));

        // The first load, cancelled.
        QVERIFY2(open(launched, scene, kSlowMs), qPrintable(scene + QStringLiteral(" did not open")));
        QVERIFY2(runUntil([launched] { return pagesInPlace(launched->window()); }, kSettleMs),
                 "the scene did not come in");
        runQueuedWork();
        if (cancellableWait(kIndicatorSeconds)) {
            const QStringList told = cancelWatched(watch);
            QVERIFY2(told.isEmpty(),
                     qPrintable(QStringLiteral("its first load, cancelled, told ") + listed(told)));
        }

        // Loaded in time, then shown again with the servers slow: its reload, cancelled.
        reset(launched);
        QVERIFY(open(launched, scene, 0));
        QVERIFY2(launched->settle().isEmpty(), "the scene did not load");
        ViewController* page = pageInFront(launched->window());
        const int rows = rowsShown(page);
        NavigationController* navigation = page ? page->navigationController() : nullptr;
        if (navigation && navigation->topViewController() == page) {
            launched->setAnswerDelay(kSlowMs);
            navigation->pushViewController(new ViewController, false);
            runUntil([launched] { return pagesInPlace(launched->window()); }, kSettleMs);
            navigation->popViewControllerAnimated(false);
            runUntil([launched] { return pagesInPlace(launched->window()); }, kSettleMs);
            runQueuedWork();
            if (cancellableWait(kIndicatorSeconds)) {
                const QStringList told = cancelWatched(watch);
                QVERIFY2(told.isEmpty(),
                         qPrintable(QStringLiteral("its reload, cancelled, told ") + listed(told)));
                QVERIFY2(rowsShown(page) == rows,
                         qPrintable(QStringLiteral("its reload, cancelled, left %1 of its %2 rows")
                                        .arg(rowsShown(page))
                                        .arg(rows)));
            }
        }

        // Each acting control, its wait cancelled.
        for (const Act& act : kActs) {
            if (scene != QLatin1String(act.scene)) continue;
            reset(launched);
            QVERIFY(open(launched, scene, 0));
            QVERIFY2(launched->settle().isEmpty(), "the scene did not load");
            QVERIFY2(reach(launched, act.reach), act.reach);
            QVERIFY2(typeInto(launched->window(), act.typed), act.typed);
            ViewController* acting = pageInFront(launched->window());
            QAbstractButton* control =
                acting ? firstVisible(launched->window(), act.control, act.text) : nullptr;
            QVERIFY2(control && control->isVisible(), act.control);
            if (*act.swipe)
                QVERIFY2(swipeOpen(launched->window(), control, act.swipe),
                         qPrintable(QStringLiteral("%1: its row did not swipe aside").arg(act.control)));
            launched->setAnswerDelay(kSlowMs);
            const QString reread = QString::fromUtf8(act.reread);
            std::optional<SlowGateway> slowGateway;
            if (reread.startsWith(QLatin1String("gateway "))) slowGateway.emplace(launched);
            ShellTest::tapInWindow(control);
            if (*act.confirm) {
                QVERIFY2(runUntil([] { return !AlertController::visibleAlerts().isEmpty(); }, kSettleMs),
                         "no alert asked");
                QVERIFY(AlertController::visibleAlerts().last()->pressButton(QString::fromUtf8(act.confirm)));
            }
            QVERIFY2(cancellableWait(kIndicatorSeconds),
                     qPrintable(QStringLiteral("%1: no busy indicator to cancel (it shows \"%2\")")
                                    .arg(act.control, ProgressHUD::status())));
            const SentSince afterCancel(launched);
            const QStringList told =
                cancelWatched(watch, kRereadSeconds, [&] { return afterCancel.has(reread); });
            QVERIFY2(told.isEmpty(),
                     qPrintable(QStringLiteral("%1, cancelled, told %2").arg(act.control, listed(told))));
            if (kNotGatedYet.contains(scene)) QEXPECT_FAIL("", "not gated yet", Continue);
            QVERIFY2(afterCancel.has(reread),
                     qPrintable(QStringLiteral("%1, cancelled: the page did not read %2 again (it sent %3)")
                                    .arg(act.control, reread, listed(afterCancel.sent()))));
        }
    }

    void cleanupTestCase() { reset(app()); }

private:
    // The servers in time, nothing waiting, back at the home tab.
    static void reset(LaunchedApp* launched) { launched->reset(); }
};

// The shell's tab bar and tab roots, the mall's catalogue and the community services, and the
// pages made directly.
class SceneCancelShopTest : public SceneCancelCheck {
    Q_OBJECT
private Q_SLOTS:
    void cancelTellsNoFailure_data() {
        addSceneRows({SharedScenes::kMain, SharedScenes::kCommunityService}, true);
    }
};

// The scenes of "MainStoryboard": account, property, door, mall member and order pages.
class SceneCancelMainTest : public SceneCancelCheck {
    Q_OBJECT
private Q_SLOTS:
    void cancelTellsNoFailure_data() { addSceneRows({SharedScenes::kMainStoryboard}); }
};

// The smart-home scenes.
class SceneCancelSmartHomeTest : public SceneCancelCheck {
    Q_OBJECT
private Q_SLOTS:
    void cancelTellsNoFailure_data() { addSceneRows({SharedScenes::kSmartHomeStoryboard}); }
};

NW_TEST(SceneCancelShopTest)
NW_TEST(SceneCancelMainTest)
NW_TEST(SceneCancelSmartHomeTest)

} // namespace SceneCancel

#include "SceneCancelTest.moc"
